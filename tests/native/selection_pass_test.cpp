// The selection as a job's plan takes it on the in-memory volume: several extensions, include and
// exclude wildcards, the depth of subfolders, hidden files, the folders a walk never enters, and a
// pattern that is refused before anything of the tree is read.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <utility>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/messages.h"
#include "engine/rename_plan.h"
#include "support/fake_file_system.h"
#include "support/recording_notifier.h"
#include "support/test_text_services.h"

namespace orvalis {
namespace {

using namespace testing;

void buildTree(FakeFileSystem& fs) {
  fs.addFolder(u"C:\\t");
  for (const char16_t* name : {u"IMG_10.jpg", u"IMG_9.JPEG", u"IMG_3_old.jpg", u"img_4.heic", u"DSC_5.jpg", u"notes.txt"}) {
    fs.addFile(Text(u"C:\\t\\") + name);
  }
  fs.addFile(u"C:\\t\\secret.jpg", kAttributeHidden);
  fs.addFile(u"C:\\t\\boot.jpg", kAttributeSystem);
  fs.addFile(u"C:\\t\\desktop.ini", kAttributeHidden | kAttributeSystem);
  fs.addFile(u"C:\\t\\Thumbs.db", kAttributeHidden | kAttributeSystem);
  fs.addFolder(u"C:\\t\\sub");
  fs.addFile(u"C:\\t\\sub\\IMG_6.jpg");
  fs.addFolder(u"C:\\t\\sub\\deeper");
  fs.addFile(u"C:\\t\\sub\\deeper\\IMG_7.jpg");
  fs.addFolder(u"C:\\t\\$RECYCLE.BIN", kAttributeHidden | kAttributeSystem);
  fs.addFile(u"C:\\t\\$RECYCLE.BIN\\IMG_8.jpg");
  fs.addFolder(u"C:\\t\\System Volume Information", kAttributeHidden | kAttributeSystem);
  fs.failListing(u"C:\\t\\System Volume Information");
}

struct SelectionPlanCase {
  const char* label;
  RenameRequest request;  // the folder and the rule are filled in
  std::vector<Text> renamed;  // the files planned, below C:\t
};

void PrintTo(const SelectionPlanCase& row, std::ostream* out) { *out << row.label; }

class PlanningASelection : public ::testing::TestWithParam<SelectionPlanCase> {};

// Every file taken is given "x" in front of its name, so the plan's rows are the selection.
TEST_P(PlanningASelection, TakesExactlyTheFilesItChoosesInExplorersOrder) {
  FakeFileSystem fs;
  buildTree(fs);
  RenameRequest request = GetParam().request;
  request.folder = u"C:\\t";
  request.replacementText = u"x";
  RecordingNotifier notifier;
  RunControl control;
  control.textServices = &testTextServices();
  RenamePlan plan;
  ASSERT_EQ(planRename(fs, notifier, request, plan, control), PlanOutcome::Planned) << fs;
  std::vector<Text> renamed;
  for (const PlanRow& row : plan.rows()) {
    // A file left out is shown in its place, and not renamed.
    if (row.kind == PlanRowKind::LeftOut) continue;
    EXPECT_EQ(row.kind, PlanRowKind::Rename);
    renamed.push_back(plan.path(row).substr(5));
  }
  EXPECT_EQ(renamed, GetParam().renamed);
}

const SelectionPlanCase kSelectionPlanCases[] = {
    {"OneExtensionAsAlways", {.extensionFilter = u"jpg"}, {u"DSC_5.jpg", u"IMG_3_old.jpg", u"IMG_10.jpg"}},
    {"SeveralExtensionsIncludeAndExclude",
     {.extensionFilter = u"jpg;JPEG;.heic", .subfoldersOn = true, .includePatterns = u"IMG_*",
      .excludePatterns = u"*_old*"},
     {u"img_4.heic", u"IMG_9.JPEG", u"IMG_10.jpg", u"sub\\IMG_6.jpg", u"sub\\deeper\\IMG_7.jpg"}},
    {"DepthZeroIsTheFolderAlone", {.extensionFilter = u"jpg", .depth = 0u},
     {u"DSC_5.jpg", u"IMG_3_old.jpg", u"IMG_10.jpg"}},
    {"DepthOneTakesOneLevelOfSubfolders", {.extensionFilter = u"jpg", .depth = 1u},
     {u"DSC_5.jpg", u"IMG_3_old.jpg", u"IMG_10.jpg", u"sub\\IMG_6.jpg"}},
    {"HiddenAndSystemFilesButNeverExplorersOwn", {.hiddenOn = true},
     {u"boot.jpg", u"DSC_5.jpg", u"IMG_3_old.jpg", u"img_4.heic", u"IMG_9.JPEG", u"IMG_10.jpg", u"notes.txt",
      u"secret.jpg"}},
    {"FilesLeftOutByPathWhateverElseChoosesThem",
     {.extensionFilter = u"jpg", .subfoldersOn = true,
      .leftOutFiles = std::make_shared<const std::vector<Text>>(
          std::vector<Text>{u"C:\\t\\IMG_10.jpg", u"C:\\t\\sub\\deeper\\IMG_7.jpg", u"C:\\t\\gone.jpg"})},
     {u"DSC_5.jpg", u"IMG_3_old.jpg", u"sub\\IMG_6.jpg"}},
};

INSTANTIATE_TEST_SUITE_P(Selection, PlanningASelection, ::testing::ValuesIn(kSelectionPlanCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(PlanningASelection, RefusesAPatternWithAFolderSeparatorBeforeReadingTheTree) {
  FakeFileSystem fs;
  buildTree(fs);
  RecordingNotifier notifier;
  RenamePlan plan;
  const RenameRequest request{.folder = u"C:\\t", .replacementText = u"x", .includePatterns = u"sub\\*.jpg"};
  EXPECT_EQ(planRename(fs, notifier, request, plan), PlanOutcome::Invalid);
  EXPECT_EQ(notifier.shown, (std::vector<Text>{u"warning: " + Text(messages::kPatternWithSeparator)}));
  EXPECT_TRUE(plan.rows().empty());
}

// A file left out keeps its name, which is taken for the files the job renames, and takes no
// number: the numbers run on over the files chosen. Its row is in its place in Explorer's order.
TEST(PlanningASelection, NumbersOnlyTheFilesChosenAndHoldsTheNameOfAFileLeftOut) {
  FakeFileSystem fs;
  fs.addFolder(u"C:\\n");
  for (const char16_t* name : {u"a.txt", u"b.txt", u"c.txt", u"2.txt"}) fs.addFile(Text(u"C:\\n\\") + name);
  RenameRequest request{.folder = u"C:\\n", .replacementText = u"{n}", .wholeNameOn = true};
  request.numbering.on = true;
  request.leftOutFiles = std::make_shared<const std::vector<Text>>(std::vector<Text>{u"C:\\n\\b.txt", u"C:\\n\\2.txt"});
  RecordingNotifier notifier;
  RunControl control;
  control.textServices = &testTextServices();
  RenamePlan plan;
  // c.txt would be 2.txt, the name the file left out keeps: refused as for any file outside the job.
  ASSERT_EQ(planRename(fs, notifier, request, plan, control), PlanOutcome::Refused) << fs;
  std::vector<std::pair<PlanRowKind, Text>> rows;
  for (const PlanRow& row : plan.rows()) rows.emplace_back(row.kind, row.name + u" -> " + row.newName);
  EXPECT_EQ(rows, (std::vector<std::pair<PlanRowKind, Text>>{{PlanRowKind::RefusedTaken, u"c.txt -> 2.txt"},
                                                             {PlanRowKind::LeftOut, u"2.txt -> 2.txt"},
                                                             {PlanRowKind::Rename, u"a.txt -> 1.txt"},
                                                             {PlanRowKind::LeftOut, u"b.txt -> b.txt"}}));
}

// Left out by its lasting identity, a file is left out under whatever name it has since, and
// every row carries its file's identity for the next plan to know it by; by path, a file renamed
// since is a new file, chosen.
TEST(PlanningASelection, LeavesOutAFileByItsLastingIdentityWhateverItIsNamedSince) {
  FakeFileSystem fs;
  fs.addFolder(u"C:\\n");
  for (const char16_t* name : {u"a1.txt", u"a2.txt", u"a3.txt"}) fs.addFile(Text(u"C:\\n\\") + name);
  const RenameRequest request{.folder = u"C:\\n", .searchText = u"a", .replacementText = u"b"};
  RecordingNotifier notifier;
  RunControl control;
  control.textServices = &testTextServices();
  RenamePlan first;
  ASSERT_EQ(planRename(fs, notifier, request, first, control), PlanOutcome::Planned) << fs;
  ASSERT_EQ(first.rows().size(), 3u);
  const FileIdentity a2 = first.rows()[1].identity;
  ASSERT_TRUE(a2.lasting);
  ASSERT_EQ(fs.move(u"C:\\n\\a2.txt", u"C:\\n\\a0.txt"), MoveResult::Moved);

  const auto rowsOf = [](const RenamePlan& plan) {
    std::vector<std::pair<PlanRowKind, Text>> rows;
    for (const PlanRow& row : plan.rows()) rows.emplace_back(row.kind, row.name + u" -> " + row.newName);
    return rows;
  };
  RenameRequest byIdentity = request;
  byIdentity.leftOutIdentities = std::make_shared<const std::vector<FileIdentity>>(std::vector<FileIdentity>{a2});
  RenamePlan second;
  ASSERT_EQ(planRename(fs, notifier, byIdentity, second, control), PlanOutcome::Planned) << fs;
  EXPECT_EQ(rowsOf(second), (std::vector<std::pair<PlanRowKind, Text>>{{PlanRowKind::LeftOut, u"a0.txt -> a0.txt"},
                                                                       {PlanRowKind::Rename, u"a1.txt -> b1.txt"},
                                                                       {PlanRowKind::Rename, u"a3.txt -> b3.txt"}}));
  EXPECT_EQ(second.rows()[0].identity, a2);

  RenameRequest byPath = request;
  byPath.leftOutFiles = std::make_shared<const std::vector<Text>>(std::vector<Text>{u"C:\\n\\a2.txt"});
  RenamePlan third;
  ASSERT_EQ(planRename(fs, notifier, byPath, third, control), PlanOutcome::Planned) << fs;
  EXPECT_EQ(rowsOf(third), (std::vector<std::pair<PlanRowKind, Text>>{{PlanRowKind::Rename, u"a0.txt -> b0.txt"},
                                                                      {PlanRowKind::Rename, u"a1.txt -> b1.txt"},
                                                                      {PlanRowKind::Rename, u"a3.txt -> b3.txt"}}));
}

// a.txt -> aa.txt while aa.txt -> aaa.txt: the window's own request refuses it (its guard against
// a rerun renaming twice); a job that chooses its files by anything more plans the chain.
struct NarrowedChoiceCase {
  const char* label;
  RenameRequest request;  // the folder, the search and the replacement are filled in
  PlanOutcome outcome;
};

void PrintTo(const NarrowedChoiceCase& row, std::ostream* out) { *out << row.label; }

class ChoosingFilesNarrowly : public ::testing::TestWithParam<NarrowedChoiceCase> {};

TEST_P(ChoosingFilesNarrowly, MakesAChainThatTheWindowsOwnRequestRefuses) {
  FakeFileSystem fs;
  fs.addFolder(u"C:\\c");
  for (const char16_t* name : {u"a.txt", u"aa.txt", u"b.txt"}) fs.addFile(Text(u"C:\\c\\") + name);
  RenameRequest request = GetParam().request;
  request.folder = u"C:\\c";
  request.searchText = u"a";
  request.replacementText = u"aa";
  RecordingNotifier notifier;
  RunControl control;
  control.textServices = &testTextServices();
  RenamePlan plan;
  EXPECT_EQ(planRename(fs, notifier, request, plan, control), GetParam().outcome) << fs;
}

const NarrowedChoiceCase kNarrowedChoiceCases[] = {
    {"OneExtensionIsTheWindowsOwnRequest", {.extensionFilter = u"txt"}, PlanOutcome::Refused},
    {"NoExtensionIsTheWindowsOwnRequest", {}, PlanOutcome::Refused},
    {"SeveralExtensions", {.extensionFilter = u"txt;md"}, PlanOutcome::Planned},
    {"AnIncludePattern", {.includePatterns = u"*.txt"}, PlanOutcome::Planned},
    {"AnExcludePattern", {.excludePatterns = u"z*"}, PlanOutcome::Planned},
    {"ADepth", {.depth = 0u}, PlanOutcome::Planned},
    {"HiddenFiles", {.hiddenOn = true}, PlanOutcome::Planned},
    {"FilesSent", {.chosenFiles = {u"C:\\c\\a.txt", u"C:\\c\\aa.txt"}}, PlanOutcome::Planned},
    {"AFileLeftOut",
     {.leftOutFiles = std::make_shared<const std::vector<Text>>(std::vector<Text>{u"C:\\c\\b.txt"})},
     PlanOutcome::Planned},
};

INSTANTIATE_TEST_SUITE_P(Selection, ChoosingFilesNarrowly, ::testing::ValuesIn(kNarrowedChoiceCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace orvalis
