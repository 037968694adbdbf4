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
constexpr int kExportList = 1127;
// Said while names typed are held: the rule alone would run other than the rows shown.
constexpr wchar_t kTypedNamesHeld[] = L"入力した名前は表示だけです。実行するには Delete で規則の名前に戻してください。";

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

  void closeBoth(const PreviewWindow& preview) {
    ASSERT_TRUE(preview.leave(PreviewExit::CloseButton));
    program.close(CloseWay::ExitButton);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  }
};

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
  EXPECT_EQ(preview->summary(), std::wstring(L"3 件のファイル名を変更します。 ") + kTypedNamesHeld);
  EXPECT_FALSE(preview->runEnabled());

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

  // Delete gives the row back to the rule, and 実行 can run it again.
  preview->selectRows({1});
  preview->pressListKey(VK_DELETE);
  ASSERT_TRUE(preview->waitForCell(1, kNewName, L"b.doc"));
  EXPECT_EQ(preview->summary(), L"4 件のファイル名を変更します。");
  EXPECT_TRUE(preview->runEnabled());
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
  EXPECT_FALSE(preview->runEnabled());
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
