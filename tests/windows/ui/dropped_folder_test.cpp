// A folder dropped on the main window becomes the current folder; files dropped are the job's
// selection, and the workbench opens on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orvalis_process.h"
#include "preview_window.h"
#include "test_folder.h"

namespace orvalis::e2e {
namespace {

using Names = std::vector<std::wstring>;

constexpr int kFolder = 1001;

class DroppedOnTheWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    root.addFolder(L"first");
    root.addFolder(L"second");
    root.addFile(L"photo.jpg");
    program.writeSettings({L"[SystemSetting]", L"dir0=C:\\earlier", L"dir=C:\\typed"});
    ASSERT_TRUE(program.start());
  }
  void TearDown() override {
    program.close(CloseWay::ExitButton);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
    // A drop never reaches the history.
    EXPECT_EQ(program.setting(L"dir0"), L"C:\\earlier");
    EXPECT_EQ(program.setting(L"dir1"), L"<missing>");
  }
  TestFolder root;
  OrvalisProcess program{root.path()};
};

TEST_F(DroppedOnTheWindow, AFolderBecomesTheCurrentFolder) {
  program.drop({root.pathOf(L"first")});
  EXPECT_EQ(program.text(kFolder), root.pathOf(L"first"));
  EXPECT_EQ(program.listEntries(kFolder), Names{L"C:\\earlier"});
}

TEST_F(DroppedOnTheWindow, OnlyTheFirstOfSeveralFoldersCounts) {
  program.drop({root.pathOf(L"second"), root.pathOf(L"first")});
  EXPECT_EQ(program.text(kFolder), root.pathOf(L"second"));
}

TEST_F(DroppedOnTheWindow, AFileIsTheJobsSelectionAndAFolderAmongThemIsNamedInAWarning) {
  program.drop({root.pathOf(L"photo.jpg"), root.pathOf(L"first")});
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, L"次のフォルダは対象にしません。一緒に選んだファイルだけが対象です。\n" + root.pathOf(L"first"));
  const auto preview = PreviewWindow::waitFor(program.mainWindow());
  ASSERT_TRUE(preview);
  ASSERT_TRUE(preview->waitUntilUpToDate());
  EXPECT_EQ(program.text(kFolder), root.path());
  EXPECT_EQ(preview->summary(), L"検索文字列を入力するか、変換を選んでください。 選んだ 1 件のファイルだけが対象です。");
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
}

TEST_F(DroppedOnTheWindow, AFolderTooLongForTheBoxChangesNothing) {
  // The first 259 characters of the dropped path name a real folder: reading the path cut short
  // would put that other folder in the box.
  std::wstring cut = L"first";
  for (size_t left = 259 - root.pathOf(cut).size(); left > 0;) {
    // Segments of at most 50 characters, never leaving room for only a backslash.
    size_t segment = std::min<size_t>(50, left - 1);
    if (left - 1 - segment == 1) --segment;
    cut += L"\\" + std::wstring(segment, L'd');
    root.addFolder(cut);
    left -= segment + 1;
  }
  ASSERT_EQ(root.pathOf(cut).size(), 259u);
  root.addFolder(cut + L"\\deeper");

  program.drop({root.pathOf(cut + L"\\deeper")});
  EXPECT_EQ(program.text(kFolder), L"C:\\typed");
}

}  // namespace
}  // namespace orvalis::e2e
