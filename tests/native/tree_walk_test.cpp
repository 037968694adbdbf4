// The one walk under the pass, numbering and the snapshot: the order Explorer shows, one rule for
// links, and what a whole run makes of it.
#include "engine/tree_walk.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/rename_plan.h"
#include "engine/rename_run.h"
#include "support/fake_file_system.h"
#include "support/recording_notifier.h"
#include "support/test_text_services.h"

namespace orvalis {
namespace {

using namespace testing;

// Every step of a walk from C:\t, entering every folder entry, as "kind path".
std::vector<Text> stepsOf(FakeFileSystem& fs) {
  std::vector<Text> steps;
  TreeWalk walk(fs, &testTextServices());
  walk.start(u"C:\\t");
  for (TreeWalk::Step step; (step = walk.next()) != TreeWalk::Step::End;) {
    switch (step) {
      case TreeWalk::Step::Folder: {
        steps.push_back(u"folder " + walk.path());
        ListingEntry entry;
        while (walk.listing().next(entry)) {
          if (entry.name == u"." || entry.name == u"..") continue;
          if (entry.attributes & kAttributeDirectory) walk.enterLater(entry.name);
        }
        break;
      }
      case TreeWalk::Step::CannotList: steps.push_back(u"unlistable " + walk.path()); break;
      case TreeWalk::Step::WalkedBefore: steps.push_back(u"again " + walk.path()); break;
      case TreeWalk::Step::End: break;
    }
  }
  return steps;
}

struct WalkCase {
  const char* edge;
  std::function<void(FakeFileSystem&)> build;  // below C:\t
  std::vector<Text> steps;
  friend void PrintTo(const WalkCase& row, std::ostream* out) { *out << row.edge; }
};

class OneWalker : public ::testing::TestWithParam<WalkCase> {};

TEST(OneWalker, WalksAFolderWithoutIdentityWhereverItIsReached) {
  FakeFileSystem fs;
  fs.folderIdentities = false;
  fs.addFolder(u"C:\\t");
  fs.addFolder(u"C:\\t\\b");
  fs.addLink(u"C:\\t\\a", u"C:\\t\\b");
  EXPECT_EQ(stepsOf(fs), (std::vector<Text>{u"folder C:\\t", u"folder C:\\t\\a", u"folder C:\\t\\b"}));
}

TEST_P(OneWalker, TakesSubfoldersInNaturalOrderEachWholeAndAFolderReachedTwiceOnceWhereFirstReached) {
  FakeFileSystem fs;
  fs.addFolder(u"C:\\t");
  GetParam().build(fs);
  EXPECT_EQ(stepsOf(fs), GetParam().steps) << fs;
}

INSTANTIATE_TEST_SUITE_P(
    Trees, OneWalker,
    ::testing::Values(
        // digits by their value, each subtree whole before the next
        WalkCase{"natural_order",
                 [](FakeFileSystem& fs) {
                   for (const Text name : {u"DSC_10", u"DSC_2", u"DSC_1"}) fs.addFolder(u"C:\\t\\" + name);
                   fs.addFolder(u"C:\\t\\DSC_2\\in");
                 },
                 {u"folder C:\\t", u"folder C:\\t\\DSC_1", u"folder C:\\t\\DSC_2", u"folder C:\\t\\DSC_2\\in",
                  u"folder C:\\t\\DSC_10"}},
        // a link to a later sibling is where the walk first reaches that folder
        WalkCase{"link_to_a_sibling",
                 [](FakeFileSystem& fs) {
                   fs.addFolder(u"C:\\t\\b");
                   fs.addLink(u"C:\\t\\a", u"C:\\t\\b");
                 },
                 {u"folder C:\\t", u"folder C:\\t\\a", u"again C:\\t\\b"}},
        // a loop back up to a folder being walked
        WalkCase{"loop",
                 [](FakeFileSystem& fs) {
                   fs.addFolder(u"C:\\t\\s");
                   fs.addLink(u"C:\\t\\s\\up", u"C:\\t");
                 },
                 {u"folder C:\\t", u"folder C:\\t\\s", u"again C:\\t\\s\\up"}},
        // a folder that cannot be listed is a step of its own, and the walk goes on
        WalkCase{"unlistable",
                 [](FakeFileSystem& fs) {
                   fs.addFolder(u"C:\\t\\locked");
                   fs.addFolder(u"C:\\t\\open");
                   fs.failListing(u"C:\\t\\locked");
                 },
                 {u"folder C:\\t", u"unlistable C:\\t\\locked", u"folder C:\\t\\open"}}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.edge); });

// A folder too large to order in one piece is ordered a run at a time and merged: the whole
// comes out as one order all the same.
TEST(OneWalker, OrdersAFolderLargerThanOneRunAsAWhole) {
  constexpr std::size_t kNames = 300000;
  std::vector<Text> names;
  names.reserve(kNames);
  // Every seventh number in turn, so that each run holds names from all over the order.
  for (std::size_t i = 0; i < kNames; ++i) {
    const std::string digits = std::to_string((i * 7) % kNames);
    names.push_back(u"IMG_" + Text(digits.begin(), digits.end()));
  }
  const std::vector<TextView> views(names.begin(), names.end());
  FakeFileSystem fs;
  const std::vector<std::size_t> order = TreeWalk(fs, &testTextServices()).inWalkOrder(views);
  ASSERT_EQ(order.size(), kNames);
  std::size_t misplaced = 0;
  for (std::size_t place = 0; place < kNames; ++place) {
    const std::string digits = std::to_string(place);
    misplaced += names[order[place]] != u"IMG_" + Text(digits.begin(), digits.end());
  }
  EXPECT_EQ(misplaced, 0u);
}

// t\x1.txt, t\x2.txt, t\b\x1.txt, t\b\x2.txt and the link t\a -> b.
void addLinkedTree(FakeFileSystem& fs) {
  fs.addFolder(u"C:\\t");
  fs.addFolder(u"C:\\t\\b");
  for (const Text name : {u"C:\\t\\x1.txt", u"C:\\t\\x2.txt", u"C:\\t\\b\\x1.txt", u"C:\\t\\b\\x2.txt"}) fs.addFile(name);
  fs.addLink(u"C:\\t\\a", u"C:\\t\\b");
}

RenameRequest numbered(Text folder) {
  RenameRequest request{.folder = std::move(folder), .searchText = u"x", .replacementText = u"{n}_", .subfoldersOn = true};
  request.numbering.on = true;
  return request;
}

RunControl withTextServices() {
  RunControl control;
  control.textServices = &testTextServices();
  return control;
}

TEST(NumberingAcrossFolders, NumbersAFolderReachedThroughALinkOnceAfterTheFilesBeforeIt) {
  FakeFileSystem fs;
  addLinkedTree(fs);
  RecordingNotifier notifier;
  EXPECT_EQ(runRename(fs, notifier, numbered(u"C:\\t"), withTextServices()), RunOutcome::Completed);
  EXPECT_EQ(fs.names(u"C:\\t"), (std::vector<Text>{u"b", u"1_1.txt", u"2_2.txt", u"a"}));
  EXPECT_EQ(fs.names(u"C:\\t\\b"), (std::vector<Text>{u"3_1.txt", u"4_2.txt"})) << fs;
}

TEST(NumberingAcrossFolders, ANumberPastTheLargestThereIsRefusesTheJobBeforeAnythingIsRenamed) {
  FakeFileSystem fs;
  fs.addFolder(u"C:\\t");
  for (const Text name : {u"C:\\t\\x1", u"C:\\t\\x2", u"C:\\t\\x3"}) fs.addFile(name);
  RenameRequest request = numbered(u"C:\\t");
  request.numbering.start = 18446744073709551614ull;  // the third would be 2^64
  RecordingNotifier notifier;
  EXPECT_EQ(runRename(fs, notifier, request, withTextServices()), RunOutcome::Refused);
  EXPECT_EQ(notifier.shown, std::vector<Text>{u"warning: " + Text(messages::kNumberTooLarge)});
  EXPECT_TRUE(fs.moves().empty());

  // Two files fit exactly.
  fs.remove(u"C:\\t\\x3");
  RecordingNotifier fits;
  EXPECT_EQ(runRename(fs, fits, request, withTextServices()), RunOutcome::Completed);
  EXPECT_EQ(fs.names(u"C:\\t"), (std::vector<Text>{u"18446744073709551614_1", u"18446744073709551615_2"}));
}

// Files listed out of order: the plan's rows and the dry run's lines come in natural order.
TEST(WalkOrder, PlansAFoldersFilesInNaturalOrder) {
  FakeFileSystem fs;
  fs.addFolder(u"C:\\t");
  for (const Text name : {u"DSC_10.jpg", u"DSC_2.jpg", u"DSC_1.jpg", u"dsc_3.jpg"}) fs.addFile(u"C:\\t\\" + name);
  const RenameRequest request{.folder = u"C:\\t", .searchText = u"DSC", .replacementText = u"IMG"};
  RecordingNotifier notifier;
  RenamePlan plan;
  ASSERT_EQ(planRename(fs, notifier, request, plan, withTextServices()), PlanOutcome::Planned);
  std::vector<Text> rows;
  for (const PlanRow& row : plan.rows()) rows.push_back(row.name);
  EXPECT_EQ(rows, (std::vector<Text>{u"DSC_1.jpg", u"DSC_2.jpg", u"DSC_10.jpg"}));
}

// Half-width conversion makes ａ.txt a.txt, which another file already is: one reason for it.
TEST(ConvertedNames, AFileWhoseConvertedNameAnotherHasIsListedOnceAsTaken) {
  FakeFileSystem fs;
  fs.addFolder(u"C:\\t");
  fs.addFile(u"C:\\t\\\uFF41.txt");
  fs.addFile(u"C:\\t\\a.txt");
  RenameRequest request{.folder = u"C:\\t"};
  request.conversions.alnum = WidthConversion::Half;
  RecordingNotifier notifier;
  RenamePlan plan;
  ASSERT_EQ(planRename(fs, notifier, request, plan, withTextServices()), PlanOutcome::Refused);
  std::vector<Text> rows;
  for (const PlanRow& row : plan.rows()) {
    rows.push_back((row.kind == PlanRowKind::RefusedTaken ? u"taken " : row.kind == PlanRowKind::RefusedSame ? u"same " : u"other ") +
                   row.name);
  }
  EXPECT_EQ(rows, (std::vector<Text>{u"taken \uFF41.txt"}));
}

}  // namespace
}  // namespace orvalis
