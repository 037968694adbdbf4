// The resources as built into orvalis.exe: the main window's template control by control, in
// Tab order, with its Japanese texts as the program shows them, and the icons' images.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_template.h"
#include "orvalis_process.h"

namespace orvalis::e2e {
namespace {

class BuiltResources : public ::testing::Test {
 protected:
  void SetUp() override {
    program = LoadLibraryExW(hostPathToWindows(ORVALIS_EXE).c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(program, nullptr);
  }
  void TearDown() override {
    if (program != nullptr) FreeLibrary(program);
  }
  HMODULE program = nullptr;
};

// Predefined classes as ordinals, and the styles every child gets.
const std::wstring kButton = L"#128", kEdit = L"#129", kStatic = L"#130", kComboBox = L"#133";
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kComboStyle = kChild | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kEditStyle = kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kLabelStyle = kChild | SS_LEFT | WS_GROUP;
constexpr DWORD kCheckStyle = kChild | BS_AUTOCHECKBOX | WS_TABSTOP;

// Controls are in Tab order, which is the order of the layout, each label just before the field
// it names.
TEST_F(BuiltResources, MainWindowTemplateHoldsEveryControlInTabOrderWithItsJapaneseText) {
  const DialogTemplate dialog = readDialogTemplate(program, 101);
  EXPECT_EQ(dialog.style, 0x80CA00C8u);  // with the minimise box
  EXPECT_EQ(dialog.cx, 297);
  EXPECT_EQ(dialog.cy, 163);
  EXPECT_EQ(dialog.caption, L"Orvalis");
  EXPECT_EQ(dialog.font, L"MS Shell Dlg");
  EXPECT_EQ(dialog.pointSize, 8);
  const std::vector<TemplateControl> expected{
      {-1, kStatic, kLabelStyle, L"フォルダ(&F)", 7, 9, 52, 8},
      {1001, kComboBox, kComboStyle | CBS_AUTOHSCROLL, L"", 62, 7, 174, 30},
      {1013, kButton, kChild | BS_PUSHBUTTON | WS_TABSTOP, L"参照(&B)...", 240, 6, 50, 14},
      {-1, kStatic, kLabelStyle, L"プリセット(&T)", 7, 29, 52, 8},
      {1002, kComboBox, kComboStyle, L"", 62, 26, 174, 30},
      {-1, kButton, kChild | BS_GROUPBOX, L"", 7, 45, 229, 79},
      {1005, kButton, kCheckStyle, L"サブディレクトリも検索する(&D)", 15, 53, 128, 10},
      {1009, kButton, kCheckStyle, L"すべて置換する(&A)", 149, 53, 80, 10},
      {-1, kStatic, kLabelStyle, L"拡張子(&E)", 15, 68, 52, 8},
      {1004, kEdit, kEditStyle, L"", 71, 65, 32, 14},
      {-1, kStatic, kLabelStyle, L"※すべて処理する場合は空", 107, 68, 100, 8},
      {-1, kStatic, kLabelStyle, L"検索文字列(&S)", 15, 86, 52, 8},
      {1006, kEdit, kEditStyle, L"", 71, 83, 158, 14},
      {-1, kStatic, kLabelStyle, L"置換文字列(&R)", 15, 105, 52, 8},
      {1007, kEdit, kEditStyle, L"", 71, 102, 158, 14},
      {-1, kStatic, kLabelStyle, L"正規表現・連番・全角/半角などは［詳細設定とプレビュー］で使えます。", 7, 128, 283, 8},
      {3, kButton, kChild | BS_PUSHBUTTON | WS_TABSTOP, L"保存(&V)", 7, 142, 50, 14},
      {1012, kButton, kChild | BS_PUSHBUTTON | WS_TABSTOP, L"詳細設定とプレビュー(&P)...", 61, 142, 110, 14},
      {1, kButton, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, L"実行(&G)", 186, 142, 50, 14},
      {2, kButton, kChild | BS_PUSHBUTTON | WS_TABSTOP, L"終了(&X)", 240, 142, 50, 14},
  };
  ASSERT_EQ(dialog.controls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(dialog.controls[i], expected[i]) << "control " << i << " in template order";
  }
  // Every control inside the dialog.
  for (const TemplateControl& control : dialog.controls) {
    EXPECT_LE(control.x + control.cx, dialog.cx - 7) << "control " << control.id;
    EXPECT_LE(control.y + control.cy, dialog.cy - 7) << "control " << control.id;
  }
}

// The progress dialog of a job that lasts: the status line, the bar (the classic common control,
// named by its class, not an ordinal) and the one button, 中止, which is not the default.
TEST_F(BuiltResources, ProgressDialogTemplateHoldsTheStatusTheBarAndTheStopButton) {
  const DialogTemplate dialog = readDialogTemplate(program, 109);
  EXPECT_EQ(dialog.style, 0x80C800C8u);
  EXPECT_EQ(dialog.caption, L"処理中");
  EXPECT_EQ(dialog.font, L"MS Shell Dlg");
  EXPECT_EQ(dialog.pointSize, 8);
  ASSERT_EQ(dialog.controls.size(), 3u);
  EXPECT_EQ(dialog.controls[0].id, 1202);
  EXPECT_EQ(dialog.controls[0].windowClass, kStatic);
  EXPECT_EQ(dialog.controls[0].style, kLabelStyle);
  EXPECT_EQ(dialog.controls[1].id, 1201);
  // The resource compiler writes a class named by a string in capitals; classes match ignoring case.
  EXPECT_EQ(dialog.controls[1].windowClass, L"MSCTLS_PROGRESS32");
  EXPECT_EQ(dialog.controls[1].style, kChild | WS_BORDER);
  EXPECT_EQ(dialog.controls[2], (TemplateControl{2, kButton, kChild | BS_PUSHBUTTON | WS_TABSTOP,
                                                 L"中止", 68, 40, 50, 14}));
  // Every control inside the dialog.
  for (const TemplateControl& control : dialog.controls) {
    EXPECT_LE(control.x + control.cx, dialog.cx) << "control " << control.id;
    EXPECT_LE(control.y + control.cy, dialog.cy) << "control " << control.id;
  }
}

// An icon group lists its images; each image is a BITMAPINFOHEADER-led icon resource, or a PNG
// (the form Windows expects of a 256 px image).
std::vector<std::pair<int, int>> iconImages(HMODULE module, int group) {
#pragma pack(push, 2)
  struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
  };
#pragma pack(pop)
  std::vector<std::pair<int, int>> images;  // {width, bits per pixel}
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(group), reinterpret_cast<LPCWSTR>(RT_GROUP_ICON));
  if (found == nullptr) return images;
  const auto* header = static_cast<const WORD*>(LockResource(LoadResource(module, found)));
  const auto* entries = reinterpret_cast<const GroupEntry*>(header + 3);
  for (WORD i = 0; i < header[2]; ++i) {
    const HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(entries[i].id), reinterpret_cast<LPCWSTR>(RT_ICON));
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, image)));
    if (memcmp(bytes, "\x89PNG", 4) == 0) {
      // The IHDR chunk: width, then height, as big-endian 32-bit numbers; bit depth 8 of RGBA
      // (colour type 6) is 32 bits per pixel.
      const int width = bytes[16] << 24 | bytes[17] << 16 | bytes[18] << 8 | bytes[19];
      images.emplace_back(width, bytes[25] == 6 ? bytes[24] * 4 : 0);
      continue;
    }
    const auto* bitmap = reinterpret_cast<const BITMAPINFOHEADER*>(bytes);
    images.emplace_back(bitmap->biWidth, bitmap->biBitCount);
  }
  return images;
}

TEST_F(BuiltResources, IconsHoldAnImageForEverySizeTheSystemAsksForAtThirtyTwoBitsPerPixel) {
  using Images = std::vector<std::pair<int, int>>;
  const Images everySize{{16, 32}, {20, 32}, {24, 32}, {32, 32},
                         {40, 32}, {48, 32}, {64, 32}, {256, 32}};
  EXPECT_EQ(iconImages(program, 105), everySize);
  EXPECT_EQ(iconImages(program, 106), everySize);
}

// A program's manifest as built into it; empty when it has none.
std::string manifestOf(HMODULE module) {
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), reinterpret_cast<LPCWSTR>(RT_MANIFEST));
  if (found == nullptr) return {};
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
  return std::string(bytes, SizeofResource(module, found));
}

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

constexpr char kInvokersLevel[] = "level=\"asInvoker\" uiAccess=\"false\"";
// Windows 10 and 11 share this identifier.
constexpr char kWindows10And11[] = "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>";
constexpr char kLongPaths[] =
    "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true</longPathAware>";

TEST_F(BuiltResources, ProgramManifestDeclaresCurrentWindowsPerMonitorDpiVisualStylesAndLongPaths) {
  const std::string manifest = manifestOf(program);
  ASSERT_FALSE(manifest.empty());
  EXPECT_TRUE(holds(manifest, kInvokersLevel));
  EXPECT_TRUE(holds(manifest, kWindows10And11));
  // PerMonitorV2 first, PerMonitor for a system that knows only that, true/pm before both.
  EXPECT_TRUE(holds(manifest,
                    "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
                    "PerMonitorV2, PerMonitor</dpiAwareness>"));
  EXPECT_TRUE(holds(manifest,
                    "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"
                    "true/pm</dpiAware>"));
  EXPECT_TRUE(holds(manifest, kLongPaths));
  EXPECT_TRUE(holds(manifest, "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""));
  EXPECT_TRUE(holds(manifest, "publicKeyToken=\"6595b64144ccf1df\""));
}

TEST_F(BuiltResources, CommandLineToolManifestDeclaresCurrentWindowsAndLongPathsOnly) {
  const HMODULE tool = LoadLibraryExW(hostPathToWindows(ORVALIS_CLI_PATH).c_str(), nullptr,
                                      LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(tool, nullptr);
  const std::string manifest = manifestOf(tool);
  FreeLibrary(tool);
  ASSERT_FALSE(manifest.empty());
  EXPECT_TRUE(holds(manifest, kInvokersLevel));
  EXPECT_TRUE(holds(manifest, kWindows10And11));
  EXPECT_TRUE(holds(manifest, kLongPaths));
  // A console program draws no window of its own.
  EXPECT_FALSE(holds(manifest, "dpiAware"));
  EXPECT_FALSE(holds(manifest, "Common-Controls"));
}

// The user guide (docs/README-ja.txt.in, UTF-8) as wide text.
std::wstring guideText() {
  std::FILE* file = _wfopen(hostPathToWindows(ORVALIS_GUIDE).c_str(), L"rb");
  if (file == nullptr) return {};
  std::string bytes;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, got);
  std::fclose(file);
  std::wstring text(bytes.size(), L'\0');
  text.resize(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                  static_cast<int>(text.size())));
  return text;
}

// The guide calls each label and button of the main window by the text it shows, its access
// key in brackets as the window underlines it ("フォルダ(F)").
TEST_F(BuiltResources, TheGuideNamesEveryLabelAndButtonOfTheMainWindowAsItShows) {
  const std::wstring guide = guideText();
  ASSERT_FALSE(guide.empty());
  for (const TemplateControl& control : readDialogTemplate(program, 101).controls) {
    std::wstring shown = control.text;
    const std::size_t key = shown.find(L'&');
    if (key == std::wstring::npos) continue;
    shown.erase(key, 1);
    EXPECT_NE(guide.find(shown), std::wstring::npos) << ::testing::PrintToString(shown);
  }
}

}  // namespace
}  // namespace orvalis::e2e
