// The workbench's column widths, kept at 96 DPI, when the program starts at 96 and at 144 DPI
// (the prefix's LogPixels, read as the program starts) and when its window is told of a DPI
// change, which Wine never sends by itself: the test sends it, with the suggested rectangle in
// the program's memory.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "orvalis_process.h"
#include "prefix_dpi.h"
#include "preview_window.h"
#include "screenshot.h"
#include "test_folder.h"

namespace orvalis::e2e {
namespace {

using Widths = std::array<int, 4>;

constexpr int kFolder = 1001, kSearch = 1006, kReplacement = 1007;

// Kept as a user left them at 96 DPI, by a version before the 日付 column.
const std::vector<std::wstring> kKept{L"[SystemSetting]", L"workbenchColumn1=80", L"workbenchColumn2=100",
                                      L"workbenchColumn3=120", L"workbenchColumn4=140"};

Widths columnWidths(const PreviewWindow& preview) {
  Widths widths{};
  for (int column = 0; column < 4; ++column) {
    widths[column] = static_cast<int>(SendMessageW(preview.list(), LVM_GETCOLUMNWIDTH, column, 0));
  }
  return widths;
}

class WorkbenchColumns : public ::testing::Test {
 protected:
  TestFolder root;
  OrvalisProcess program{root.path()};

  std::optional<PreviewWindow> open() {
    root.addFolder(L"photos");
    root.addFile(L"photos\\a1.txt");
    program.writeSettings(kKept);
    if (!program.start()) return std::nullopt;
    program.setText(kFolder, root.pathOf(L"photos"));
    program.setText(kSearch, L"a");
    program.setText(kReplacement, L"b");
    requestPreview(program.mainWindow());
    return PreviewWindow::waitFor(program.mainWindow());
  }

  // Closed, the widths are kept at 96 DPI again, whatever the window's.
  void closeAndExpectTheWidthsKept() {
    program.close(CloseWay::ExitButton);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
    EXPECT_EQ(program.setting(L"workbenchColumn1"), L"80");
    EXPECT_EQ(program.setting(L"workbenchColumn2"), L"100");
    EXPECT_EQ(program.setting(L"workbenchColumn3"), L"120");
    EXPECT_EQ(program.setting(L"workbenchColumn4"), L"140");
  }
};

TEST_F(WorkbenchColumns, KeptAt96DpiAreDrawnAsKeptAt96Dpi) {
  const PrefixDpi dpi(96);
  const auto preview = open();
  ASSERT_TRUE(preview);
  EXPECT_EQ(columnWidths(*preview), (Widths{80, 100, 120, 140}));
  // 日付, which the file holds no width for, has the template's, kept from then on.
  const auto dateWidth = static_cast<int>(SendMessageW(preview->list(), LVM_GETCOLUMNWIDTH, 4, 0));
  EXPECT_GT(dateWidth, 20);
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeAndExpectTheWidthsKept();
  EXPECT_EQ(program.setting(L"workbenchColumn5"), std::to_wstring(dateWidth));
}

TEST_F(WorkbenchColumns, KeptAt96DpiAreHalfAsWideAgainAt144Dpi) {
  const PrefixDpi dpi(144);
  const auto preview = open();
  ASSERT_TRUE(preview);
  EXPECT_EQ(columnWidths(*preview), (Widths{120, 150, 180, 210}));
  saveScreenshot(preview->handle(), L"workbench-144dpi.bmp");
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeAndExpectTheWidthsKept();
}

TEST_F(WorkbenchColumns, FollowTheWindowToAScreenOfAnotherDpi) {
  const PrefixDpi dpi(96);
  const auto preview = open();
  ASSERT_TRUE(preview);
  RECT suggested{};
  GetWindowRect(preview->handle(), &suggested);
  suggested.right += (suggested.right - suggested.left) / 2;
  suggested.bottom += (suggested.bottom - suggested.top) / 2;
  void* remote = VirtualAllocEx(program.processHandle(), nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE,
                                PAGE_READWRITE);
  ASSERT_NE(remote, nullptr);
  ASSERT_TRUE(WriteProcessMemory(program.processHandle(), remote, &suggested, sizeof suggested, nullptr));
  DWORD_PTR ignored = 0;
  EXPECT_TRUE(SendMessageTimeoutW(preview->handle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                                  reinterpret_cast<LPARAM>(remote), SMTO_NORMAL, 20000, &ignored));
  EXPECT_EQ(columnWidths(*preview), (Widths{120, 150, 180, 210}));
  RECT now{};
  GetWindowRect(preview->handle(), &now);
  EXPECT_EQ(now.right - now.left, suggested.right - suggested.left);
  EXPECT_EQ(now.bottom - now.top, suggested.bottom - suggested.top);
  // And back.
  EXPECT_TRUE(SendMessageTimeoutW(preview->handle(), WM_DPICHANGED, MAKEWPARAM(96, 96),
                                  reinterpret_cast<LPARAM>(remote), SMTO_NORMAL, 20000, &ignored));
  EXPECT_EQ(columnWidths(*preview), (Widths{80, 100, 120, 140}));
  VirtualFreeEx(program.processHandle(), remote, 0, MEM_RELEASE);
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeAndExpectTheWidthsKept();
}

}  // namespace
}  // namespace orvalis::e2e
