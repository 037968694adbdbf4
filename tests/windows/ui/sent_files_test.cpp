// The files Explorer sends, as the program takes them: from its own command line, from a second
// start on the same settings file, which hands its paths to the first window and ends, and with a
// path among them that names nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "orvalis_process.h"
#include "preview_window.h"
#include "support/child_process.h"
#include "test_folder.h"

namespace orvalis::e2e {
namespace {

// Control ids of the main window, as text, setText and isTicked take them. The Run button's id is
// 1, which the tests below press as a plain number.
constexpr int kFolder = 1001, kSubfolders = 1005;
using Names = std::vector<std::wstring>;

// The quotes keep a path with blanks in it one argument. Nothing is escaped, so the path must not
// end in a backslash: the usual argument rules read a backslash before the closing quote as an
// escaped quote.
std::wstring quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

// Each test starts from ten files, p0.jpg to p9.jpg, and a saved rule that turns p into q, so a
// file's first letter tells whether a run took it. The tests start the program themselves, because
// the command line is what differs between them.
class SentFiles : public ::testing::Test {
 protected:
  // Runs before the test's own start call, so the files and the settings are in place when the
  // program comes up.
  void SetUp() override {
    root.addFolder(L"photos");
    for (int i = 0; i < 10; ++i) root.addFile(L"photos\\p" + std::to_wstring(i) + L".jpg");
    // The rule the main window starts with, which the workbench opens with.
    program.writeSettings({L"[SystemSetting]", L"findWord=p", L"replaceWord=q"});
  }
  // Only builds the path and creates nothing: 0 to 9 name files that SetUp made.
  std::wstring photo(int i) const { return root.pathOf(L"photos\\p" + std::to_wstring(i) + L".jpg"); }
  void closeWithExit() {
    program.close(CloseWay::ExitButton);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  }
  // A second orvalis.exe on the same settings file (the same copy of the program): its exit code,
  // or none when it did not end in time, in which case it is ended.
  std::optional<DWORD> startSecond(const std::wstring& arguments) const {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The program's own path comes first, as a command line by convention begins with it; the
    // arguments under test follow.
    std::wstring commandLine = quoted(program.programPath()) + L" " + arguments;
    if (!testing::startChildProcess(program.programPath(), commandLine, false, 0, nullptr, startup, process)) {
      ADD_FAILURE() << "the second start failed: " << GetLastError();
      return std::nullopt;
    }
    std::optional<DWORD> code;
    // The limit turns a second start that stays open into a failed expectation instead of a test
    // that hangs.
    if (WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0) {
      // Asked for only after the wait succeeded: a process still running would report STILL_ACTIVE
      // (259) as if it were an exit code.
      DWORD exit = 0;
      GetExitCodeProcess(process.hProcess, &exit);
      code = exit;
    } else {
      // The 1 given here is not reported, since code stays empty. TerminateProcess returns before
      // the process is gone, hence the second wait.
      TerminateProcess(process.hProcess, 1);
      WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
  }
  // Declared before program, which is built from its path; members are destroyed in reverse order,
  // so the folder also outlives the program object.
  TestFolder root;
  OrvalisProcess program{root.path()};
};

TEST_F(SentFiles, ThreeFilesOfTenAreTheWorkbenchsRowsAndTheOnlyOnesRenamed) {
  // Sent as 7, 2, 4, while the rows below are expected as 2, 4, 7: the order of the arguments does
  // not set the order of the rows.
  ASSERT_TRUE(program.start(quoted(photo(7)) + L" " + quoted(photo(2)) + L" " + quoted(photo(4))));
  const auto preview = PreviewWindow::waitFor(program.mainWindow());
  ASSERT_TRUE(preview);
  ASSERT_TRUE(preview->waitUntilUpToDate());
  EXPECT_EQ(program.text(kFolder), root.pathOf(L"photos"));
  EXPECT_FALSE(program.isTicked(kSubfolders));
  // Only the first p of a name is replaced, as the rule does not ask for all: p2.jpg becomes
  // q2.jpg, and the p of its extension stays.
  EXPECT_EQ(preview->rows(), (std::vector<PreviewRow>{{L"変更", L"p2.jpg", L"q2.jpg", L""},
                                                      {L"変更", L"p4.jpg", L"q4.jpg", L""},
                                                      {L"変更", L"p7.jpg", L"q7.jpg", L""}}));
  EXPECT_EQ(preview->summary(), L"3 件のファイル名を変更します。 選んだ 3 件のファイルだけが対象です。");
  // Leaving by this button starts the run from the workbench, so the next box is the run's own
  // message.
  ASSERT_TRUE(preview->leave(PreviewExit::RunButton));
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->hasIcon) << box->text;
  // The whole folder is compared, so the seven files not sent are shown to keep their names beside
  // the three renamed.
  EXPECT_EQ(root.names(L"photos"), (Names{L"p0.jpg", L"p1.jpg", L"p3.jpg", L"p5.jpg", L"p6.jpg", L"p8.jpg",
                                          L"p9.jpg", L"q2.jpg", L"q4.jpg", L"q7.jpg"}));
  closeWithExit();
}

// Closing the workbench leaves the selection the main window's: its Run takes those files only,
// until the folder box names another folder.
TEST_F(SentFiles, TheMainWindowsRunAfterTheWorkbenchRenamesOnlyTheSentFiles) {
  ASSERT_TRUE(program.start(quoted(photo(3)) + L" " + quoted(photo(6))));
  {
    // The block ends this object's life with the window it stands for; what follows deals with the
    // main window only.
    const auto preview = PreviewWindow::waitFor(program.mainWindow());
    ASSERT_TRUE(preview);
    ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  }
  program.press(1);
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->hasIcon) << box->text;
  EXPECT_EQ(root.names(L"photos"), (Names{L"p0.jpg", L"p1.jpg", L"p2.jpg", L"p4.jpg", L"p5.jpg", L"p7.jpg", L"p8.jpg",
                                          L"p9.jpg", L"q3.jpg", L"q6.jpg"}));
  closeWithExit();
}

// Both files in the other folder match the rule and neither was sent. Were the selection still in
// force, the run could not rename them; p3.jpg, which was sent, must now stay as it is.
TEST_F(SentFiles, AnotherFolderInTheBoxEndsTheSelection) {
  root.addFolder(L"other");
  root.addFile(L"other\\p1.jpg");
  root.addFile(L"other\\p2.jpg");
  ASSERT_TRUE(program.start(quoted(photo(3))));
  {
    const auto preview = PreviewWindow::waitFor(program.mainWindow());
    ASSERT_TRUE(preview);
    ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  }
  program.setText(kFolder, root.pathOf(L"other"));
  program.press(1);
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(root.names(L"other"), (Names{L"q1.jpg", L"q2.jpg"}));
  EXPECT_EQ(root.names(L"photos"), (Names{L"p0.jpg", L"p1.jpg", L"p2.jpg", L"p3.jpg", L"p4.jpg", L"p5.jpg",
                                          L"p6.jpg", L"p7.jpg", L"p8.jpg", L"p9.jpg"}));
  closeWithExit();
}

TEST_F(SentFiles, FilesOfTwoFoldersTakeTheirCommonFolderWithSubfoldersOn) {
  root.addFolder(L"photos\\trip");
  root.addFile(L"photos\\trip\\p1.jpg");
  // One file lies in photos and one in photos\trip, so the nearest folder holding both is photos,
  // and the second is reached only with subfolders on.
  ASSERT_TRUE(program.start(quoted(root.pathOf(L"photos\\trip\\p1.jpg")) + L" " + quoted(photo(3))));
  const auto preview = PreviewWindow::waitFor(program.mainWindow());
  ASSERT_TRUE(preview);
  ASSERT_TRUE(preview->waitUntilUpToDate());
  EXPECT_EQ(program.text(kFolder), root.pathOf(L"photos"));
  EXPECT_TRUE(program.isTicked(kSubfolders));
  // The last column is the file's folder relative to the one in the box: empty for p3.jpg, trip
  // for p1.jpg. The folder's own file comes before the subfolder's, although p1 sorts before p3
  // and was sent first.
  EXPECT_EQ(preview->rows(), (std::vector<PreviewRow>{{L"変更", L"p3.jpg", L"q3.jpg", L""},
                                                      {L"変更", L"p1.jpg", L"q1.jpg", L"trip"}}));
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

TEST_F(SentFiles, AGoneFileAndAFolderAmongThemAreNamedInWarningsAndTheOthersStillChosen) {
  // This file is never created, so its path names nothing.
  const std::wstring gone = root.pathOf(L"photos\\gone.jpg");
  root.addFolder(L"photos\\sub");
  ASSERT_TRUE(program.start(quoted(photo(5)) + L" " + quoted(gone) + L" " + quoted(root.pathOf(L"photos\\sub"))));
  // The folder's warning comes first even though the gone file stands before it on the command
  // line. Both boxes have to be dismissed in this order before the preview is looked for.
  const auto folderBox = program.dismissMessageBox();
  ASSERT_TRUE(folderBox);
  EXPECT_TRUE(folderBox->hasIcon);
  EXPECT_NE(folderBox->text.find(root.pathOf(L"photos\\sub")), std::wstring::npos) << folderBox->text;
  const auto goneBox = program.dismissMessageBox();
  ASSERT_TRUE(goneBox);
  EXPECT_TRUE(goneBox->hasIcon);
  EXPECT_EQ(goneBox->text, L"次のファイルは見つかりません。ほかの選んだファイルだけが対象です。\n" + gone);
  const auto preview = PreviewWindow::waitFor(program.mainWindow());
  ASSERT_TRUE(preview);
  ASSERT_TRUE(preview->waitUntilUpToDate());
  EXPECT_EQ(preview->rows(), (std::vector<PreviewRow>{{L"変更", L"p5.jpg", L"q5.jpg", L""}}));
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

TEST_F(SentFiles, ASecondStartHandsItsFilesToTheFirstWindowAndEndsWithZero) {
  ASSERT_TRUE(program.start());
  // Explorer's right-click entry starts one process for each file; both join one selection.
  EXPECT_EQ(startSecond(quoted(photo(8))), std::optional<DWORD>(0));
  EXPECT_EQ(startSecond(quoted(photo(1))), std::optional<DWORD>(0));
  const auto preview = PreviewWindow::waitFor(program.mainWindow());
  ASSERT_TRUE(preview);
  ASSERT_TRUE(preview->waitUntilUpToDate());
  EXPECT_EQ(program.text(kFolder), root.pathOf(L"photos"));
  // Two rows show that the second file joined the first: had it replaced the selection, p1.jpg
  // alone would be listed.
  EXPECT_EQ(preview->rows(), (std::vector<PreviewRow>{{L"変更", L"p1.jpg", L"q1.jpg", L""},
                                                      {L"変更", L"p8.jpg", L"q8.jpg", L""}}));
  EXPECT_EQ(preview->summary(), L"2 件のファイル名を変更します。 選んだ 2 件のファイルだけが対象です。");
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

TEST_F(SentFiles, ASecondStartWithAFolderPutsItInTheFirstWindowsFolderBox) {
  ASSERT_TRUE(program.start());
  EXPECT_EQ(startSecond(quoted(root.pathOf(L"photos"))), std::optional<DWORD>(0));
  // Waited for rather than read once, so the test does not depend on the box being filled by the
  // moment the second process ends.
  EXPECT_TRUE(program.waitForText(kFolder, root.pathOf(L"photos")));
  // A folder is no selection of files, so it fills the box and opens no workbench.
  EXPECT_FALSE(PreviewWindow::isOpen(program.mainWindow()));
  closeWithExit();
}

}  // namespace
}  // namespace orvalis::e2e
