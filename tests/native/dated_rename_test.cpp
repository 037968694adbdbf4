// Dates in new names: the rule's tokens, and whole runs and plans on an in-memory volume whose
// files hold photos and videos built by the tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "case_name.h"
#include "engine/name_list/name_list.h"
#include "engine/photo_date/file_dates.h"
#include "engine/rename_plan.h"
#include "engine/rename_rule.h"
#include "engine/rename_run.h"
#include "engine/snapshot_file_system.h"
#include "photo_files.h"
#include "support/fake_file_system.h"
#include "support/recording_notifier.h"
#include "support/shown_messages.h"
#include "support/test_text_services.h"

namespace orvalis {
namespace {

using namespace testing;
using Names = std::vector<Text>;

// 2024-01-01 00:00:00 UTC: 09:00 in the tests' zone, nine hours ahead.
constexpr UtcTime kModified{1704067200, 0};

// An Exif fraction holds the digits after the decimal point, so a subSecond of "25" is a quarter
// of a second and comes back as 250 milliseconds, not 25. Left empty, the photo's moment is whole
// seconds.
test::Bytes photo(std::string_view taken, std::string_view subSecond = "") {
  return test::jpeg({test::exifSegment(test::exifBlock(false, taken, subSecond))});
}

// One row holds both kinds of ending: a row whose rule is refused gives the message in expected,
// and the other rows give the new name, so the test asks the rule which of the two to compare.
struct TokenCase {
  const char* name;
  TextView replacement;
  bool regex;
  TextView expected;  // the new name of "IMG_0001.JPG", or the refusal
};

// GoogleTest finds this overload by argument type and prints the row's name on a failure, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const TokenCase& row, std::ostream* out) { *out << row.name; }

class DatedRule : public ::testing::TestWithParam<TokenCase> {};

// Runs the rule on one photo without a rename run around it. The modified and created times are
// both kModified, so {modified:HHmm}-{created:yy} gives 0900-24, the hour being nine ahead of
// midnight UTC.
TEST_P(DatedRule, GivesTheNewNameOrTheRefusal) {
  const TokenCase& row = GetParam();
  FakeFileSystem volume;
  volume.addFolder(u"C:\\p");
  volume.addFile(u"C:\\p\\IMG_0001.JPG");
  volume.setContents(u"C:\\p\\IMG_0001.JPG", photo("2024:05:03 14:30:15", "25"), kModified, kModified);
  // The two searches cover different stretches of the name. The plain "IMG_" leaves 0001 standing
  // behind the replacement, while the expression takes the digits as well, so they come back only
  // where the replacement names the group: {taken:yyyyMMdd}-$1 gives 20240503-0001.JPG.
  RenameRequest request{.searchText = row.regex ? u"IMG_(?<num>\\d+)" : u"IMG_", .replacementText = Text(row.replacement)};
  request.regexOn = row.regex;
  request.datesOn = true;
  const RenameRule rule(request, &testTextServices(), {}, test::tokyoTime);
  // A bad token is known as soon as the rule is built, before there is any file to date. A refused
  // row ends here, as there is no new name to compare.
  if (rule.problem() != RuleProblem::None) {
    EXPECT_EQ(rule.problemMessage(), row.expected);
    return;
  }
  // A named variable declared before dates, so the path outlives the FileDates made from it.
  const Text path = u"C:\\p\\IMG_0001.JPG";
  FileDates dates(volume, path, rule.localTimeOf(), false);
  Text newName;
  ASSERT_EQ(rule.apply(u"IMG_0001.JPG", 0, dates, newName), RuleMatch::Found);
  EXPECT_EQ(newName, row.expected);
}

// The rows fall into three groups: tokens and their formats, tokens beside the syntax of a regular
// expression's replacement, and braces that are text or a refusal. The same $+{num} is a group
// with the expression on and an unknown token {num} with it off. In the row for {dup}, U+E000 is
// the mark that apply leaves in the name for one file; the suffixes a run ends with are tested by
// DuplicatedRun below.
INSTANTIATE_TEST_SUITE_P(
    Tokens, DatedRule,
    ::testing::Values(
        TokenCase{"taken_in_the_default_format", u"{taken}_", false, u"20240503_143015_0001.JPG"},
        TokenCase{"taken_in_a_format_of_its_own", u"{taken:yyyy-MM-dd HH.mm.ss.fff} ", false,
                  u"2024-05-03 14.30.15.250 0001.JPG"},
        TokenCase{"modified_and_created_in_local_time", u"{modified:HHmm}-{created:yy}_", false, u"0900-24_0001.JPG"},
        TokenCase{"with_a_regular_expressions_group", u"{taken:yyyyMMdd}-$1", true, u"20240503-0001.JPG"},
        // A regular expression's replacement is Boost's format: its braces are its own.
        TokenCase{"with_a_named_group", u"$+{num}_{taken}", true, u"0001_20240503_143015.JPG"},
        TokenCase{"with_a_group_in_braces", u"${1}_{taken:yyyy}", true, u"0001_2024.JPG"},
        TokenCase{"with_the_whole_match_in_braces", u"${MATCH}-{taken:yyyy}", true, u"IMG_0001-2024.JPG"},
        TokenCase{"a_dollar_written_as_two_before_a_token", u"$${taken:yyyy}", true, u"$2024.JPG"},
        TokenCase{"an_escaped_brace_starts_no_token", u"\\{taken}$1", true, u"{taken}0001.JPG"},
        TokenCase{"dup_beside_a_named_group", u"$+{num}{dup}", true, u"0001\uE000.JPG"},
        TokenCase{"an_unknown_token_beside_a_group_refuses", u"$1{foo}", true, u"日付の書式が正しくありません: {foo}"},
        TokenCase{"a_named_group_without_a_regular_expression_is_text_and_refuses", u"$+{num}_{taken}", false,
                  u"日付の書式が正しくありません: {num}"},
        TokenCase{"a_brace_of_other_text_is_itself", u"{1} {taken:yyyy} {", false, u"{1} 2024 {0001.JPG"},
        TokenCase{"n_without_numbering_is_text", u"{n}{taken:yyyy}", false, u"{n}20240001.JPG"},
        TokenCase{"a_bad_format_refuses", u"{taken:MMM}", false, u"日付の書式が正しくありません: {taken:MMM}"},
        TokenCase{"an_unknown_token_refuses", u"{takne}", false, u"日付の書式が正しくありません: {takne}"},
        TokenCase{"the_first_bad_token_is_named", u"{taken}{modified:yyy}{x}", false,
                  u"日付の書式が正しくありません: {modified:yyy}"}),
    testing_support::CaseName{});

// The file's own name holds the text {taken}, which group 1 captures. If tokens were looked for
// after the groups had been filled in, that text would turn into a date too; the expected
// {taken}-2024.jpg shows that just the typed {taken:yyyy} was replaced.
TEST(DatedRule, TakesOnlyTheTokensTypedNeverOneAGroupBringsIn) {
  FakeFileSystem volume;
  volume.addFolder(u"C:\\p");
  volume.addFile(u"C:\\p\\a{taken}.jpg");
  volume.setContents(u"C:\\p\\a{taken}.jpg", photo("2024:05:03 14:30:15"));
  RenameRequest request{.searchText = u"a(.*)\\.jpg", .replacementText = u"$1-{taken:yyyy}.jpg"};
  request.regexOn = true;
  request.datesOn = true;
  const RenameRule rule(request, &testTextServices(), {}, test::tokyoTime);
  const Text path = u"C:\\p\\a{taken}.jpg";
  FileDates dates(volume, path, rule.localTimeOf(), false);
  Text newName;
  ASSERT_EQ(rule.apply(u"a{taken}.jpg", 0, dates, newName), RuleMatch::Found);
  EXPECT_EQ(newName, u"{taken}-2024.jpg");
}

// datesOn stays off, so the format MMM, which refuses the rule in the table above, is no problem
// here and the braces reach the new name as typed. This form of apply takes no FileDates, since
// there is no token to fill.
TEST(DatedRule, WithoutDatesATokenIsText) {
  RenameRequest request{.searchText = u"IMG_", .replacementText = u"{taken:MMM}_"};
  request.ignoreCaseOn = true;
  const RenameRule rule(request, &testTextServices());
  ASSERT_EQ(rule.problem(), RuleProblem::None);
  Text newName;
  ASSERT_EQ(rule.apply(u"IMG_1.jpg", 0, newName), RuleMatch::Found);
  EXPECT_EQ(newName, u"{taken:MMM}_1.jpg");
}

// A folder with the cases a dated run must tell apart: two photos 45 seconds apart, a text file
// with no date inside, and a video. They share one modified time, so a name made from it is easily
// told from one made from the moment taken.
class DatedRun : public ::testing::Test {
 protected:
  DatedRun() {
    volume.addFolder(u"C:\\p");
    add(u"IMG_0001.JPG", photo("2024:05:03 14:30:15"));
    add(u"IMG_0002.JPG", photo("2024:05:03 14:31:00"));
    add(u"notes.txt", {'n', 'o', 't', 'e'});
    // A movie header counts seconds from the start of 1904 in UTC. Less the 2082844800 seconds up
    // to 1970, this is 1714714215, or 05:30:15 on 2024-05-03, which is 14:30:15 in the tests'
    // zone: the same second as IMG_0001.JPG.
    add(u"clip.mp4", test::mp4(3797559015, 0));
    control.textServices = &testTextServices();
    control.localTimeOf = test::tokyoTime;
  }
  // Gives the file the same modified and created time. The volume lists names in the order they
  // were added, and the expected lists in the tests below rely on it.
  void add(const Text& name, test::Bytes bytes) {
    volume.addFile(u"C:\\p\\" + name);
    volume.setContents(u"C:\\p\\" + name, std::move(bytes), kModified, kModified);
  }
  // With wholeNameOn and an empty search text the whole stem is replaced and the extension kept,
  // so IMG_0001.JPG becomes 20240503_143015.JPG. The fallback decides what happens to notes.txt:
  // left alone, or named by its modified time.
  RenameRequest request(bool fallback = false) {
    RenameRequest asked{.folder = u"C:\\p", .searchText = u"", .replacementText = u"{taken}"};
    asked.wholeNameOn = true;
    asked.datesOn = true;
    asked.dateFallbackModified = fallback;
    return asked;
  }

  FakeFileSystem volume;
  RecordingNotifier notifier;
  RunControl control;
};

// One file without a date does not stop the others, but it turns the outcome into
// CompletedWithFailures. The first photo and the video get the same stem, 20240503_143015, and do
// not clash because their extensions differ.
TEST_F(DatedRun, RenamesByTheMomentTakenAndLeavesAFileWithoutOneNamingIt) {
  EXPECT_EQ(runRename(volume, notifier, request(), control), RunOutcome::CompletedWithFailures);
  EXPECT_EQ(volume.names(u"C:\\p"),
            (Names{u"20240503_143015.JPG", u"20240503_143100.JPG", u"notes.txt", u"20240503_143015.mp4"}))
      << volume;
  EXPECT_EQ(notifier.shown,
            (Messages{u"warning: 撮影日時が読めないため、次のファイルはそのままにしました。\nC:\\p\\notes.txt",
                      completed(3)}));
}

// With the fallback the same warning about an unreadable date no longer counts as a failure: the
// outcome is Completed and four files are renamed. Midnight UTC becomes 09:00 local time, hence
// 20240101_090000.txt.
TEST_F(DatedRun, UsesTheModifiedTimeWhereAskedAndSaysForWhichFiles) {
  EXPECT_EQ(runRename(volume, notifier, request(true), control), RunOutcome::Completed);
  EXPECT_EQ(volume.names(u"C:\\p"),
            (Names{u"20240503_143015.JPG", u"20240503_143100.JPG", u"20240101_090000.txt", u"20240503_143015.mp4"}))
      << volume;
  EXPECT_EQ(notifier.shown,
            (Messages{u"warning: 撮影日時が読めないため、次のファイルには更新日時を使いました。\nC:\\p\\notes.txt",
                      completed(4)}));
}

// The plan keeps a row for the file it leaves alone. Its kind is NoDate and its new path is empty,
// so code that reads newPath must look at the kind first.
TEST_F(DatedRun, PlansAFileWithoutADateAsLeftAloneWithoutANewName) {
  RenamePlan plan;
  ASSERT_EQ(planRename(volume, notifier, request(), plan, control), PlanOutcome::Planned);
  using Row = std::tuple<Text, Text, PlanRowKind>;
  std::vector<Row> rows;
  for (const PlanRow& row : plan.rows()) rows.emplace_back(plan.path(row), plan.newPath(row), row.kind);
  // The renames come in the order the moves are made, which this test leaves to the planner.
  std::sort(rows.begin(), rows.end());
  // Sorting compares code units, so the capitals of IMG come before clip and notes.
  EXPECT_EQ(rows, (std::vector<Row>{{u"C:\\p\\IMG_0001.JPG", u"C:\\p\\20240503_143015.JPG", PlanRowKind::Rename},
                                    {u"C:\\p\\IMG_0002.JPG", u"C:\\p\\20240503_143100.JPG", PlanRowKind::Rename},
                                    {u"C:\\p\\clip.mp4", u"C:\\p\\20240503_143015.mp4", PlanRowKind::Rename},
                                    {u"C:\\p\\notes.txt", u"", PlanRowKind::NoDate}}));
}

// The workbench's 日付 column: the date of the first token, with where it came from.
TEST_F(DatedRun, PlansEachRowWithTheDateOfItsFirstTokenAndWhereThatCameFrom) {
  RenamePlan plan;
  ASSERT_EQ(planRename(volume, notifier, request(true), plan, control), PlanOutcome::Planned);
  using Row = std::tuple<Text, std::optional<FileDate>>;
  std::vector<Row> rows;
  for (const PlanRow& row : plan.rows()) rows.emplace_back(row.name, row.date);
  // The names in one folder differ, so comparing them settles the order and FileDate needs no
  // ordering of its own.
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return std::get<0>(a) < std::get<0>(b); });
  EXPECT_EQ(rows, (std::vector<Row>{{u"IMG_0001.JPG", FileDate{{2024, 5, 3, 14, 30, 15, 0}, DateFrom::Exif}},
                                    {u"IMG_0002.JPG", FileDate{{2024, 5, 3, 14, 31, 0, 0}, DateFrom::Exif}},
                                    {u"clip.mp4", FileDate{{2024, 5, 3, 14, 30, 15, 0}, DateFrom::Video}},
                                    {u"notes.txt", FileDate{{2024, 1, 1, 9, 0, 0, 0}, DateFrom::Modified}}}));

  // The order of the tokens decides which date a row shows. Here {modified:HH} stands first, so
  // the row carries the modified time although {taken} also went into the name.
  RenameRequest modifiedFirst = request();
  modifiedFirst.replacementText = u"{modified:HH}-{taken}";
  modifiedFirst.extensionFilter = u"jpg";
  // The plan filled above is handed in again. The two rows expected next show that planning
  // replaces the earlier four and does not add to them.
  ASSERT_EQ(planRename(volume, notifier, modifiedFirst, plan, control), PlanOutcome::Planned);
  ASSERT_EQ(plan.rows().size(), 2u);
  EXPECT_EQ(plan.rows()[0].date, (FileDate{{2024, 1, 1, 9, 0, 0, 0}, DateFrom::Modified}));
}

// A name typed over the rule's makes the job a list's, which reads no dates: its rows of the
// rule's new names show the rule's dates, a name typed none.
TEST_F(DatedRun, AListMadeFromTheRulesPlanShowsTheDatesTheRuleRead) {
  // Two plans of the same folder: one from the dated rule, one from a list that repeats the rule's
  // name for clip.mp4 and gives IMG_0001.JPG a name of its own.
  RenamePlan byRule, byList;
  ASSERT_EQ(planRename(volume, notifier, request(), byRule, control), PlanOutcome::Planned);
  auto names = std::make_shared<NamesFromList>();
  names->rows.add(1, u"IMG_0001.JPG", u"typed.JPG");
  names->rows.add(2, u"clip.mp4", u"20240503_143015.mp4");
  RenameRequest listed{.folder = u"C:\\p"};
  listed.namesFromList = names;
  ASSERT_EQ(planRename(volume, notifier, listed, byList, control), PlanOutcome::Planned);
  // Both plans must be complete before this call, as it matches their rows. The name for clip.mp4
  // is the one the rule gave, so its date comes over; typed.JPG is not 20240503_143015.JPG, so
  // that row stays without one.
  byList.takeDatesFrom(byRule);
  // A list makes rows for the files it names, so the other two files in the folder are absent
  // here.
  ASSERT_EQ(byList.rows().size(), 2u);
  for (const PlanRow& row : byList.rows()) {
    if (row.name == u"clip.mp4") {
      EXPECT_EQ(row.date, (FileDate{{2024, 5, 3, 14, 30, 15, 0}, DateFrom::Video}));
    } else {
      EXPECT_EQ(row.date, std::nullopt);
    }
  }
}

// The workbench plans from a snapshot of the folder: its rows read the same dates as a run's.
TEST_F(DatedRun, PlansTheSameDatedNamesThroughASnapshotAsThroughTheVolume) {
  // Planning moves nothing, so both rounds see the same folder and differ in the row for notes.txt
  // alone.
  for (const bool fallback : {false, true}) {
    SnapshotFileSystem snapshot(volume, &testTextServices());
    ASSERT_TRUE(snapshot.take(u"C:\\p", false));
    RenamePlan onVolume, onSnapshot;
    // Each plan reports to a notifier of its own, so the two sets of messages can be compared at
    // the end of the round.
    RecordingNotifier fromVolume, fromSnapshot;
    ASSERT_EQ(planRename(volume, fromVolume, request(fallback), onVolume, control), PlanOutcome::Planned);
    ASSERT_EQ(planRename(snapshot, fromSnapshot, request(fallback), onSnapshot, control), PlanOutcome::Planned);
    using Row = std::tuple<Text, Text, PlanRowKind>;
    std::vector<Row> rows;
    for (const PlanRow& row : onSnapshot.rows()) rows.emplace_back(onSnapshot.path(row), onSnapshot.newPath(row), row.kind);
    std::sort(rows.begin(), rows.end());
    const Row notes = fallback ? Row{u"C:\\p\\notes.txt", u"C:\\p\\20240101_090000.txt", PlanRowKind::Rename}
                               : Row{u"C:\\p\\notes.txt", u"", PlanRowKind::NoDate};
    EXPECT_EQ(rows, (std::vector<Row>{{u"C:\\p\\IMG_0001.JPG", u"C:\\p\\20240503_143015.JPG", PlanRowKind::Rename},
                                      {u"C:\\p\\IMG_0002.JPG", u"C:\\p\\20240503_143100.JPG", PlanRowKind::Rename},
                                      {u"C:\\p\\clip.mp4", u"C:\\p\\20240503_143015.mp4", PlanRowKind::Rename},
                                      notes}))
        << "fallback " << fallback;
    // A difference in size is reported here without ending the test, so the loop below is bounded
    // by both sizes to stay inside the shorter plan. It compares unsorted rows by index, which
    // makes the order of the rows part of what must agree.
    EXPECT_EQ(onSnapshot.rows().size(), onVolume.rows().size());
    for (std::size_t i = 0; i < onVolume.rows().size() && i < onSnapshot.rows().size(); ++i) {
      EXPECT_EQ(onSnapshot.path(onSnapshot.rows()[i]), onVolume.path(onVolume.rows()[i]));
      EXPECT_EQ(onSnapshot.newPath(onSnapshot.rows()[i]), onVolume.newPath(onVolume.rows()[i]));
    }
    EXPECT_EQ(fromSnapshot.shown, fromVolume.shown);
  }
}

// The zero at the end is the point of the test: the format is judged when the rule is made, so a
// typing mistake costs no reading of files.
TEST_F(DatedRun, RefusesABadFormatBeforeAnyFileIsOpened) {
  RenameRequest asked = request();
  asked.replacementText = u"{taken:yyyy-MMM}";
  EXPECT_EQ(runRename(volume, notifier, asked, control), RunOutcome::Refused);
  EXPECT_EQ(notifier.shown, (Messages{u"warning: 日付の書式が正しくありません: {taken:yyyy-MMM}"}));
  EXPECT_EQ(volume.filesOpened(), 0u);
}

// The first colon ends the token's name and the second belongs to the format, which is valid in
// itself. What is refused is the colon it would write into the name, hence a different message
// from the one for a bad format.
TEST_F(DatedRun, RefusesAFormatThatWritesACharacterNamesCannotHold) {
  RenameRequest asked = request();
  asked.replacementText = u"{taken:HH:mm}";
  EXPECT_EQ(runRename(volume, notifier, asked, control), RunOutcome::Refused);
  EXPECT_EQ(notifier.shown, (Messages{u"warning: ファイル名に使えない文字が含まれます。"}));
  EXPECT_EQ(volume.filesOpened(), 0u);
}

// Reading a date means opening the file, so the search is tried on the name first. Without
// wholeNameOn just "IMG_" is replaced: 143015_ followed by the 0001.JPG that was left.
TEST_F(DatedRun, OpensNoFileTheSearchDoesNotFind) {
  RenameRequest asked{.folder = u"C:\\p", .searchText = u"IMG_", .replacementText = u"{taken:HHmmss}_"};
  asked.datesOn = true;
  EXPECT_EQ(runRename(volume, notifier, asked, control), RunOutcome::Completed);
  EXPECT_EQ(volume.names(u"C:\\p"), (Names{u"143015_0001.JPG", u"143100_0002.JPG", u"notes.txt", u"clip.mp4"}))
      << volume;
  // Two photos, once for the check and once for the rename.
  EXPECT_EQ(volume.filesOpened(), 4u);
  EXPECT_EQ(notifier.shown, Messages{completed(2)});
}

// The base constructor has already filled the folder, so its dated files are removed first. That
// leaves notes.txt at the head of the listing, followed by the photos in the order 10, 2, 1.
class DuplicatedRun : public DatedRun {
 protected:
  DuplicatedRun() {
    volume.remove(u"C:\\p\\IMG_0001.JPG");
    volume.remove(u"C:\\p\\IMG_0002.JPG");
    volume.remove(u"C:\\p\\clip.mp4");
    // Three photos of one second, listed out of natural order.
    add(u"IMG_10.JPG", photo("2024:05:03 14:30:15"));
    // Half a second later than the other two, which the default format does not write, so the name
    // is still shared. It also shows that suffixes do not follow the fraction: this photo gets -2,
    // and the earlier IMG_10.JPG gets -3.
    add(u"IMG_2.JPG", photo("2024:05:03 14:30:15", "500"));
    add(u"IMG_1.JPG", photo("2024:05:03 14:30:15"));
  }
  // The filter keeps notes.txt out of the job, so the fallback taken over from the request has
  // nothing to act on.
  RenameRequest duplicated() {
    RenameRequest asked = request(true);
    asked.extensionFilter = u"jpg";
    asked.replacementText = u"{taken}{dup}";
    return asked;
  }
};

// In natural order the photos are 1, 2, 10. The first takes the plain name and the others -2 and
// -3, although the folder lists them the other way round.
TEST_F(DuplicatedRun, PhotosOfOneSecondTakeSuffixesInTheNaturalOrderOfTheirNames) {
  EXPECT_EQ(runRename(volume, notifier, duplicated(), control), RunOutcome::Completed);
  EXPECT_EQ(volume.names(u"C:\\p"),
            (Names{u"notes.txt", u"20240503_143015-3.JPG", u"20240503_143015-2.JPG", u"20240503_143015.JPG"}))
      << volume;
}

TEST_F(DuplicatedRun, APhotoAddedToAFolderNamedBeforeTakesTheNextFreeSuffix) {
  ASSERT_EQ(runRename(volume, notifier, duplicated(), control), RunOutcome::Completed);
  add(u"IMG_3.JPG", photo("2024:05:03 14:30:15"));
  // A file outside the job holds a name as well.
  volume.addFile(u"C:\\p\\20240503_143015-4.JPG", kAttributeHidden);
  // The second run selects the three photos named before as well, and they must keep their names.
  // IMG_3.JPG then finds the plain name, -2 and -3 in use and -4 held by the hidden file, so it
  // becomes -5.
  EXPECT_EQ(runRename(volume, notifier, duplicated(), control), RunOutcome::Completed);
  EXPECT_EQ(volume.names(u"C:\\p"),
            (Names{u"notes.txt", u"20240503_143015-3.JPG", u"20240503_143015-2.JPG", u"20240503_143015.JPG",
                   u"20240503_143015-5.JPG", u"20240503_143015-4.JPG"}))
      << volume;
}

// The message names the first photo in natural order and counts the other two. The check refuses
// the job as a whole, so no photo is renamed, not even the first.
TEST_F(DuplicatedRun, WithoutDupPhotosOfOneSecondAreRefusedAsSharingAName) {
  RenameRequest asked = duplicated();
  asked.replacementText = u"{taken}";
  EXPECT_EQ(runRename(volume, notifier, asked, control), RunOutcome::Refused);
  EXPECT_EQ(notifier.shown, (Messages{u"warning: 置換すると同じファイル名になるファイルがあります。\n"
                                      u"IMG_1.JPG → 20240503_143015.JPG ほか 2 件"}));
  // Each refused row shows the date that made its name the others'.
  RenamePlan plan;
  // A refused plan still has its rows, and the problems stand at the front, so the first
  // problemCount() rows are the ones to look at.
  ASSERT_EQ(planRename(volume, notifier, asked, plan, control), PlanOutcome::Refused);
  ASSERT_EQ(plan.problemCount(), 3u);
  for (std::size_t i = 0; i < plan.problemCount(); ++i) {
    EXPECT_EQ(plan.rows()[i].kind, PlanRowKind::RefusedSame);
    EXPECT_EQ(plan.rows()[i].date->from, DateFrom::Exif);
    EXPECT_EQ(plan.rows()[i].date->time.second, 15);
  }
}

}  // namespace
}  // namespace orvalis
