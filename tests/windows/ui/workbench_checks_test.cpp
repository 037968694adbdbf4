// The workbench's check boxes, driven through the shipped orvalis.exe and read as the list gives
// them (LVM_GETITEMSTATE: state image 2 ticked, 1 not): Space and the context menu's commands turn
// them, a change of selection never does, an unticked row is greyed, left out of the numbers and of
// the run, and keeps its tick or its lack of one while the rule changes and across F5.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orvalis_process.h"
#include "preview_window.h"
#include "test_folder.h"

namespace orvalis::e2e {
namespace {

using Names = std::vector<std::wstring>;
using Rows = std::vector<PreviewRow>;
using Checks = std::map<std::wstring, int>;  // a row's original name, its state image

constexpr int kFolder = 1001, kExtension = 1004, kSearch = 1006, kReplacement = 1007;
constexpr int kRuleSearch = 1110, kRuleReplacement = 1111, kNumbering = 1115, kWholeName = 1138, kCheckedOnly = 1131;
constexpr int kCheckAll = 0x0130, kUncheckAll = 0x0131, kInvertChecks = 0x0132;

class WorkbenchChecks : public ::testing::Test {
 protected:
  TestFolder root;
  OrvalisProcess program{root.path()};
  std::wstring photos = root.pathOf(L"photos");

  void SetUp() override { root.addFolder(L"photos"); }

  void addFiles(std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* name : names) root.addFile(std::wstring(L"photos\\") + name);
  }

  std::optional<PreviewWindow> openOn(const std::wstring& search, const std::wstring& replacement) {
    program.setText(kFolder, photos);
    program.setText(kExtension, L"");
    program.setText(kSearch, search);
    program.setText(kReplacement, replacement);
    requestPreview(program.mainWindow());
    return PreviewWindow::waitFor(program.mainWindow());
  }

  void closeWithExit() {
    program.close(CloseWay::ExitButton);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  }
};

Checks checksOf(const PreviewWindow& preview) {
  Checks checks;
  for (int row = 0; row < preview.rowCount(); ++row) checks[preview.cell(row, 1)] = preview.checkState(row);
  return checks;
}

int rowNamed(const PreviewWindow& preview, const std::wstring& name) {
  for (int row = 0; row < preview.rowCount(); ++row) {
    if (preview.cell(row, 1) == name) return row;
  }
  ADD_FAILURE() << "no row for " << ::testing::PrintToString(name);
  return -1;
}

TEST_F(WorkbenchChecks, SpaceSetsEverySelectedRowTheOtherWayFromTheFocusedOneAndASelectionAloneTurnsNone) {
  addFiles({L"a1.txt", L"a2.txt", L"a3.txt", L"a4.txt"});
  ASSERT_TRUE(program.start());
  const auto preview = openOn(L"a", L"b");
  ASSERT_TRUE(preview);
  EXPECT_EQ(checksOf(*preview), (Checks{{L"a1.txt", 2}, {L"a2.txt", 2}, {L"a3.txt", 2}, {L"a4.txt", 2}}));
  preview->selectRows({1, 2});
  EXPECT_TRUE(preview->waitUntilUpToDate());
  EXPECT_EQ(checksOf(*preview), (Checks{{L"a1.txt", 2}, {L"a2.txt", 2}, {L"a3.txt", 2}, {L"a4.txt", 2}}));

  ASSERT_TRUE(preview->pressInList(VK_SPACE));
  // The unticked files keep their names, in their places in Explorer's order, greyed.
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"a1.txt", L"b1.txt", L""},
                                   {L"対象外", L"a2.txt", L"a2.txt", L""},
                                   {L"対象外", L"a3.txt", L"a3.txt", L""},
                                   {L"変更", L"a4.txt", L"b4.txt", L""}}));
  EXPECT_EQ(checksOf(*preview), (Checks{{L"a1.txt", 2}, {L"a2.txt", 1}, {L"a3.txt", 1}, {L"a4.txt", 2}}));
  EXPECT_EQ(preview->summary(), L"2 件のファイル名を変更します。");
  preview->selectRows({});
  EXPECT_TRUE(preview->waitForRowInk(2, drawnGrey, "grey"));
  EXPECT_TRUE(preview->waitForRowInk(0, drawnBlack, "black"));

  // The focused row unticked: the selection, a ticked row among it, all ticked.
  preview->selectRows({rowNamed(*preview, L"a3.txt"), rowNamed(*preview, L"a4.txt")});
  ASSERT_TRUE(preview->pressInList(VK_SPACE));
  EXPECT_EQ(checksOf(*preview), (Checks{{L"a1.txt", 2}, {L"a2.txt", 1}, {L"a3.txt", 2}, {L"a4.txt", 2}}));
  EXPECT_EQ(preview->summary(), L"3 件のファイル名を変更します。");
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

// The program keeps the rows selected as the list tells of them: a range a Shift+click selects
// comes as one notice, every row at once as another, and a new plan with fewer rows lets go of
// those past its last; Space turns the rows the list has selected, each of them.
TEST_F(WorkbenchChecks, SpaceTurnsARangeSelectedWithShiftEveryRowSelectedAtOnceAndOnlyTheRowsStillSelected) {
  addFiles({L"a1.txt", L"a2.txt", L"a3.txt", L"a4.txt", L"a5.txt", L"b6.txt"});
  ASSERT_TRUE(program.start());
  const auto preview = openOn(L"", L"x_");
  ASSERT_TRUE(preview);
  ASSERT_EQ(preview->rowCount(), 6);
  preview->clickRow(1);
  preview->clickRow(3, MK_SHIFT);
  ASSERT_TRUE(preview->pressInList(VK_SPACE));
  EXPECT_EQ(checksOf(*preview), (Checks{{L"a1.txt", 2}, {L"a2.txt", 1}, {L"a3.txt", 1}, {L"a4.txt", 1},
                                        {L"a5.txt", 2}, {L"b6.txt", 2}}));

  preview->selectAllRows();
  ASSERT_TRUE(preview->pressInList(VK_SPACE));  // the focused row, a4.txt, was unticked
  EXPECT_EQ(checksOf(*preview), (Checks{{L"a1.txt", 2}, {L"a2.txt", 2}, {L"a3.txt", 2}, {L"a4.txt", 2},
                                        {L"a5.txt", 2}, {L"b6.txt", 2}}));

  // The last two rows selected; then a rule that lists only the five a's: the list lets go of
  // the sixth row's selection, and Space turns the fifth alone.
  preview->selectRows({4, 5});
  ASSERT_TRUE(preview->type(kRuleSearch, L"a"));
  ASSERT_TRUE(preview->waitForRowCount(5));
  ASSERT_TRUE(preview->pressInList(VK_SPACE));
  EXPECT_EQ(checksOf(*preview), (Checks{{L"a1.txt", 2}, {L"a2.txt", 2}, {L"a3.txt", 2}, {L"a4.txt", 2},
                                        {L"a5.txt", 1}}));
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

TEST_F(WorkbenchChecks, TheContextMenusCommandsTickUntickAndInvertEveryRowAndTheFilterHidesTheUntickedOnes) {
  addFiles({L"a1.txt", L"a2.txt", L"a3.txt"});
  ASSERT_TRUE(program.start());
  const auto preview = openOn(L"a", L"b");
  ASSERT_TRUE(preview);
  ASSERT_TRUE(preview->command(kUncheckAll));
  EXPECT_EQ(checksOf(*preview), (Checks{{L"a1.txt", 1}, {L"a2.txt", 1}, {L"a3.txt", 1}}));
  EXPECT_EQ(preview->summary(), L"変更するファイルはありません。");
  EXPECT_FALSE(preview->runEnabled());
  ASSERT_TRUE(preview->command(kInvertChecks));
  EXPECT_EQ(checksOf(*preview), (Checks{{L"a1.txt", 2}, {L"a2.txt", 2}, {L"a3.txt", 2}}));
  preview->selectRows({rowNamed(*preview, L"a2.txt")});
  ASSERT_TRUE(preview->pressInList(VK_SPACE));
  ASSERT_TRUE(preview->command(kInvertChecks));
  EXPECT_EQ(checksOf(*preview), (Checks{{L"a1.txt", 1}, {L"a2.txt", 2}, {L"a3.txt", 1}}));

  // チェックした行だけ表示
  ASSERT_TRUE(preview->tick(kCheckedOnly));
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"a2.txt", L"b2.txt", L""}}));
  ASSERT_TRUE(preview->tick(kCheckedOnly));
  EXPECT_EQ(preview->rowCount(), 3);

  ASSERT_TRUE(preview->command(kCheckAll));
  EXPECT_EQ(checksOf(*preview), (Checks{{L"a1.txt", 2}, {L"a2.txt", 2}, {L"a3.txt", 2}}));
  EXPECT_EQ(preview->summary(), L"3 件のファイル名を変更します。");
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

TEST_F(WorkbenchChecks, NumbersGoToTheTickedRowsOnlyAndRunLeavesTheUntickedFileItsName) {
  addFiles({L"a.txt", L"b.txt", L"c.txt"});
  ASSERT_TRUE(program.start());
  const auto preview = openOn(L"", L"photo_{n}");
  ASSERT_TRUE(preview);
  ASSERT_TRUE(preview->tick(kWholeName));
  ASSERT_TRUE(preview->tick(kNumbering));
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"a.txt", L"photo_1.txt", L""},
                                   {L"変更", L"b.txt", L"photo_2.txt", L""},
                                   {L"変更", L"c.txt", L"photo_3.txt", L""}}));
  preview->selectRows({1});
  ASSERT_TRUE(preview->pressInList(VK_SPACE));
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"a.txt", L"photo_1.txt", L""},
                                   {L"対象外", L"b.txt", L"b.txt", L""},
                                   {L"変更", L"c.txt", L"photo_2.txt", L""}}));
  EXPECT_EQ(preview->summary(), L"2 件のファイル名を変更します。 番号はチェックした行に順に振ります。");

  ASSERT_TRUE(preview->leave(PreviewExit::RunButton));
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, L"リネームが完了しました。\n2 件のファイル名を変更しました。");
  program.waitUntilIdle();
  EXPECT_EQ(root.names(L"photos"), (Names{L"b.txt", L"photo_1.txt", L"photo_2.txt"}));
  closeWithExit();
}

TEST_F(WorkbenchChecks, AnUntickedFileStaysUntickedWhileTheRuleChangesAndAcrossF5AndAFileThatAppearsIsTicked) {
  addFiles({L"a1.txt", L"a2.txt"});
  ASSERT_TRUE(program.start());
  const auto preview = openOn(L"a", L"b");
  ASSERT_TRUE(preview);
  preview->selectRows({0});
  ASSERT_TRUE(preview->pressInList(VK_SPACE));
  ASSERT_TRUE(preview->type(kRuleReplacement, L"c"));
  EXPECT_EQ(preview->rows(), (Rows{{L"対象外", L"a1.txt", L"a1.txt", L""}, {L"変更", L"a2.txt", L"c2.txt", L""}}));
  addFiles({L"a3.txt"});
  PostMessageW(preview->list(), WM_KEYDOWN, VK_F5, 1);
  ASSERT_TRUE(preview->waitForRowCount(3));
  EXPECT_EQ(checksOf(*preview), (Checks{{L"a1.txt", 1}, {L"a2.txt", 2}, {L"a3.txt", 2}}));
  EXPECT_EQ(preview->summary(), L"2 件のファイル名を変更します。");
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

// A name typed for a file waits while the file is unticked: the row shows its own name and 実行
// leaves the file as it is.
TEST_F(WorkbenchChecks, AnUntickedFileWithANameTypedKeepsItsNameThroughRun) {
  addFiles({L"a1.txt", L"a2.txt"});
  ASSERT_TRUE(program.start());
  const auto preview = openOn(L"a", L"b");
  ASSERT_TRUE(preview);
  const HWND edit = preview->openNameEdit(0, PreviewWindow::EditOpening::F2);
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(preview->endNameEdit(edit, L"typed.txt", VK_RETURN));
  ASSERT_TRUE(preview->waitUntilUpToDate());
  preview->selectRows({0});
  ASSERT_TRUE(preview->pressInList(VK_SPACE));
  ASSERT_TRUE(preview->waitUntilUpToDate());
  EXPECT_EQ(preview->rows(), (Rows{{L"対象外", L"a1.txt", L"a1.txt", L""}, {L"変更", L"a2.txt", L"b2.txt", L""}}));
  ASSERT_TRUE(preview->leave(PreviewExit::RunButton));
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  program.waitUntilIdle();
  EXPECT_EQ(root.names(L"photos"), (Names{L"a1.txt", L"b2.txt"}));
  closeWithExit();
}

// Sorted by a column, an unticked row takes its place among the others by its text, either way.
TEST_F(WorkbenchChecks, SortedByAColumnTheUntickedRowsTakeTheirPlacesAmongTheOthers) {
  addFiles({L"a1.txt", L"a2.txt", L"a3.txt", L"a4.txt"});
  ASSERT_TRUE(program.start());
  const auto preview = openOn(L"a", L"b");
  ASSERT_TRUE(preview);
  preview->selectRows({1, 2});
  ASSERT_TRUE(preview->pressInList(VK_SPACE));
  ASSERT_TRUE(preview->waitUntilUpToDate());
  preview->clickColumnHeader(2);  // 新しい名前
  EXPECT_EQ(preview->rows(), (Rows{{L"対象外", L"a2.txt", L"a2.txt", L""},
                                   {L"対象外", L"a3.txt", L"a3.txt", L""},
                                   {L"変更", L"a1.txt", L"b1.txt", L""},
                                   {L"変更", L"a4.txt", L"b4.txt", L""}}));
  preview->clickColumnHeader(2);
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"a4.txt", L"b4.txt", L""},
                                   {L"変更", L"a1.txt", L"b1.txt", L""},
                                   {L"対象外", L"a3.txt", L"a3.txt", L""},
                                   {L"対象外", L"a2.txt", L"a2.txt", L""}}));
  // Interleaved with the others: by 元の名前 every row is where its name puts it.
  preview->clickColumnHeader(1);
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"a1.txt", L"b1.txt", L""},
                                   {L"対象外", L"a2.txt", L"a2.txt", L""},
                                   {L"対象外", L"a3.txt", L"a3.txt", L""},
                                   {L"変更", L"a4.txt", L"b4.txt", L""}}));
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

// A file renamed outside the program between two reads of the tree is the same file: it keeps
// its tick and the name typed for it, whether the volume gives lasting file ids or only sizes and
// write times (Wine's, FAT's), and a file that appears is ticked.
TEST_F(WorkbenchChecks, AFileRenamedOutsideTheProgramKeepsItsTickAndItsTypedNameAcrossF5) {
  // Contents of different lengths, so that no two files have one size and write time.
  for (const auto& [name, bytes] : {std::pair{L"a1.txt", "1"}, std::pair{L"a2.txt", "22"}, std::pair{L"a3.txt", "333"}}) {
    std::ofstream(std::filesystem::path(root.pathOf(std::wstring(L"photos\\") + name)), std::ios::binary) << bytes;
  }
  ASSERT_TRUE(program.start());
  const auto preview = openOn(L"a", L"b");
  ASSERT_TRUE(preview);
  preview->selectRows({0});
  ASSERT_TRUE(preview->pressInList(VK_SPACE));
  const HWND edit = preview->openNameEdit(1, PreviewWindow::EditOpening::F2);
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(preview->endNameEdit(edit, L"typed.txt", VK_RETURN));
  ASSERT_TRUE(preview->waitUntilUpToDate());
  EXPECT_EQ(preview->rows(), (Rows{{L"対象外", L"a1.txt", L"a1.txt", L""},
                                   {L"変更", L"a2.txt", L"typed.txt", L""},
                                   {L"変更", L"a3.txt", L"b3.txt", L""}}));

  ASSERT_TRUE(MoveFileW(root.pathOf(L"photos\\a1.txt").c_str(), root.pathOf(L"photos\\z1.txt").c_str()));
  ASSERT_TRUE(MoveFileW(root.pathOf(L"photos\\a2.txt").c_str(), root.pathOf(L"photos\\z2.txt").c_str()));
  std::ofstream(std::filesystem::path(root.pathOf(L"photos\\a4.txt")), std::ios::binary) << "4444";
  PostMessageW(preview->list(), WM_KEYDOWN, VK_F5, 1);
  ASSERT_TRUE(preview->waitForRowCount(4));
  ASSERT_TRUE(preview->waitUntilUpToDate());
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"a3.txt", L"b3.txt", L""},
                                   {L"変更", L"a4.txt", L"b4.txt", L""},
                                   {L"対象外", L"z1.txt", L"z1.txt", L""},
                                   {L"変更", L"z2.txt", L"typed.txt", L""}}));
  EXPECT_EQ(checksOf(*preview), (Checks{{L"a3.txt", 2}, {L"a4.txt", 2}, {L"z1.txt", 1}, {L"z2.txt", 2}}));
  EXPECT_EQ(preview->summary(), L"3 件のファイル名を変更します。");
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

}  // namespace
}  // namespace orvalis::e2e
