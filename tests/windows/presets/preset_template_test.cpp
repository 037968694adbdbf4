// The preset-name dialog's template as built into orvalis.exe: window styles, size, caption and
// font, and its three controls in Tab order with their texts, styles and positions.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "orvalis_process.h"

namespace orvalis::e2e {
namespace {

struct TemplateControl {
  int id;
  std::wstring windowClass;  // "#128" is the button class, "#129" the edit class
  DWORD style;
  std::wstring text;
  short x, y, cx, cy;
  bool operator==(const TemplateControl&) const = default;
};

void PrintTo(const TemplateControl& c, std::ostream* out) {
  *out << "{id " << c.id << ", style 0x" << std::hex << c.style << std::dec << ", at " << c.x
       << "," << c.y << " size " << c.cx << "x" << c.cy << ", text length " << c.text.size() << "}";
}

struct DialogTemplate {
  DWORD style = 0;
  short cx = 0, cy = 0;
  std::wstring caption, font;
  WORD pointSize = 0;
  std::vector<TemplateControl> controls;
};

// Walks a DLGTEMPLATEEX: a fixed header, then names or ordinals, each item on a DWORD boundary.
class TemplateReader {
 public:
  explicit TemplateReader(const BYTE* base) : base_(base), at_(base) {}
  template <typename T>
  T take() {
    T value;
    std::memcpy(&value, at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  std::wstring text() {
    std::wstring value;
    for (wchar_t c = take<wchar_t>(); c != 0; c = take<wchar_t>()) value += c;
    return value;
  }
  std::wstring nameOrOrdinal() {
    WORD first;
    std::memcpy(&first, at_, sizeof first);
    if (first != 0xFFFF) return text();
    take<WORD>();
    return L"#" + std::to_wstring(take<WORD>());
  }
  void alignToDword() {
    while ((at_ - base_) % 4 != 0) ++at_;
  }

 private:
  const BYTE* base_;
  const BYTE* at_;
};

DialogTemplate readTemplate(HMODULE module, int id) {
  DialogTemplate dialog;
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), reinterpret_cast<LPCWSTR>(RT_DIALOG));
  if (found == nullptr) {
    ADD_FAILURE() << "no dialog template " << id;
    return dialog;
  }
  TemplateReader reader(static_cast<const BYTE*>(LockResource(LoadResource(module, found))));
  EXPECT_EQ(reader.take<WORD>(), 1);       // dlgVer
  EXPECT_EQ(reader.take<WORD>(), 0xFFFF);  // the extended form
  reader.take<DWORD>();                    // helpID
  reader.take<DWORD>();                    // exStyle
  dialog.style = reader.take<DWORD>();
  const WORD count = reader.take<WORD>();
  reader.take<short>();
  reader.take<short>();
  dialog.cx = reader.take<short>();
  dialog.cy = reader.take<short>();
  reader.nameOrOrdinal();  // menu
  reader.nameOrOrdinal();  // class
  dialog.caption = reader.text();
  dialog.pointSize = reader.take<WORD>();
  reader.take<WORD>();  // weight
  reader.take<BYTE>();  // italic
  reader.take<BYTE>();  // charset
  dialog.font = reader.text();
  for (WORD i = 0; i < count; ++i) {
    reader.alignToDword();
    TemplateControl control;
    reader.take<DWORD>();  // helpID
    reader.take<DWORD>();  // exStyle
    control.style = reader.take<DWORD>();
    control.x = reader.take<short>();
    control.y = reader.take<short>();
    control.cx = reader.take<short>();
    control.cy = reader.take<short>();
    control.id = static_cast<int>(reader.take<int32_t>());
    control.windowClass = reader.nameOrOrdinal();
    control.text = reader.nameOrOrdinal();
    reader.take<WORD>();  // no creation data
    dialog.controls.push_back(control);
  }
  return dialog;
}

TEST(PresetNameTemplate, HoldsTheNameFieldThenOkThenCancelInTheMainWindowsStyle) {
  const HMODULE program = LoadLibraryExW(hostPathToWindows(ORVALIS_EXE).c_str(), nullptr,
                                         LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(program, nullptr);
  const DialogTemplate dialog = readTemplate(program, 103);
  FreeLibrary(program);

  EXPECT_EQ(dialog.style, 0x80C800C8u);  // popup, caption, system menu, modal frame, fonts
  EXPECT_EQ(dialog.cx, 117);
  EXPECT_EQ(dialog.cy, 47);
  EXPECT_EQ(dialog.caption, L"プリセット名");
  EXPECT_EQ(dialog.font, L"MS Shell Dlg");
  EXPECT_EQ(dialog.pointSize, 8);
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  const std::vector<TemplateControl> expected{
      {1006, L"#129", kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, L"", 7, 7, 103, 14},
      {1, L"#128", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, L"OK", 7, 26, 50, 14},
      {2, L"#128", kChild | BS_PUSHBUTTON | WS_TABSTOP, L"キャンセル", 60, 26, 50, 14},
  };
  EXPECT_EQ(dialog.controls, expected);
}

}  // namespace
}  // namespace orvalis::e2e
