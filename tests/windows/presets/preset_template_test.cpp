// The preset-name dialog's template as built into orvalis.exe: window styles, size, caption and
// font, and its label and three controls in Tab order with their texts, styles and positions.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_template.h"
#include "orvalis_process.h"

namespace orvalis::e2e {
namespace {

TEST(PresetNameTemplate, HoldsTheLabelTheNameFieldThenOkThenCancelInTheClassicStyle) {
  const HMODULE program = LoadLibraryExW(hostPathToWindows(ORVALIS_EXE).c_str(), nullptr,
                                         LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(program, nullptr);
  const DialogTemplate dialog = readDialogTemplate(program, 103);
  FreeLibrary(program);

  EXPECT_EQ(dialog.style, 0x80C800C8u);  // popup, caption, system menu, modal frame, fonts
  EXPECT_EQ(dialog.cx, 117);
  EXPECT_EQ(dialog.cy, 58);
  EXPECT_EQ(dialog.caption, L"プリセット名");
  EXPECT_EQ(dialog.font, L"MS Shell Dlg");
  EXPECT_EQ(dialog.pointSize, 8);
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  const std::vector<TemplateControl> expected{
      {-1, L"#130", kChild | SS_LEFT | WS_GROUP, L"プリセット名:", 7, 7, 103, 8},
      {1006, L"#129", kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, L"", 7, 18, 103, 14},
      {1, L"#128", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, L"OK", 7, 37, 50, 14},
      {2, L"#128", kChild | BS_PUSHBUTTON | WS_TABSTOP, L"キャンセル", 60, 37, 50, 14},
  };
  EXPECT_EQ(dialog.controls, expected);
}

}  // namespace
}  // namespace orvalis::e2e
