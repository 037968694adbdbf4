// The preview of the shipped orvalis.exe on trees made natively before this program runs
// (make_preview_trees.sh): names no Win32 call can make, and a folder so big that planning it
// lasts long enough to be stopped. Both trees are only read.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "orvalis_process.h"
#include "preview_window.h"
#include "system_menu_reader.h"
#include "test_folder.h"

namespace orvalis::e2e {
namespace {

using Rows = std::vector<PreviewRow>;

constexpr int kFolder = 1001, kSearch = 1006, kReplacement = 1007;
constexpr UINT kPreviewCommand = 0x0110;
constexpr std::size_t kManyPhotos = 250000;

std::wstring treeFolder(const wchar_t* name) {
  const char* trees = std::getenv("ORVALIS_PREVIEW_TREES");
  EXPECT_NE(trees, nullptr) << "ORVALIS_PREVIEW_TREES is not set";
  return trees ? hostPathToWindows(trees) + L"\\" + name : L"";
}

class PreviewOfTree : public ::testing::Test {
 protected:
  TestFolder programFolder;
  OrvalisProcess program{programFolder.path()};

  void closeWithExit() {
    program.close(CloseWay::ExitButton);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  }
};

TEST_F(PreviewOfTree, ShowsEachControlCharacterAndDirectionOverrideOfANameSpelledOutInItsOneRow) {
  const std::wstring folder = treeFolder(L"names");
  const std::vector<std::wstring> before = testing::namesIn(folder);
  ASSERT_EQ(before.size(), 4u);
  ASSERT_TRUE(program.start());
  program.setText(kFolder, folder);
  program.setText(kSearch, L"IMG");
  program.setText(kReplacement, L"trip");
  requestPreview(program.mainWindow());
  const auto preview = PreviewWindow::waitFor(program.mainWindow());
  ASSERT_TRUE(preview);

  Rows rows = preview->rows();
  std::sort(rows.begin(), rows.end());
  // Windows gives no file a name with a control character: the run would leave these three
  // alone for their new names, and so the preview says. The folder opened is an empty フォルダ.
  Rows expected{{L"扱えない名前", L"IMG\\t1.jpg", L"trip\\t1.jpg", L""},
                {L"扱えない名前", L"IMG\\n2.jpg", L"trip\\n2.jpg", L""},
                {L"扱えない名前", L"IMG\\x1F3.jpg", L"trip\\x1F3.jpg", L""},
                // Shown as it is, the override would make this "IMG_exe.4.jpg".
                {L"変更", L"IMG\\u202Egpj.4.exe", L"trip\\u202Egpj.4.exe", L""}};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(preview->summary(), L"1 件のファイル名を変更します。");

  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  program.waitUntilIdle();
  EXPECT_FALSE(program.messageBoxOpen());
  EXPECT_EQ(testing::namesIn(folder), before);
  closeWithExit();
}

TEST_F(PreviewOfTree, StopWhilePlanningABigFolderGivesNoPreviewAndChangesNothing) {
  const std::wstring folder = treeFolder(L"many");
  ASSERT_TRUE(program.start());
  program.setText(kFolder, folder);
  program.setText(kSearch, L"IMG_");
  program.setText(kReplacement, L"trip_");
  requestPreview(program.mainWindow());

  const HWND progress = program.waitForProgressDialog();
  ASSERT_NE(progress, nullptr);
  // While the plan is being made, neither the preview nor 元に戻す can be asked for.
  const auto items = readSystemMenu(program.processHandle(), program.mainWindow(),
                                    hostPathToWindows(SYSTEM_MENU_READER_DLL));
  ASSERT_TRUE(items);
  const auto previewItem = std::ranges::find(*items, kPreviewCommand, &MenuItem::id);
  ASSERT_NE(previewItem, items->end());
  EXPECT_TRUE(previewItem->greyed);
  // Nor does the command start a second job.
  requestPreview(program.mainWindow());

  PostMessageW(GetDlgItem(progress, IDCANCEL), BM_CLICK, 0, 0);
  const ULONGLONG deadline = GetTickCount64() + 20000;
  while (IsWindow(progress) && GetTickCount64() < deadline) Sleep(20);
  ASSERT_FALSE(IsWindow(progress)) << "the progress dialog stayed";
  program.waitUntilIdle();
  EXPECT_FALSE(PreviewWindow::isOpen(program.mainWindow()));
  EXPECT_FALSE(program.messageBoxOpen());
  EXPECT_TRUE(IsWindowEnabled(program.mainWindow()));

  const std::vector<std::wstring> names = testing::namesIn(folder);
  EXPECT_EQ(names.size(), kManyPhotos);
  EXPECT_TRUE(std::ranges::all_of(names, [](const std::wstring& name) { return name.starts_with(L"IMG_"); }));
  closeWithExit();
}

}  // namespace
}  // namespace orvalis::e2e
