// 元に戻す in the main window's system menu: where it is, when it is greyed, and what it does.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "long_job.h"
#include "orvalis_process.h"
#include "system_menu_reader.h"
#include "test_folder.h"

namespace orvalis::e2e {

// Drives the running program from outside its process and checks the undo item at the end of its
// system menu. The fixture pairs a temporary folder with a program started on it, and its helper
// reads the menu afresh at each call, so a test can compare the item before a run, after it and
// after an undo. The tests rename files through the main window, post the undo command, answer the
// boxes that follow, and compare both the texts and the names left on disk.
void PrintTo(const MenuItem& item, std::ostream* out) {
  *out << (item.separator ? "separator" : "item") << " id 0x" << std::hex << item.id << std::dec
       << (item.greyed ? " greyed " : " ") << ::testing::PrintToString(item.text);
}

namespace {

using Names = std::vector<std::wstring>;

class SystemMenu : public ::testing::Test {
 protected:
  // Declared before the program, whose initializer uses its path; members are destroyed in reverse
  // order, so the folder also outlives the process object.
  TestFolder root;
  OrvalisProcess program{root.path()};

  // The last three items: the separator, 詳細設定とプレビュー (preview_test.cpp), then 元に戻す.
  void expectUndoItem(bool greyed) {
    const auto items = readSystemMenu(program.processHandle(), program.mainWindow(),
                                      hostPathToWindows(SYSTEM_MENU_READER_DLL));
    ASSERT_TRUE(items);
    // Guards the unsigned subtraction below, which would wrap on a shorter list. With exactly 4
    // items the separator is at index 1 and undo at index 3.
    ASSERT_GE(items->size(), 4u);
    const MenuItem& separator = (*items)[items->size() - 3];
    const MenuItem& undo = items->back();
    EXPECT_TRUE(separator.separator) << ::testing::PrintToString(separator);
    EXPECT_FALSE(undo.separator);
    EXPECT_EQ(undo.id, kUndoCommand);
    EXPECT_EQ(undo.text, L"元に戻す(&U)");
    EXPECT_EQ(undo.greyed, greyed);
  }
};

TEST_F(SystemMenu, UndoIsGreyedUntilARunRenamedAndAgainOnceItIsUndone) {
  root.addFolder(L"photos");
  root.addFile(L"photos\\a1.txt");
  root.addFile(L"photos\\a2.txt");
  ASSERT_TRUE(program.start());
  expectUndoItem(true);

  program.setText(kFolder, root.pathOf(L"photos"));
  program.setText(kSearch, L"a");
  program.setText(kReplacement, L"b");
  // The question quotes the run's time to the minute. A run that crosses a minute boundary may
  // carry either reading, so both are kept and either is accepted.
  const std::wstring runStarted = localMinuteNow();
  program.press(kRun);
  ASSERT_EQ(program.dismissMessageBox()->text, L"リネームが完了しました。\n2 件のファイル名を変更しました。");
  const std::wstring runEnded = localMinuteNow();
  EXPECT_EQ(root.names(L"photos"), (Names{L"b1.txt", L"b2.txt"}));
  expectUndoItem(false);

  // Undo names the run and asks; いいえ, the default, changes nothing.
  const std::wstring asked = L"\n" + root.pathOf(L"photos") + L"\n2 件のファイル";
  const std::wstring question = L"次のリネームを元に戻しますか？\n\n";
  // IDNO has to come first: it leaves the renamed files in place, so the same question can be
  // asked again for IDYES.
  for (const int answer : {IDNO, IDYES}) {
    // Posted, because a sent message returns only once its handler does, and this thread must be
    // free to answer the box.
    PostMessageW(program.mainWindow(), WM_SYSCOMMAND, kUndoCommand, 0);
    const auto asking = program.answerMessageBox(answer);
    ASSERT_TRUE(asking);
    EXPECT_EQ(asking->caption, L"Orvalis");
    EXPECT_TRUE(asking->text == question + runStarted + asked || asking->text == question + runEnded + asked)
        << asking->text;
    EXPECT_EQ(asking->buttons, (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(asking->defaultButton, IDNO);
    if (answer == IDNO) {
      // Waiting first gives a late box time to appear, so its absence means something.
      program.waitUntilIdle();
      EXPECT_FALSE(program.messageBoxOpen());
      EXPECT_EQ(root.names(L"photos"), (Names{L"b1.txt", L"b2.txt"}));
      expectUndoItem(false);
    }
  }
  // Belongs to the loop's last pass, the IDYES answer.
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, L"Orvalis");
  EXPECT_EQ(box->text, L"2 件のファイル名を元に戻しました。");
  EXPECT_FALSE(box->hasIcon);
  EXPECT_EQ(root.names(L"photos"), (Names{L"a1.txt", L"a2.txt"}));
  expectUndoItem(true);

  program.close(CloseWay::ExitButton);
  EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
}

// Undo checks first and moves nothing when an original name is taken again; its warning is
// the main window's box like every other.
TEST_F(SystemMenu, UndoRefusesWhenAnOriginalNameIsTakenAndMovesNothing) {
  root.addFolder(L"photos");
  root.addFile(L"photos\\a1.txt");
  ASSERT_TRUE(program.start());
  program.setText(kFolder, root.pathOf(L"photos"));
  program.setText(kSearch, L"a");
  program.setText(kReplacement, L"b");
  program.press(kRun);
  ASSERT_EQ(program.dismissMessageBox()->text, L"リネームが完了しました。\n1 件のファイル名を変更しました。");
  // The run freed this name by renaming the file to b1.txt; a new file now takes it.
  root.addFile(L"photos\\a1.txt");

  PostMessageW(program.mainWindow(), WM_SYSCOMMAND, kUndoCommand, 0);
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, L"Orvalis");
  EXPECT_EQ(box->text, L"元の名前がほかのファイルに使われているため、元に戻せません。\n何も変えていません。\n" +
                           root.pathOf(L"photos\\a1.txt"));
  EXPECT_TRUE(box->hasIcon);
  program.waitUntilIdle();
  EXPECT_FALSE(program.messageBoxOpen());
  EXPECT_EQ(root.names(L"photos"), (Names{L"a1.txt", L"b1.txt"}));
  // A refused undo is not used up: the item stays enabled.
  expectUndoItem(false);
  program.close(CloseWay::ExitButton);
  EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace orvalis::e2e
