// orvalis.exe FOLDER: the folder a command line gives, as a user types it and as Explorer's Send
// To passes a selection, read from the arguments; and the program started that way.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvalis_process.h"
#include "test_folder.h"
#include "ui/start_folder.h"

namespace orvalis::e2e {
namespace {

// Control ids of the main window's folder, search and replacement boxes.
constexpr int kFolder = 1001, kSearch = 1006, kReplacement = 1007;

// One command line and the folder it should give. The edge is printed when the case fails, as all
// the cases share one loop.
struct Arguments {
  const char* edge;
  std::wstring arguments;  // "<root>" stands for the test folder
  std::wstring expected;   // the same
};

// Replaces each marker in the text, and leaves a text without one as it is.
std::wstring withRoot(std::wstring text, const std::wstring& root) {
  for (size_t at = text.find(L"<root>"); at != std::wstring::npos; at = text.find(L"<root>", at)) {
    text.replace(at, 6, root);
    // Steps past the inserted path, so that it is never searched itself. With the root C:\t,
    // "<root>\a" becomes "C:\t\a" and the search goes on at index 4, the backslash before a.
    at += root.size();
  }
  return text;
}

TEST(StartFolder, IsTheFirstPathTheFolderOfAFileAndNothingForALongOrEmptyCommandLine) {
  TestFolder root;
  root.addFolder(L"my photos");
  root.addFile(L"my photos\\a 1.jpg");
  root.addFile(L"my photos\\b.jpg");
  // A file gives its folder only when it exists. The folder my is never made, so <root>\my\b.jpg
  // comes back whole, cut at the blank before C:\other; gone comes back just as relative as it was
  // typed.
  const std::vector<Arguments> cases{
      {"nothing", L"", L""},
      {"only blanks", L"  \t ", L""},
      {"a quoted folder", L"\"<root>\\my photos\"", L"<root>\\my photos"},
      // Explorer's form of a folder and of a drive's root: the backslash goes, but not the root's.
      {"a trailing backslash", L"\"<root>\\my photos\\\"", L"<root>\\my photos"},
      {"a drive's root", L"\"C:\\\"", L"C:\\"},
      {"an unquoted folder", L"C:\\windows", L"C:\\windows"},
      {"a file gives its folder", L"\"<root>\\my photos\\a 1.jpg\"", L"<root>\\my photos"},
      // Send To passes every item of the selection.
      {"several files", L"\"<root>\\my photos\\a 1.jpg\" \"<root>\\my photos\\b.jpg\"",
       L"<root>\\my photos"},
      {"several unquoted", L"<root>\\my\\b.jpg C:\\other", L"<root>\\my\\b.jpg"},
      {"blanks before", L"   \"<root>\\my photos\"", L"<root>\\my photos"},
      {"a quote never closed", L"\"<root>\\my photos", L"<root>\\my photos"},
      // Relative to the current folder, which this test sets to the test folder.
      {"the current folder", L".", L"<root>"},
      {"a relative file", L"\"my photos\\b.jpg\"", L"<root>\\my photos"},
      {"a relative name of nothing", L"gone", L"gone"},
      {"a folder that does not exist", L"\"C:\\no such folder\\\"", L"C:\\no such folder"},
      // Longer than the box can hand back to Run: it would name another folder cut short.
      {"260 characters", L"C:\\" + std::wstring(257, L'x'), L""},
      {"40,000 characters", L"\"C:\\" + std::wstring(40000, L'x') + L"\"", L""},
  };
  // The current folder belongs to the whole process, so it is kept here and put back after the
  // loop for the tests that follow.
  wchar_t current[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, current);
  ASSERT_TRUE(SetCurrentDirectoryW(root.path().c_str()));
  for (const Arguments& c : cases) {
    // The expected text has its marker replaced too. A failed EXPECT lets the loop go on, so the
    // current folder is restored even when a case fails.
    EXPECT_EQ(orvalis::ui::startFolderFrom(withRoot(c.arguments, root.path())),
              withRoot(c.expected, root.path()))
        << c.edge;
  }
  // This has to come before root goes out of scope, because Windows does not remove a folder that
  // is a process's current one.
  SetCurrentDirectoryW(current);
}

// The paths sent and what should come of them: the common folder, whether the files lie in more
// than one folder, and the paths sorted into files, folders and gone ones.
struct SentCase {
  const char* edge;
  std::vector<std::wstring> paths;  // "<root>" stands for the test folder
  std::wstring folder;
  bool several;
  std::vector<std::wstring> files, folders, gone;
};

TEST(SentFilesFrom, AreTheFilesOnlyWithTheirNearestCommonFolderAndTheRestNamed) {
  TestFolder root;
  root.addFolder(L"a");
  root.addFolder(L"a\\b");
  root.addFile(L"a\\1.jpg");
  root.addFile(L"a\\2.jpg");
  root.addFile(L"a\\b\\3.jpg");
  // The files keep the order they were sent in: 2.jpg stays before 1.jpg. Names that differ only
  // in letter case are one file, kept in its first spelling, so \a\1.jpg and \A\1.JPG leave one
  // entry.
  const std::vector<SentCase> cases{
      {"a folder alone keeps its old meaning", {L"<root>\\a"}, L"", false, {}, {}, {}},
      {"a path of nothing alone too", {L"<root>\\gone"}, L"", false, {}, {}, {}},
      {"files of one folder", {L"<root>\\a\\2.jpg", L"<root>\\a\\1.jpg"}, L"<root>\\a", false,
       {L"<root>\\a\\2.jpg", L"<root>\\a\\1.jpg"}, {}, {}},
      {"files of a folder and its subfolder", {L"<root>\\a\\b\\3.jpg", L"<root>\\a\\1.jpg"}, L"<root>\\a", true,
       {L"<root>\\a\\b\\3.jpg", L"<root>\\a\\1.jpg"}, {}, {}},
      {"a file twice in other letters", {L"<root>\\a\\1.jpg", L"<root>\\A\\1.JPG"}, L"<root>\\a", false,
       {L"<root>\\a\\1.jpg"}, {}, {}},
      {"a folder and a gone file among files", {L"<root>\\a\\b", L"<root>\\a\\1.jpg", L"<root>\\a\\x.jpg"},
       L"<root>\\a", false, {L"<root>\\a\\1.jpg"}, {L"<root>\\a\\b"}, {L"<root>\\a\\x.jpg"}},
  };
  for (const SentCase& c : cases) {
    std::vector<std::wstring> paths;
    for (const std::wstring& path : c.paths) paths.push_back(withRoot(path, root.path()));
    const orvalis::ui::SentFiles sent = orvalis::ui::sentFilesFrom(paths);
    // Puts the test folder's path into each entry of an expected list, in the same order, so that
    // it can be compared with the real paths.
    auto rooted = [&](const std::vector<std::wstring>& list) {
      std::vector<std::wstring> out;
      for (const std::wstring& path : list) out.push_back(withRoot(path, root.path()));
      return out;
    };
    EXPECT_EQ(sent.folder, withRoot(c.folder, root.path())) << c.edge;
    EXPECT_EQ(sent.several, c.several) << c.edge;
    EXPECT_EQ(sent.files, rooted(c.files)) << c.edge;
    // The first two cases send one path that is no file. For them only the empty folder and file
    // list are checked; what the other two lists hold is left open.
    if (!c.files.empty()) {
      EXPECT_EQ(sent.folders, rooted(c.folders)) << c.edge;
      EXPECT_EQ(sent.gone, rooted(c.gone)) << c.edge;
    }
    // Every path in these cases lies under the one test folder.
    EXPECT_TRUE(sent.elsewhere.empty()) << c.edge;
  }
}

class StartedWithAFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root.addFolder(L"photos");
    root.addFile(L"photos\\a1.txt");
    // Both the folder box (dir) and the history (dir0) begin with C:\saved, so a test can tell the
    // folder given on the command line from the one saved.
    program.writeSettings({L"[SystemSetting]", L"dir=C:\\saved", L"dir0=C:\\saved"});
  }
  void closeWithExit() {
    program.close(CloseWay::ExitButton);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  }
  // Must stay above program, which is constructed with its path.
  TestFolder root;
  OrvalisProcess program{root.path()};
};

TEST_F(StartedWithAFolder, ShowsTheFolderInsteadOfTheSavedOneAndLeavesTheHistoryAlone) {
  // The path ends in a backslash right before the closing quote, which the usual argument rules
  // would take for an escaped quote. The box should show it without either.
  ASSERT_TRUE(program.start(L"\"" + root.pathOf(L"photos") + L"\\\""));
  EXPECT_EQ(program.text(kFolder), root.pathOf(L"photos"));
  // Showing a folder does not put it into the history: the saved entry is still the only one.
  EXPECT_EQ(program.listEntries(kFolder), std::vector<std::wstring>{L"C:\\saved"});
  closeWithExit();
}

TEST_F(StartedWithAFolder, AFileShowsItsFolder) {
  // The box holds a folder, so a file's path is shown as the folder it lies in.
  ASSERT_TRUE(program.start(L"\"" + root.pathOf(L"photos\\a1.txt") + L"\""));
  EXPECT_EQ(program.text(kFolder), root.pathOf(L"photos"));
  closeWithExit();
}

TEST_F(StartedWithAFolder, AFolderThatDoesNotExistIsShownAndRunSaysItIsNotFound) {
  // Never created, yet still shown as given, so the user sees which folder Run then refuses.
  const std::wstring missing = root.pathOf(L"gone");
  ASSERT_TRUE(program.start(L"\"" + missing + L"\""));
  EXPECT_EQ(program.text(kFolder), missing);
  // Both fields are filled in so that the folder is what Run has to refuse.
  program.setText(kSearch, L"a");
  program.setText(kReplacement, L"b");
  program.press(1);
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, L"フォルダが見つかりません。");
  closeWithExit();
}

// The longest command line a process can be given is 32,767 characters.
TEST_F(StartedWithAFolder, AnArgumentAsLongAsACommandLineCanBeKeepsTheSavedFolder) {
  // 32,003 characters, which leaves room for the program's own path within the limit. It is far
  // too long for the folder box, so it counts as no folder given and the saved one is shown.
  ASSERT_TRUE(program.start(L"C:\\" + std::wstring(32000, L'x')));
  EXPECT_EQ(program.text(kFolder), L"C:\\saved");
  closeWithExit();
}

}  // namespace
}  // namespace orvalis::e2e
