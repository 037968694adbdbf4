// Runs driven through the main window: the fields typed, the boxes ticked, Run pressed, every
// message read and dismissed, then the files on disk and the settings file checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvalis_process.h"
#include "test_folder.h"

namespace orvalis::e2e {
namespace {

using Names = std::vector<std::wstring>;

constexpr int kFolder = 1001, kExtension = 1004, kSubfolders = 1005, kSearch = 1006,
              kReplacement = 1007, kReplaceAll = 1009, kRun = 1;

// A run's last box: its sentence, how many files it renamed and how many it left alone
// because their new names were taken.
std::wstring completed(int renamed, int leftAlone = 0) {
  std::wstring text = L"リネームが完了しました。\n" + std::to_wstring(renamed) + L" 件のファイル名を変更しました。";
  if (leftAlone > 0) text += L"\n" + std::to_wstring(leftAlone) + L" 件は新しい名前がすでに使われていたため、そのままにしました。";
  return text;
}

class RenameThroughWindow : public ::testing::Test {
 protected:
  TestFolder root;
  OrvalisProcess program{root.path()};
  std::wstring photos = root.pathOf(L"photos");

  void SetUp() override { root.addFolder(L"photos"); }

  void fill(const std::wstring& folder, const std::wstring& extension, const std::wstring& search,
            const std::wstring& replacement) {
    program.setText(kFolder, folder);
    program.setText(kExtension, extension);
    program.setText(kSearch, search);
    program.setText(kReplacement, replacement);
  }

  void closeWithExit() {
    program.close(CloseWay::ExitButton);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  }
};

TEST_F(RenameThroughWindow, OneRequestRenamesTheSelectedFilesAndPutsTheFolderOnTopOfTheHistory) {
  for (const wchar_t* name : {L"IMG_0001.jpg", L"IMG_0002.JPG", L"IMG_0003.png", L"IMG_IMG_4.jpg",
                              L"notes.txt"}) {
    root.addFile(L"photos\\" + std::wstring(name));
  }
  ASSERT_TRUE(program.start());
  fill(photos, L"jpg", L"IMG_", L"trip_");
  program.tick(kReplaceAll);
  program.press(kRun);

  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, L"Orvalis");
  EXPECT_EQ(box->text, completed(3));
  EXPECT_FALSE(box->hasIcon);
  EXPECT_EQ(root.names(L"photos"),
            (Names{L"IMG_0003.png", L"notes.txt", L"trip_0001.jpg", L"trip_0002.JPG",
                   L"trip_trip_4.jpg"}));
  EXPECT_EQ(program.listEntries(kFolder), Names{photos});
  EXPECT_EQ(program.text(kFolder), photos);
  EXPECT_FALSE(program.messageBoxOpen());

  closeWithExit();
  EXPECT_EQ(program.setting(L"dir0"), photos);
  EXPECT_EQ(program.setting(L"dir"), photos);
  EXPECT_EQ(program.setting(L"ext"), L"jpg");  // as typed, not as the run used it
  EXPECT_EQ(program.setting(L"findWord"), L"IMG_");
  EXPECT_EQ(program.setting(L"replaceWord"), L"trip_");
  EXPECT_EQ(program.setting(L"SubFolder"), L"OFF");
  EXPECT_EQ(program.setting(L"ReplaceALl"), L"ON");
}

TEST_F(RenameThroughWindow, SubfoldersAreRenamedOnlyWithTheirBoxTicked) {
  root.addFolder(L"photos\\day1");
  root.addFile(L"photos\\a.txt");
  root.addFile(L"photos\\day1\\a.txt");
  ASSERT_TRUE(program.start());
  fill(photos, L"", L"a", L"b");

  program.press(kRun);
  ASSERT_EQ(program.dismissMessageBox()->text, completed(1));
  EXPECT_EQ(root.names(L"photos"), (Names{L"b.txt", L"day1"}));
  EXPECT_EQ(root.names(L"photos\\day1"), Names{L"a.txt"});

  program.tick(kSubfolders);
  program.setText(kSearch, L"a.");
  program.setText(kReplacement, L"c.");
  program.press(kRun);
  ASSERT_EQ(program.dismissMessageBox()->text, completed(1));
  EXPECT_EQ(root.names(L"photos\\day1"), Names{L"c.txt"});
  closeWithExit();
  EXPECT_EQ(program.setting(L"SubFolder"), L"ON");
}

struct RefusedRun {
  const char* edge;
  std::vector<std::wstring> files;
  std::wstring folder;  // relative to the test folder
  std::wstring search;
  std::wstring replacement;
  std::wstring message;
  // The same refusal naming the other file first, as a volume that lists them the other way
  // round names it.
  std::wstring otherOrder = {};
};

void PrintTo(const RefusedRun& c, std::ostream* out) { *out << c.edge; }

class RefusedRunThroughWindow : public RenameThroughWindow,
                                public ::testing::WithParamInterface<RefusedRun> {};

TEST_P(RefusedRunThroughWindow, RenamesNothingAndLeavesTheHistoryAsItWas) {
  const RefusedRun& run = GetParam();
  for (const std::wstring& file : run.files) root.addFile(L"photos\\" + file);
  program.writeSettings({L"[SystemSetting]", L"dir0=C:\\earlier", L"dir1=C:\\older"});
  ASSERT_TRUE(program.start());
  fill(root.pathOf(run.folder), L"", run.search, run.replacement);
  program.press(kRun);

  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, L"Orvalis");
  EXPECT_TRUE(box->text == run.message || (!run.otherOrder.empty() && box->text == run.otherOrder)) << box->text;
  EXPECT_TRUE(box->hasIcon);
  // The refusal is the only message: no completion follows it.
  program.waitUntilIdle();
  EXPECT_FALSE(program.messageBoxOpen());
  EXPECT_EQ(root.names(L"photos"), run.files);
  EXPECT_EQ(program.listEntries(kFolder), (Names{L"C:\\earlier", L"C:\\older"}));

  closeWithExit();
  EXPECT_EQ(program.setting(L"dir0"), L"C:\\earlier");
  EXPECT_EQ(program.setting(L"dir1"), L"C:\\older");
  EXPECT_EQ(program.setting(L"dir2"), L"<missing>");
}

INSTANTIATE_TEST_SUITE_P(
    EachKindOfRefusal, RefusedRunThroughWindow,
    ::testing::Values(
        RefusedRun{"folder missing", {L"a.txt"}, L"nowhere", L"a", L"b",
                   L"フォルダが見つかりません。"},
        RefusedRun{"folder is a file", {L"a.txt"}, L"photos\\a.txt", L"a", L"b",
                   L"フォルダが見つかりません。"},
        // A device name is no folder, whether or not the device is there.
        RefusedRun{"device name", {L"a.txt"}, L"photos\\nul", L"a", L"b", L"フォルダが見つかりません。"},
        RefusedRun{"device name with an extension", {L"a.txt"}, L"CON.txt", L"a", L"b",
                   L"フォルダが見つかりません。"},
        RefusedRun{"reserved character", {L"a.txt"}, L"photos", L"a", L"x:y",
                   L"ファイル名に使えない文字が含まれます。"},
        // a1 would become b1, which its sibling already is.
        // A refusal of the check names its first file, how many more, and where to see them all.
        RefusedRun{"same name twice", {L"a1.txt", L"b1.txt"}, L"photos", L"a", L"b",
                   L"置換すると同じファイル名になるファイルがあります。\na1.txt → b1.txt ほか 1 件\n"
                   L"［詳細設定とプレビュー］で確かめられます。",
                   L"置換すると同じファイル名になるファイルがあります。\nb1.txt → b1.txt ほか 1 件\n"
                   L"［詳細設定とプレビュー］で確かめられます。"},
        // The new name still holds the search text and is taken (here by the file itself).
        RefusedRun{"name taken", {L"a.txt", L"b.txt"}, L"photos", L"b", L"b",
                   L"置換すると存在するファイル名になるファイルがあります。\nb.txt → b.txt\n"
                   L"［詳細設定とプレビュー］で確かめられます。"}),
    [](const ::testing::TestParamInfo<RefusedRun>& info) {
      std::string name = info.param.edge;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

TEST_F(RenameThroughWindow, ASuccessfulRunMovesItsFolderFromLowerInTheHistoryToTheTop) {
  root.addFile(L"photos\\a.txt");
  // The entry differs from the folder typed only in ASCII letter case.
  std::wstring listed = photos;
  for (wchar_t& c : listed) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  }
  program.writeSettings({L"[SystemSetting]", L"dir0=C:\\one", L"dir1=C:\\two", L"dir2=C:\\three",
                         L"dir3=C:\\four", L"dir4=" + listed, L"dir5=C:\\six"});
  ASSERT_TRUE(program.start());
  fill(photos, L"", L"a", L"b");
  program.press(kRun);
  ASSERT_EQ(program.dismissMessageBox()->text, completed(1));

  EXPECT_EQ(program.listEntries(kFolder),
            (Names{photos, L"C:\\one", L"C:\\two", L"C:\\three", L"C:\\four", L"C:\\six"}));
  closeWithExit();
  EXPECT_EQ(program.setting(L"dir0"), photos);
  EXPECT_EQ(program.setting(L"dir4"), L"C:\\four");
  EXPECT_EQ(program.setting(L"dir5"), L"C:\\six");
}

TEST_F(RenameThroughWindow, ARunOverADamagedJournalNamesTheJournalAndItsLineAndRenamesNothing) {
  root.addFile(L"photos\\IMG_1.jpg");
  ASSERT_TRUE(program.start());
  program.waitUntilIdle();
  // Not a journal at all: its first line is no version line. Going on without a journal would
  // bury whatever the file holds behind an unrecorded run.
  {
    std::ofstream damaged(std::filesystem::path(program.journalFile()), std::ios::binary | std::ios::trunc);
    damaged << "not a journal\n";
  }
  fill(photos, L"", L"IMG_", L"trip_");
  program.press(kRun);

  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  // The box breaks its line after the first sentence, as every box of a job does.
  EXPECT_EQ(box->text, L"元に戻すための記録 (" + program.journalFile() +
                           L") の 1 行目が壊れています。\n新しいリネームを始めるには、このファイルを別の場所へ移してください。");
  EXPECT_TRUE(box->hasIcon);
  program.waitUntilIdle();
  EXPECT_FALSE(program.messageBoxOpen());
  EXPECT_EQ(root.names(L"photos"), Names{L"IMG_1.jpg"});
  closeWithExit();
}

}  // namespace
}  // namespace orvalis::e2e
