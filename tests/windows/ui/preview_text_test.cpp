// What the preview writes in its cells and its summary, without a window: names with characters
// that would break a row spelled out, the status word of every kind of row, and the cells of
// a folder that cannot be listed, which no folder on a Wine volume can be made into.
#include "ui/preview_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "engine/rename_plan.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_text_services.h"
#include "support/temp_folder.h"
#include "tests/native/support/recording_notifier.h"

namespace orvalis::ui {
namespace {

struct VisibleCase {
  const char* edge;
  Text name;
  Text shown;
};

void PrintTo(const VisibleCase& c, std::ostream* out) { *out << c.edge; }

class PreviewVisibleText : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(PreviewVisibleText, SpellsOutWhatWouldBreakOrHideARow) {
  EXPECT_EQ(toWide(visibleText(GetParam().name)), toWide(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Names, PreviewVisibleText,
    ::testing::Values(
        VisibleCase{"plain", u"IMG_0001.jpg", u"IMG_0001.jpg"},
        // Kana, full-width letters, an accented letter and a pair of surrogates stay as they are.
        VisibleCase{"japanese", u"旅行ＡＢé😀.jpg", u"旅行ＡＢé😀.jpg"},
        VisibleCase{"tab", u"a\tb.txt", u"a\\tb.txt"},
        VisibleCase{"line feed", u"a\nb.txt", u"a\\nb.txt"},
        VisibleCase{"carriage return", u"a\rb.txt", u"a\\rb.txt"},
        VisibleCase{"other C0 control", u"a\x1F" u"b\x01.txt", u"a\\x1Fb\\x01.txt"},
        VisibleCase{"NUL", Text(u"a\0b", 3), u"a\\x00b"},
        VisibleCase{"DEL and C1 controls", u"a\x7F\x85\x9F", u"a\\x7F\\x85\\x9F"},
        // The first character past the C1 range is an ordinary one.
        VisibleCase{"no-break space", u"a\xA0" u"b", u"a\xA0" u"b"},
        VisibleCase{"line and paragraph separators", u"a\u2028b\u2029", u"a\\u2028b\\u2029"},
        // A right-to-left override would show "gpj.exe" as "exe.jpg".
        VisibleCase{"direction override", u"photo\u202Egpj.exe", u"photo\\u202Egpj.exe"},
        VisibleCase{"direction isolates", u"\u2066a\u2069", u"\\u2066a\\u2069"},
        // A folder path keeps its separators; a name never holds one.
        VisibleCase{"path", u"C:\\photos\\new", u"C:\\photos\\new"},
        VisibleCase{"empty", u"", u""}),
    [](const ::testing::TestParamInfo<VisibleCase>& info) {
      std::string name = info.param.edge;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(PreviewStatus, EveryKindOfRowHasItsWord) {
  EXPECT_EQ(toWide(statusText(PlanRowKind::Rename)), L"変更");
  EXPECT_EQ(toWide(statusText(PlanRowKind::NameTaken)), L"スキップ");
  EXPECT_EQ(toWide(statusText(PlanRowKind::RefusedTaken)), L"存在する名前");
  EXPECT_EQ(toWide(statusText(PlanRowKind::RefusedSame)), L"同じ名前");
  EXPECT_EQ(toWide(statusText(PlanRowKind::RefusedUnlistable)), L"一覧できない");
  EXPECT_EQ(toWide(statusText(PlanRowKind::Unrepresentable)), L"スキップ");
  EXPECT_EQ(toWide(statusText(PlanRowKind::UnusableName)), L"扱えない名前");
  EXPECT_EQ(toWide(statusText(PlanRowKind::LeftOut)), L"対象外");
}

// A row of a list file is told by its line; a name typed, pasted or the rule's beside them is on
// no line (0), and is told by its file, never by a line the list does not have.
TEST(PreviewListRefusal, NamesTheLineOfARowOfAListFileAndTheFileOfANameGivenByHand) {
  const struct {
    RowRefusal refusal;
    const wchar_t* told;
  } cases[] = {
      {{RowProblem::BadNewName, 3, u"a.txt", u"a:b.md"}, L"一覧の 3 行目の新しい名前「a:b.md」はファイル名に使えません。"},
      {{RowProblem::BadNewName, 0, u"sub\\a.txt", u"a:b.md"}, L"sub\\a.txt の新しい名前「a:b.md」はファイル名に使えません。"},
      {{RowProblem::NotFound, 2, u"zzz.txt", u"beta.txt"}, L"一覧の 2 行目: zzz.txt はありません。"},
      {{RowProblem::NotFound, 0, u"zzz.txt", u"beta.txt"}, L"zzz.txt はありません。"},
      {{RowProblem::ListedTwice, 4, u"a.txt", u"x.txt", 2}, L"一覧の 2 行目と 4 行目が同じファイル a.txt を指しています。"},
      {{RowProblem::ListedTwice, 4, u"a.txt", u"x.txt", 0}, L"同じファイル a.txt に新しい名前が二つあります。"},
  };
  for (const auto& c : cases) EXPECT_EQ(toWide(listRowRefusalMessage(c.refusal)), c.told);
}

// The 日付 column: the date a row's new name shows, with where it came from, for each source; a
// file left alone for want of one; nothing for a rule without dates.
TEST(PreviewDateCell, ShowsTheDateAndWhereItCameFromOrThatThereIsNone) {
  const DateTime taken{2024, 5, 3, 14, 30, 15, 250};
  const auto rowWith = [](PlanRowKind kind, std::optional<FileDate> date) {
    PlanRow row{kind, 0, u"IMG_0001.JPG", u"x.JPG"};
    row.date = date;
    return row;
  };
  const std::pair<PlanRow, std::wstring> cases[] = {
      {rowWith(PlanRowKind::Rename, FileDate{taken, DateFrom::Exif}), L"2024/05/03 14:30:15 (Exif)"},
      {rowWith(PlanRowKind::Rename, FileDate{{2023, 12, 31, 21, 0, 1, 0}, DateFrom::Video}), L"2023/12/31 21:00:01 (動画)"},
      {rowWith(PlanRowKind::Rename, FileDate{{2024, 1, 5, 9, 0, 0, 0}, DateFrom::Modified}), L"2024/01/05 09:00:00 (更新日時)"},
      {rowWith(PlanRowKind::RefusedSame, FileDate{taken, DateFrom::Created}), L"2024/05/03 14:30:15 (作成日時)"},
      {rowWith(PlanRowKind::NoDate, std::nullopt), L"撮影日時なし"},
      {rowWith(PlanRowKind::Rename, std::nullopt), L""},
  };
  for (const auto& [row, shown] : cases) EXPECT_EQ(toWide(dateCell(row)), shown);
  EXPECT_EQ(toWide(statusText(PlanRowKind::NoDate)), L"撮影日時なし");
}

// The Win32 volume as it is, but with one folder that cannot be listed.
class OneFolderLocked final : public FileSystem {
 public:
  explicit OneFolderLocked(Text locked) : locked_(std::move(locked)) {}
  std::unique_ptr<FolderListing> openListing(const Text& folder) override {
    return folder == locked_ ? nullptr : volume_.openListing(folder);
  }
  bool exists(const Text& path) override { return volume_.exists(path); }
  bool isDirectory(const Text& path) override { return volume_.isDirectory(path); }
  MoveResult move(const Text& source, const Text& target) override { return volume_.move(source, target); }
  const VolumeNames& names() const override { return volume_.names(); }

 private:
  Win32FileSystem volume_;
  Text locked_;
};

using Rows = std::vector<std::vector<std::wstring>>;

Rows cellsOf(const RenamePlan& plan, const std::wstring& root) {
  Rows rows;
  for (const PlanRow& row : plan.rows()) {
    std::vector<std::wstring> cells;
    for (const PreviewColumn column :
         {PreviewColumn::Status, PreviewColumn::Name, PreviewColumn::NewName, PreviewColumn::Folder}) {
      cells.push_back(toWide(previewCell(plan, row, column, fromWide(root))));
    }
    rows.push_back(cells);
  }
  return rows;
}

TEST(PreviewCells, ARefusedPlanShowsEveryReasonFirstWithTheUnlistableFolderAndNoNames) {
  testing::TempFolder temp;
  const std::wstring top = temp.path();
  for (const wchar_t* folder : {L"s", L"s\\locked"}) ASSERT_TRUE(testing::makeFolder(temp.at(folder)));
  for (const wchar_t* file : {L"aXa.txt", L"bXa.txt", L"s\\a1.txt", L"s\\b1.txt"}) {
    ASSERT_TRUE(testing::writeFile(temp.at(file), ""));
  }
  OneFolderLocked fs(fromWide(temp.at(L"s\\locked")));
  testing::RecordingNotifier notifier;
  RenamePlan plan;
  ASSERT_EQ(planRename(fs, notifier,
                       {.folder = fromWide(top), .searchText = u"a", .replacementText = u"b", .subfoldersOn = true},
                       plan),
            PlanOutcome::Refused);

  // The walk's order between the folder's own files and its subfolder is the listing's, so the
  // problem rows are compared as a set; each is one of these four.
  Rows problems = cellsOf(plan, top);
  problems.resize(plan.problemCount());
  std::sort(problems.begin(), problems.end());
  Rows expected{
      {L"一覧できない", L"", L"", L"s\\locked"},
      {L"同じ名前", L"a1.txt", L"b1.txt", L"s"},
      {L"同じ名前", L"b1.txt", L"b1.txt", L"s"},
      // aXa.txt's new name bXa.txt still holds "a" and is taken; the folder opened is shown empty.
      {L"存在する名前", L"aXa.txt", L"bXa.txt", L""},
  };
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(problems, expected);
  EXPECT_EQ(toWide(previewSummary(plan, PlanOutcome::Refused, u"").text), L"4 件の問題があるため実行できません。");
}

TEST(PreviewCells, APlanThatRunsShowsItsRenamesAndSkipsAndCountsTheRenames) {
  testing::TempFolder temp;
  // IMG_1 becomes trip_1; IMG_2's new name is taken by a folder, so it is left alone.
  for (const wchar_t* file : {L"IMG_1.jpg", L"IMG_2.jpg", L"notes.txt"}) {
    ASSERT_TRUE(testing::writeFile(temp.at(file), ""));
  }
  ASSERT_TRUE(testing::makeFolder(temp.at(L"trip_2.jpg")));
  Win32FileSystem fs;
  testing::RecordingNotifier notifier;
  RenamePlan plan;
  ASSERT_EQ(planRename(fs, notifier, {.folder = fromWide(temp.path()), .searchText = u"IMG_", .replacementText = u"trip_"},
                       plan),
            PlanOutcome::Planned);
  Rows rows = cellsOf(plan, temp.path());
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (Rows{{L"スキップ", L"IMG_2.jpg", L"trip_2.jpg", L""},
                        {L"変更", L"IMG_1.jpg", L"trip_1.jpg", L""}}));
  EXPECT_EQ(toWide(previewSummary(plan, PlanOutcome::Planned, u"").text),
            L"1 件のファイル名を変更します。 1 件は名前が使われているためスキップします。");
  EXPECT_TRUE(notifier.shown.empty());
}

struct RelativeCase {
  const char* edge;
  Text root, folder, shown;
};

void PrintTo(const RelativeCase& c, std::ostream* out) { *out << c.edge; }

class PreviewFolderColumn : public ::testing::TestWithParam<RelativeCase> {};

TEST_P(PreviewFolderColumn, ShowsTheFolderBelowTheOneOpened) {
  EXPECT_EQ(toWide(Text(relativeFolder(GetParam().root, GetParam().folder))), toWide(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PreviewFolderColumn,
    ::testing::Values(RelativeCase{"the_folder_itself", u"C:\\photos", u"C:\\photos", u""},
                      RelativeCase{"a_subfolder", u"C:\\photos", u"C:\\photos\\2024", u"2024"},
                      RelativeCase{"two_levels_down", u"C:\\photos", u"C:\\photos\\2024\\kyoto", u"2024\\kyoto"},
                      // A drive's root ends in its separator already.
                      RelativeCase{"below_a_drives_root", u"C:\\", u"C:\\photos", u"photos"},
                      RelativeCase{"a_drives_root_itself", u"C:\\", u"C:\\", u""},
                      // A sibling whose name starts with the folder's is not below it.
                      RelativeCase{"a_sibling_with_a_longer_name", u"C:\\photos", u"C:\\photos2", u"C:\\photos2"}),
    [](const ::testing::TestParamInfo<RelativeCase>& info) { return std::string(info.param.edge); });

TEST(PreviewRule, AsksForASearchOrAConversionOnlyWhenThereIsNeitherNorAReplacement) {
  EXPECT_TRUE(ruleAsksNothing({}));
  // An empty search with a replacement puts it in front of each name.
  EXPECT_FALSE(ruleAsksNothing({.replacementText = u"x_"}));
  EXPECT_FALSE(ruleAsksNothing({.searchText = u"a"}));
  RenameRequest converting;
  converting.conversions.nfc = true;
  EXPECT_FALSE(ruleAsksNothing(converting));
  // Numbering, the letters' case or a regular expression alone write nothing.
  RenameRequest numbering;
  numbering.numbering.on = true;
  numbering.regexOn = numbering.ignoreCaseOn = true;
  EXPECT_TRUE(ruleAsksNothing(numbering));
}

TEST(PreviewCells, TheFilesOfASwapShowAsSwappedAndTheSummarySaysTheyWaitForANameAndGoThroughATemporaryOne) {
  testing::TempFolder temp;
  // a_b and b_a swap their names; x_1 becomes 1_x on its own.
  for (const wchar_t* file : {L"a_b.txt", L"b_a.txt", L"x_1.txt"}) ASSERT_TRUE(testing::writeFile(temp.at(file), ""));
  Win32FileSystem fs;
  const std::unique_ptr<TextServices> services = makePlatformTextServices();
  testing::RecordingNotifier notifier;
  RenamePlan plan;
  RenameRequest request{.folder = fromWide(temp.path()), .searchText = u"^(\\w)_(\\w)\\.", .replacementText = u"$2_$1."};
  request.regexOn = true;
  RunControl control;
  control.textServices = services.get();
  ASSERT_EQ(planRename(fs, notifier, request, plan, control), PlanOutcome::Planned);
  Rows rows = cellsOf(plan, temp.path());
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (Rows{{L"入れ替え", L"a_b.txt", L"b_a.txt", L""},
                        {L"入れ替え", L"b_a.txt", L"a_b.txt", L""},
                        {L"変更", L"x_1.txt", L"1_x.txt", L""}}));
  EXPECT_EQ(toWide(previewSummary(plan, PlanOutcome::Planned, u"").text),
            L"3 件のファイル名を変更します。 2 件は、ほかのファイルが空ける名前を使うため順番を入れ替えて実行します。"
            L"（一時的な名前を 1 回使います）");
}

}  // namespace
}  // namespace orvalis::ui
