// New names given rows of the workbench by hand, driven through the shipped orvalis.exe: typed
// into the edit over a row's 新しい名前 (F2 or a double click, Enter keeps, Escape drops, neither
// reaches 実行 or 閉じる), pasted onto the selected rows from the clipboard, kept over the rule
// while its fields change and across F5, and given back to the rule by Delete.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "orvalis_process.h"
#include "preview_window.h"
#include "test_folder.h"

namespace orvalis::e2e {
namespace {

using Rows = std::vector<PreviewRow>;

constexpr int kFolder = 1001, kExtension = 1004, kSearch = 1006, kReplacement = 1007;
constexpr int kRuleReplacement = 1111;
constexpr int kNewName = 2;
constexpr int kReadList = 1126, kExportList = 1127;
constexpr int kRuleSearch = 1110;
constexpr int kCase = 1122, kNfc = 1123, kWholeName = 1138;
constexpr int kSubfolders = 1129, kFolderColumn = 3;

class WorkbenchNames : public ::testing::Test {
 protected:
  TestFolder root;
  OrvalisProcess program{root.path()};
  std::wstring photos = root.pathOf(L"photos");

  void SetUp() override {
    root.addFolder(L"photos");
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) root.addFile(std::wstring(L"photos\\") + name);
  }

  // The three files with the rule .txt -> .md.
  std::optional<PreviewWindow> open() {
    if (!program.start()) return std::nullopt;
    program.setText(kFolder, photos);
    program.setText(kExtension, L"");
    program.setText(kSearch, L".txt");
    program.setText(kReplacement, L".md");
    requestPreview(program.mainWindow());
    auto preview = PreviewWindow::waitFor(program.mainWindow());
    if (preview && !preview->waitForRowCount(3)) return std::nullopt;
    return preview;
  }

  // A list file of these bytes beside the folder, as a spreadsheet or an editor saved it.
  std::wstring listFile(const std::string& bytes) {
    const std::wstring file = root.pathOf(L"names.csv");
    std::ofstream out(std::filesystem::path(file), std::ios::binary);
    out << bytes;
    return file;
  }

  // The list is read once its dialog has gone, and planned after.
  bool waitForSummaryHolding(const PreviewWindow& preview, const std::wstring& text) {
    const ULONGLONG deadline = GetTickCount64() + 20000;
    while (preview.summary().find(text) == std::wstring::npos && GetTickCount64() < deadline) Sleep(20);
    return preview.waitUntilUpToDate() && preview.summary().find(text) != std::wstring::npos;
  }

  void closeBoth(const PreviewWindow& preview) {
    ASSERT_TRUE(preview.leave(PreviewExit::CloseButton));
    program.close(CloseWay::ExitButton);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  }
};

// The place of the row of that file: the order of a list's moves may put it elsewhere.
int rowOf(const PreviewWindow& preview, const std::wstring& name) {
  for (int row = 0; row < preview.rowCount(); ++row) {
    if (preview.cell(row, 1) == name) return row;
  }
  ADD_FAILURE() << "no row of the file";
  return 0;
}

const Rows kRuleRows{{L"変更", L"a.txt", L"a.md", L""}, {L"変更", L"b.txt", L"b.md", L""}, {L"変更", L"c.txt", L"c.md", L""}};

TEST_F(WorkbenchNames, ATypedNameStandsOverTheRuleWhileItsFieldsChangeAndAcrossF5UntilDeleteGivesItBack) {
  const auto preview = open();
  ASSERT_TRUE(preview);
  ASSERT_EQ(preview->rows(), kRuleRows);

  // Escape drops what was typed, and the dialog stays open.
  HWND edit = preview->openNameEdit(0, PreviewWindow::EditOpening::F2);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(windowText(edit), L"a.md");
  ASSERT_TRUE(preview->endNameEdit(edit, L"dropped.md", VK_ESCAPE));
  EXPECT_EQ(preview->rows(), kRuleRows);
  EXPECT_TRUE(PreviewWindow::isOpen(program.mainWindow()));

  // Enter keeps it, and neither runs nor closes.
  edit = preview->openNameEdit(1, PreviewWindow::EditOpening::F2);
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(preview->endNameEdit(edit, L"ベータ.md", VK_RETURN));
  EXPECT_TRUE(PreviewWindow::isOpen(program.mainWindow()));
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"a.txt", L"a.md", L""},
                                   {L"変更", L"b.txt", L"ベータ.md", L""},
                                   {L"変更", L"c.txt", L"c.md", L""}}));
  ASSERT_TRUE(preview->waitUntilUpToDate());
  EXPECT_EQ(preview->summary(), L"3 件のファイル名を変更します。");
  EXPECT_TRUE(preview->runEnabled());

  // A double click edits too, starting from the name typed before.
  edit = preview->openNameEdit(1, PreviewWindow::EditOpening::DoubleClick);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(windowText(edit), L"ベータ.md");
  ASSERT_TRUE(preview->endNameEdit(edit, L"beta.md", VK_RETURN));

  // The rule's fields change; the name typed stays.
  ASSERT_TRUE(preview->type(kRuleReplacement, L".doc"));
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"a.txt", L"a.doc", L""},
                                   {L"変更", L"b.txt", L"beta.md", L""},
                                   {L"変更", L"c.txt", L"c.doc", L""}}));
  // And across a new read of the tree.
  root.addFile(L"photos\\d.txt");
  PostMessageW(preview->list(), WM_KEYDOWN, VK_F5, 1);
  ASSERT_TRUE(preview->waitForRowCount(4));
  EXPECT_EQ(preview->cell(1, kNewName), L"beta.md");

  // Delete gives the row back to the rule.
  preview->selectRows({1});
  preview->pressListKey(VK_DELETE);
  ASSERT_TRUE(preview->waitForCell(1, kNewName, L"b.doc"));
  ASSERT_TRUE(preview->waitUntilUpToDate());
  EXPECT_EQ(preview->summary(), L"4 件のファイル名を変更します。");
  closeBoth(*preview);
  EXPECT_EQ(root.names(L"photos"), (std::vector<std::wstring>{L"a.txt", L"b.txt", L"c.txt", L"d.txt"}));
}

TEST_F(WorkbenchNames, APasteOfThreeLinesNamesTheThreeSelectedRowsTopToBottom) {
  const auto preview = open();
  ASSERT_TRUE(preview);
  preview->selectRows({0, 1, 2});
  // As a spreadsheet copies two columns: the last cell of each line, the last line end no line.
  preview->paste(L"a.txt\tone.md\r\nb.txt\ttwo.md\r\nc.txt\tthree.md\r\n");
  ASSERT_TRUE(preview->waitForCell(2, kNewName, L"three.md"));
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"a.txt", L"one.md", L""},
                                   {L"変更", L"b.txt", L"two.md", L""},
                                   {L"変更", L"c.txt", L"three.md", L""}}));
  ASSERT_TRUE(preview->waitUntilUpToDate());
  EXPECT_TRUE(preview->runEnabled());
  closeBoth(*preview);
}

TEST_F(WorkbenchNames, CtrlVTypedOnTheListPastesOntoTheSelectedRows) {
  const auto preview = open();
  ASSERT_TRUE(preview);
  preview->selectRows({1, 2});
  preview->putOnClipboard(L"two.md\r\nthree.md");
  ASSERT_TRUE(preview->typeOnList(VK_CONTROL, 'V'));
  ASSERT_TRUE(preview->waitForCell(2, kNewName, L"three.md"));
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"a.txt", L"a.md", L""},
                                   {L"変更", L"b.txt", L"two.md", L""},
                                   {L"変更", L"c.txt", L"three.md", L""}}));
  closeBoth(*preview);
}

TEST_F(WorkbenchNames, APasteOfMoreOrFewerLinesThanRowsSelectedSaysSoAndChangesNothing) {
  const auto preview = open();
  ASSERT_TRUE(preview);
  preview->selectRows({0, 1, 2});
  preview->paste(L"one.md\ntwo.md\n");
  EXPECT_EQ(preview->summary(), L"貼り付けた名前は 2 行、選んだファイルは 3 件です。");
  EXPECT_EQ(preview->rows(), kRuleRows);
  EXPECT_TRUE(preview->runEnabled());
  closeBoth(*preview);
}

// A typed name is part of the job 実行 runs: b.txt takes the name c.txt leaves for d.txt, which
// the ordered moves make first, and a.txt takes the rule's.
TEST_F(WorkbenchNames, ATypedShiftRunsThroughRunAsTheRowsShowIt) {
  const auto preview = open();
  ASSERT_TRUE(preview);
  HWND edit = preview->openNameEdit(rowOf(*preview, L"b.txt"), PreviewWindow::EditOpening::F2);
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(preview->endNameEdit(edit, L"c.txt", VK_RETURN));
  ASSERT_TRUE(preview->waitUntilUpToDate());
  edit = preview->openNameEdit(rowOf(*preview, L"c.txt"), PreviewWindow::EditOpening::F2);
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(preview->endNameEdit(edit, L"d.txt", VK_RETURN));
  ASSERT_TRUE(preview->waitUntilUpToDate());
  ASSERT_TRUE(preview->runEnabled()) << ::testing::PrintToString(preview->summary());
  ASSERT_TRUE(preview->leave(PreviewExit::RunButton));
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  EXPECT_NE(box->text.find(L"リネームが完了しました。"), std::wstring::npos) << ::testing::PrintToString(box->text);
  program.waitUntilIdle();
  EXPECT_EQ(root.names(L"photos"), (std::vector<std::wstring>{L"a.md", L"c.txt", L"d.txt"}));
  program.close(CloseWay::ExitButton);
  EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
}

// A name no file can have refuses the job as a list's row does, and 実行 waits; typed, it is on
// no line of any list, and its refusal names its file instead.
TEST_F(WorkbenchNames, ATypedNameNoFileCanHaveRefusesTheJobNamingItsFileAndNoLine) {
  const auto preview = open();
  ASSERT_TRUE(preview);
  const HWND edit = preview->openNameEdit(0, PreviewWindow::EditOpening::F2);
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(preview->endNameEdit(edit, L"a:b.md", VK_RETURN));
  ASSERT_TRUE(preview->waitUntilUpToDate());
  EXPECT_FALSE(preview->runEnabled());
  EXPECT_EQ(preview->summary(), L"1 件の問題があるため実行できません。 a.txt の新しい名前「a:b.md」はファイル名に使えません。");
  EXPECT_EQ(preview->rows().at(0), (PreviewRow{L"a.txt の新しい名前「a:b.md」はファイル名に使えません。", L"a.txt", L"a:b.md", L""}));
  closeBoth(*preview);
}

// A list read through the open dialog's file name box: its names are the rows', the search and
// the replacement emptied, so the file it does not name keeps its name; a Shift_JIS list is said.
TEST_F(WorkbenchNames, AListReadThroughTheDialogNamesItsRowsAndEmptiesTheRule) {
  const auto preview = open();
  ASSERT_TRUE(preview);
  // 元の名前,新しい名前 / a.txt,alpha.txt / b.txt,ベータ.txt, in Shift_JIS as a spreadsheet saves it.
  const std::wstring file = root.pathOf(L"names.csv");
  {
    std::ofstream out(std::filesystem::path(file), std::ios::binary);
    out << "\x8C\xB3\x82\xCC\x96\xBC\x91\x4F,\x90\x56\x82\xB5\x82\xA2\x96\xBC\x91\x4F\r\n"
           "a.txt,alpha.txt\r\nb.txt,\x83\x78\x81\x5B\x83\x5E.txt\r\n";
  }
  ASSERT_TRUE(preview->chooseFileThrough(kReadList, L"一覧を読み込む", file));
  ASSERT_TRUE(preview->waitForRowCount(2));
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"a.txt", L"alpha.txt", L""}, {L"変更", L"b.txt", L"ベータ.txt", L""}}));
  EXPECT_EQ(preview->fieldText(kRuleSearch), L"");
  EXPECT_EQ(preview->fieldText(kRuleReplacement), L"");
  EXPECT_EQ(preview->summary(),
            L"2 件のファイル名を変更します。 一覧の 2 件の名前を使います。 一覧を Shift_JIS (CP932) として読みました。");
  ASSERT_TRUE(preview->runEnabled());
  ASSERT_TRUE(preview->leave(PreviewExit::RunButton));
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  program.waitUntilIdle();
  EXPECT_EQ(root.names(L"photos"), (std::vector<std::wstring>{L"alpha.txt", L"c.txt", L"ベータ.txt"}));
  program.close(CloseWay::ExitButton);
  EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
}

// Whatever the rule had ticked, a list read leaves the files it does not name as they are: the
// conversions and 名前全体を置き換える go off with the search and the replacement.
TEST_F(WorkbenchNames, AListReadTurnsTheConversionsAndTheWholeNameOffSoTheFilesItDoesNotNameKeepTheirNames) {
  const auto preview = open();
  ASSERT_TRUE(preview);
  ASSERT_TRUE(preview->choose(kCase, 1));  // 大文字に
  ASSERT_TRUE(preview->tick(kNfc));
  ASSERT_TRUE(preview->tick(kWholeName));
  ASSERT_TRUE(preview->chooseFileThrough(kReadList, L"一覧を読み込む", listFile("\xEF\xBB\xBF" "a.txt,alpha.txt\r\n")));
  ASSERT_TRUE(preview->waitForRowCount(1));
  ASSERT_TRUE(preview->waitUntilUpToDate());
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"a.txt", L"alpha.txt", L""}}));
  EXPECT_EQ(preview->summary(), L"1 件のファイル名を変更します。 一覧の 1 件の名前を使います。");
  EXPECT_EQ(preview->fieldText(kCase), L"変えない");
  EXPECT_EQ(IsDlgButtonChecked(preview->handle(), kNfc), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(preview->handle(), kWholeName), BST_UNCHECKED);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(preview->handle(), kRuleSearch)));
  ASSERT_TRUE(preview->runEnabled());
  ASSERT_TRUE(preview->leave(PreviewExit::RunButton));
  ASSERT_TRUE(program.dismissMessageBox());
  program.waitUntilIdle();
  EXPECT_EQ(root.names(L"photos"), (std::vector<std::wstring>{L"alpha.txt", L"b.txt", L"c.txt"}));
  program.close(CloseWay::ExitButton);
  EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
}

// Every row of a list reaches the job, so two naming one file refuse it as orvalis-cli does, the
// earlier line first: rows with the same text, and rows whose names differ only as NFC composes
// them (the later line, decomposed, would otherwise come first).
TEST_F(WorkbenchNames, TwoListRowsNamingOneFileRefuseTheJobNamingTheirLinesInTheListsOrder) {
  const auto preview = open();
  ASSERT_TRUE(preview);
  ASSERT_TRUE(preview->chooseFileThrough(kReadList, L"一覧を読み込む",
                                         listFile("\xEF\xBB\xBF" "a.txt,alpha.txt\r\na.txt,again.txt\r\n")));
  EXPECT_TRUE(waitForSummaryHolding(*preview, L"一覧の 1 行目と 2 行目が同じファイル a.txt を指しています。"))
      << ::testing::PrintToString(preview->summary());
  EXPECT_FALSE(preview->runEnabled());

  root.addFile(L"photos\\\u00E9.txt");
  PostMessageW(preview->list(), WM_KEYDOWN, VK_F5, 1);
  // a.txt, é.txt composed, é.txt decomposed.
  ASSERT_TRUE(preview->chooseFileThrough(
      kReadList, L"一覧を読み込む",
      listFile("\xEF\xBB\xBF" "a.txt,alpha.txt\r\n\xC3\xA9.txt,x.txt\r\ne\xCC\x81.txt,y.txt\r\n")));
  EXPECT_TRUE(waitForSummaryHolding(*preview, L"一覧の 2 行目と 3 行目が同じファイル "))
      << ::testing::PrintToString(preview->summary());
  EXPECT_FALSE(preview->runEnabled());
  closeBoth(*preview);
  EXPECT_EQ(root.names(L"photos"), (std::vector<std::wstring>{L"a.txt", L"b.txt", L"c.txt", L"\u00E9.txt"}));
}

// A row may name a file in a subfolder, as orvalis-cli --from-list takes it, while
// サブディレクトリも検索する is off: the tree the workbench reads then holds that folder too.
TEST_F(WorkbenchNames, AListRowNamingAFileInASubfolderRenamesItWhileTheSubfoldersBoxIsOff) {
  root.addFolder(L"photos\\sub");
  root.addFile(L"photos\\sub\\s.txt");
  const auto preview = open();
  ASSERT_TRUE(preview);
  ASSERT_EQ(IsDlgButtonChecked(preview->handle(), kSubfolders), BST_UNCHECKED);
  ASSERT_TRUE(preview->chooseFileThrough(kReadList, L"一覧を読み込む",
                                         listFile("\xEF\xBB\xBF" "sub/s.txt,t.txt\r\na.txt,alpha.txt\r\n")));
  ASSERT_TRUE(waitForSummaryHolding(*preview, L"2 件のファイル名を変更します。"))
      << ::testing::PrintToString(preview->summary());
  ASSERT_EQ(preview->rowCount(), 2);
  const int row = rowOf(*preview, L"s.txt");
  EXPECT_EQ(preview->cell(row, kNewName), L"t.txt");
  EXPECT_EQ(preview->cell(row, kFolderColumn), L"sub");
  ASSERT_TRUE(preview->runEnabled());
  ASSERT_TRUE(preview->leave(PreviewExit::RunButton));
  ASSERT_TRUE(program.dismissMessageBox());
  program.waitUntilIdle();
  EXPECT_EQ(root.names(L"photos"), (std::vector<std::wstring>{L"alpha.txt", L"b.txt", L"c.txt", L"sub"}));
  EXPECT_EQ(root.names(L"photos\\sub"), (std::vector<std::wstring>{L"t.txt"}));
  program.close(CloseWay::ExitButton);
  EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
}

// A row naming no file refuses the job, told with its line, and 実行 waits.
TEST_F(WorkbenchNames, AListRowNamingNoFileIsToldWithItsLineAndRefusesTheJob) {
  const auto preview = open();
  ASSERT_TRUE(preview);
  const std::wstring file = root.pathOf(L"names.csv");
  {
    std::ofstream out(std::filesystem::path(file), std::ios::binary);
    out << "\xEF\xBB\xBF" "a.txt,alpha.txt\r\nzzz.txt,beta.txt\r\n";
  }
  ASSERT_TRUE(preview->chooseFileThrough(kReadList, L"一覧を読み込む", file));
  // The list is read once its dialog has gone, and planned after.
  const ULONGLONG deadline = GetTickCount64() + 20000;
  while (preview->summary().find(L"はありません。") == std::wstring::npos && GetTickCount64() < deadline) Sleep(20);
  ASSERT_TRUE(preview->waitUntilUpToDate());
  EXPECT_FALSE(preview->runEnabled());
  EXPECT_NE(preview->summary().find(L"一覧の 2 行目: zzz.txt はありません。"), std::wstring::npos)
      << ::testing::PrintToString(preview->summary());
  // Its row comes first, as a problem's does, and names the file as the list names it.
  EXPECT_EQ(preview->rows(), (Rows{{L"一覧の 2 行目: zzz.txt はありません。", L"zzz.txt", L"beta.txt", L""},
                                   {L"変更", L"a.txt", L"alpha.txt", L""}}));
  closeBoth(*preview);
  EXPECT_EQ(root.names(L"photos"), (std::vector<std::wstring>{L"a.txt", L"b.txt", L"c.txt"}));
}

TEST_F(WorkbenchNames, ExportingWritesTheRowsShownWithTheNamesTypedAsAListASpreadsheetOpens) {
  const auto preview = open();
  ASSERT_TRUE(preview);
  const HWND edit = preview->openNameEdit(1, PreviewWindow::EditOpening::F2);
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(preview->endNameEdit(edit, L"ベータ, 2.md", VK_RETURN));
  const std::wstring file = root.pathOf(L"names.csv");
  ASSERT_TRUE(preview->chooseFileThrough(kExportList, L"一覧を書き出す", file));
  // Written once the dialog has gone, on the program's own thread.
  const auto written = [&] {
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(file), error);
    return !error && size > 0;
  };
  for (int wait = 0; wait < 500 && !written(); ++wait) Sleep(20);
  EXPECT_FALSE(preview->boxOpenOverIt());
  std::ifstream in(std::filesystem::path(file), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // UTF-8 with its mark, CRLF, the header, a cell holding the separator quoted.
  EXPECT_EQ(bytes, "\xEF\xBB\xBF\xE5\x85\x83\xE3\x81\xAE\xE5\x90\x8D\xE5\x89\x8D,"
                   "\xE6\x96\xB0\xE3\x81\x97\xE3\x81\x84\xE5\x90\x8D\xE5\x89\x8D\r\n"
                   "a.txt,a.md\r\n"
                   "b.txt,\"\xE3\x83\x99\xE3\x83\xBC\xE3\x82\xBF, 2.md\"\r\n"
                   "c.txt,c.md\r\n");
  EXPECT_TRUE(PreviewWindow::isOpen(program.mainWindow()));
  closeBoth(*preview);
}

}  // namespace
}  // namespace orvalis::e2e
