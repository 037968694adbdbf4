// Names as the volume makes them, on real folders under Wine. The plan shows the name a file
// will really get (the Win32 rules drop trailing dots and spaces), leaves alone a new name no
// file can have (a device name, a name past 255 units), and reaches a file whose name the
// ordinary path form would change (made by another tool: here through the long form); the run
// then does exactly what the plan says.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "case_name.h"
#include "engine/rename_plan.h"
#include "engine/rename_run.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_file_system.h"
#include "support/temp_folder.h"
#include "tests/native/support/recording_notifier.h"
#include "tests/native/support/shown_messages.h"

namespace orvalis {
namespace {

using Names = std::vector<std::wstring>;
using Rows = std::vector<std::wstring>;
using testing::completed;
using testing::kFolderNotFound;
using testing::kSameName;
using testing::Messages;

const Text kUnusable = u"warning: 名前を扱えないため、名前を変えなかったファイルがあります。";

std::wstring kindWord(PlanRowKind kind) {
  switch (kind) {
    case PlanRowKind::RefusedTaken: return L"taken";
    case PlanRowKind::RefusedSame: return L"same";
    case PlanRowKind::RefusedUnlistable: return L"unlistable";
    case PlanRowKind::RefusedTooComplex: return L"complex";
    case PlanRowKind::Rename: return L"rename";
    case PlanRowKind::NameTaken: return L"skipped";
    case PlanRowKind::Unrepresentable: return L"unrepresentable";
    case PlanRowKind::UnusableName: return L"unusable";
    case PlanRowKind::NoDate: return L"no-date";
    case PlanRowKind::LeftOut: return L"left-out";
  }
  return L"?";
}

// Each row as "kind old -> new", names only (every file of these cases is in one folder),
// sorted: a real folder lists in whatever order its volume keeps.
Rows rowsOf(const RenamePlan& plan) {
  Rows rows;
  for (const PlanRow& row : plan.rows()) rows.push_back(kindWord(row.kind) + L" " + toWide(row.name) + L" -> " + toWide(row.newName));
  std::sort(rows.begin(), rows.end());
  return rows;
}

struct VolumeCase {
  const char* edge;
  Names files;  // made through the long form, so named exactly as written
  const char16_t* search;
  const char16_t* replacement;
  Rows rows;
  RunOutcome outcome;
  Names after;  // sorted
};

void PrintTo(const VolumeCase& c, std::ostream* out) { *out << c.edge; }

class VolumeNames : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeNames, ThePlanShowsTheNameTheRunMakes) {
  testing::TempFolder temp;
  for (const std::wstring& name : GetParam().files) ASSERT_TRUE(testing::writeFile(temp.at(name), "x"));
  const RenameRequest request{.folder = fromWide(temp.path()), .searchText = GetParam().search,
                              .replacementText = GetParam().replacement};
  Win32FileSystem fs;
  testing::RecordingNotifier notifier;
  RenamePlan plan;
  const PlanOutcome planned = planRename(fs, notifier, request, plan);
  EXPECT_EQ(planned, GetParam().outcome == RunOutcome::Refused ? PlanOutcome::Refused : PlanOutcome::Planned);
  EXPECT_EQ(rowsOf(plan), GetParam().rows);

  EXPECT_EQ(runRename(fs, notifier, request), GetParam().outcome);
  EXPECT_EQ(testing::namesIn(temp.path()), GetParam().after);
}

const std::wstring k255(255, L'a');

INSTANTIATE_TEST_SUITE_P(Table, VolumeNames, ::testing::Values(
  // Trailing dots and spaces of a new name go, as the volume drops them.
  VolumeCase{"trailing dot dropped", {L"abc.txt"}, u".txt", u".", {L"rename abc.txt -> abc"},
             RunOutcome::Completed, {L"abc"}},
  VolumeCase{"trailing dots and spaces dropped", {L"abc.txt"}, u".txt", u". .", {L"rename abc.txt -> abc"},
             RunOutcome::Completed, {L"abc"}},
  // "c " is "c", the name of the sibling that stays: the two would share it.
  VolumeCase{"trailing space meets a sibling", {L"c-", L"c"}, u"-", u" ", {L"same c -> c", L"same c- -> c"},
             RunOutcome::Refused, {L"c", L"c-"}},
  // "b." and "b" are one name on the volume.
  VolumeCase{"two new names equal once dropped", {L"b.txt", L"btxt"}, u"txt", u"",
             {L"same b.txt -> b", L"same btxt -> b"}, RunOutcome::Refused, {L"b.txt", L"btxt"}},
  // Nothing is left of ".."; an empty new name is the folder itself, which is there.
  VolumeCase{"empty once dropped", {L"x.txt"}, u"x.txt", u"..", {L"skipped x.txt -> "}, RunOutcome::Completed,
             {L"x.txt"}},
  // Each form of a device name, as a new name.
  VolumeCase{"device before the first dot", {L"x.txt"}, u"x", u"CON", {L"unusable x.txt -> CON.txt"},
             RunOutcome::CompletedWithFailures, {L"x.txt"}},
  VolumeCase{"device alone in lower case", {L"a"}, u"a", u"nul", {L"unusable a -> nul"},
             RunOutcome::CompletedWithFailures, {L"a"}},
  VolumeCase{"device before two extensions", {L"a.tar.gz"}, u"a", u"Aux", {L"unusable a.tar.gz -> Aux.tar.gz"},
             RunOutcome::CompletedWithFailures, {L"a.tar.gz"}},
  VolumeCase{"numbered device", {L"a.log"}, u"a", u"COM1", {L"unusable a.log -> COM1.log"},
             RunOutcome::CompletedWithFailures, {L"a.log"}},
  VolumeCase{"device numbered zero", {L"a.txt"}, u"a", u"lpt0", {L"unusable a.txt -> lpt0.txt"},
             RunOutcome::CompletedWithFailures, {L"a.txt"}},
  VolumeCase{"device with a superscript one", {L"a.txt"}, u"a", u"COM\u00B9", {L"unusable a.txt -> COM\u00B9.txt"},
             RunOutcome::CompletedWithFailures, {L"a.txt"}},
  VolumeCase{"device with a superscript three", {L"a"}, u"a", u"LPT\u00B3", {L"unusable a -> LPT\u00B3"},
             RunOutcome::CompletedWithFailures, {L"a"}},
  // Dropping the trailing space leaves "LPT9"; a space before the dot still makes "PRN".
  VolumeCase{"device with a trailing space", {L"a"}, u"a", u"LPT9 ", {L"unusable a -> LPT9"},
             RunOutcome::CompletedWithFailures, {L"a"}},
  VolumeCase{"device with a space before the dot", {L"a.txt"}, u"a", u"PRN ", {L"unusable a.txt -> PRN .txt"},
             RunOutcome::CompletedWithFailures, {L"a.txt"}},
  // Names that only look like one are ordinary.
  VolumeCase{"longer than a device", {L"a.txt"}, u"a", u"CONSOLE", {L"rename a.txt -> CONSOLE.txt"},
             RunOutcome::Completed, {L"CONSOLE.txt"}},
  VolumeCase{"numbered past nine", {L"a.txt"}, u"a", u"COM10", {L"rename a.txt -> COM10.txt"},
             RunOutcome::Completed, {L"COM10.txt"}},
  // 256 UTF-16 units is one more than a volume stores in a name.
  VolumeCase{"one unit too long", {k255}, u"a", u"bb", {L"unusable " + k255 + L" -> bb" + k255.substr(1)},
             RunOutcome::CompletedWithFailures, {k255}},
  // Current names the ordinary form would change, made by another tool: reached as listed.
  VolumeCase{"current name ending in a dot", {L"abc."}, u"abc.", u"abd", {L"rename abc. -> abd"},
             RunOutcome::Completed, {L"abd"}},
  VolumeCase{"current name ending in a space", {L"d "}, u"d ", u"e", {L"rename d  -> e"}, RunOutcome::Completed,
             {L"e"}},
  VolumeCase{"current name a device", {L"con.txt"}, u"con", u"file", {L"rename con.txt -> file.txt"},
             RunOutcome::Completed, {L"file.txt"}},
  // "abc." and "abc" are two entries to the long form; "abc." may take the proper name.
  VolumeCase{"current name ending in a dot beside its proper name", {L"abc.", L"abd"}, u"abc.", u"abc",
             {L"rename abc. -> abc"}, RunOutcome::Completed, {L"abc", L"abd"}}
), testing_support::CaseName{});

TEST(VolumeNameWarning, ListsTheFilesLeftAloneForAnUnusableNewName) {
  testing::TempFolder temp;
  ASSERT_TRUE(testing::writeFile(temp.at(L"x.txt"), "x"));
  Win32FileSystem fs;
  testing::RecordingNotifier notifier;
  EXPECT_EQ(runRename(fs, notifier, {.folder = fromWide(temp.path()), .searchText = u"x", .replacementText = u"CON"}),
            RunOutcome::CompletedWithFailures);
  // Its one rename could not be made: that is the run's last word.
  EXPECT_EQ(notifier.shown, (Messages{kUnusable + u"\n" + fromWide(temp.at(L"x.txt"))}));
}

TEST(DeviceNamedFolder, IsListedAndWalkedLikeAnyOtherAndCanBeTheRunsFolder) {
  testing::TempFolder temp;
  ASSERT_TRUE(testing::makeFolder(temp.at(L"con")));
  ASSERT_TRUE(testing::writeFile(temp.at(L"con\\IMG_1.jpg"), "one"));
  ASSERT_TRUE(testing::makeFolder(temp.at(L"trip.")));
  ASSERT_TRUE(testing::writeFile(temp.at(L"trip.\\IMG_2.jpg"), "two"));
  Win32FileSystem fs;
  testing::RecordingNotifier notifier;
  EXPECT_EQ(runRename(fs, notifier, {.folder = fromWide(temp.path()), .searchText = u"IMG_", .replacementText = u"x_",
                                     .subfoldersOn = true}),
            RunOutcome::Completed);
  EXPECT_EQ(testing::readFile(temp.at(L"con\\x_1.jpg")), "one");
  EXPECT_EQ(testing::readFile(temp.at(L"trip.\\x_2.jpg")), "two");

  EXPECT_EQ(runRename(fs, notifier, {.folder = fromWide(temp.at(L"con")), .searchText = u"x_", .replacementText = u"y_"}),
            RunOutcome::Completed);
  EXPECT_EQ(testing::namesIn(temp.at(L"con")), Names{L"y_1.jpg"});
  EXPECT_EQ(notifier.shown, (Messages{completed(2), completed(1)}));
}

TEST(DeviceNamedFolder, ThatIsNotThereIsNoFolderRatherThanTheDevice) {
  testing::TempFolder temp;
  Win32FileSystem fs;
  for (const std::wstring& folder : {temp.at(L"nul"), temp.at(L"CON.txt"), std::wstring(L"NUL"), std::wstring(L"aux")}) {
    testing::RecordingNotifier notifier;
    EXPECT_EQ(runRename(fs, notifier, {.folder = fromWide(folder), .searchText = u"a", .replacementText = u"b"}),
              RunOutcome::Refused);
    EXPECT_EQ(notifier.shown, Messages{kFolderNotFound}) << toWide(fromWide(folder)).size();
  }
}

}  // namespace
}  // namespace orvalis
