// The files a job is given by their paths, as Explorer sends them: only those are renamed, every
// other file keeps its name and holds it against them, and the walk goes only towards them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rename_plan.h"
#include "engine/rename_run.h"
#include "support/fake_file_system.h"
#include "support/recording_notifier.h"
#include "support/test_text_services.h"

namespace orvalis {
namespace {

using namespace testing;
using Names = std::vector<Text>;

bool samePlanRows(const RenamePlan& first, const RenamePlan& second) {
  if (first.rows().size() != second.rows().size()) return false;
  for (std::size_t i = 0; i < first.rows().size(); ++i) {
    const PlanRow& a = first.rows()[i];
    const PlanRow& b = second.rows()[i];
    if (a.kind != b.kind || first.path(a) != second.path(b) || a.newName != b.newName) return false;
  }
  return true;
}

class ChosenFilesTest : public ::testing::Test {
 protected:
  ChosenFilesTest() {
    fs.addFolder(u"C:\\t");
    for (int i = 0; i < 10; ++i) fs.addFile(u"C:\\t\\p" + Text(1, static_cast<char16_t>(u'0' + i)) + u".jpg");
    control.textServices = &testTextServices();
  }

  std::vector<Text> planned(const RenameRequest& request) {
    RenamePlan plan;
    EXPECT_EQ(planRename(fs, notifier, request, plan, control), PlanOutcome::Planned) << fs;
    std::vector<Text> paths;
    for (const PlanRow& row : plan.rows()) paths.push_back(plan.path(row) + u" -> " + row.newName);
    return paths;
  }

  FakeFileSystem fs;
  RecordingNotifier notifier;
  RunControl control;
};

TEST_F(ChosenFilesTest, RenamesOnlyTheThreeChosenFilesOfTen) {
  const RenameRequest request{.folder = u"C:\\t",
                              .searchText = u"p",
                              .replacementText = u"q",
                              .chosenFiles = {u"C:\\t\\p7.jpg", u"C:\\t\\p2.jpg", u"c:/T/P4.JPG"}};
  EXPECT_EQ(runRename(fs, notifier, request, control), RunOutcome::Completed);
  EXPECT_EQ(fs.names(u"C:\\t"), (Names{u"p0.jpg", u"p1.jpg", u"q2.jpg", u"p3.jpg", u"q4.jpg", u"p5.jpg",
                                       u"p6.jpg", u"q7.jpg", u"p8.jpg", u"p9.jpg"}))
      << fs;
}

TEST_F(ChosenFilesTest, TakesAChosenFileWhateverTheExtensionFieldSays) {
  fs.addFile(u"C:\\t\\notes.txt");
  EXPECT_EQ(planned({.folder = u"C:\\t",
                     .extensionFilter = u"png",
                     .replacementText = u"x",
                     .chosenFiles = {u"C:\\t\\notes.txt", u"C:\\t\\p1.jpg"}}),
            (Names{u"C:\\t\\notes.txt -> xnotes.txt", u"C:\\t\\p1.jpg -> xp1.jpg"}));
}

TEST_F(ChosenFilesTest, GoesOnlyIntoTheSubfoldersOnTheWayToAChosenFile) {
  fs.addFolder(u"C:\\t\\a");
  fs.addFolder(u"C:\\t\\a\\b");
  fs.addFile(u"C:\\t\\a\\b\\deep.jpg");
  fs.addFile(u"C:\\t\\a\\b\\other.jpg");
  fs.addFolder(u"C:\\t\\unrelated");
  // Were it entered, the plan would be refused for it.
  fs.failListing(u"C:\\t\\unrelated");
  EXPECT_EQ(planned({.folder = u"C:\\t",
                     .replacementText = u"x",
                     .chosenFiles = {u"C:\\t\\a\\b\\deep.jpg", u"C:\\t\\p9.jpg"}}),
            (Names{u"C:\\t\\p9.jpg -> xp9.jpg", u"C:\\t\\a\\b\\deep.jpg -> xdeep.jpg"}));
}

// Two chosen files trade names (through a temporary name), planned as the same pair chosen by a
// wildcard would be; an unchosen file the rule would rename as well stays as it is.
TEST_F(ChosenFilesTest, SwapsTwoChosenFilesAndRenamesNoOther) {
  fs.addFile(u"C:\\t\\x_y.txt");
  fs.addFile(u"C:\\t\\y_x.txt");
  fs.addFile(u"C:\\t\\a_b.txt");  // not chosen
  RenameRequest request{.folder = u"C:\\t", .searchText = u"^(\\w)_(\\w)", .replacementText = u"$2_$1", .regexOn = true};
  RenameRequest byWildcard = request;
  byWildcard.includePatterns = u"x_y.txt;y_x.txt";
  request.chosenFiles = {u"C:\\t\\x_y.txt", u"C:\\t\\y_x.txt"};
  RenamePlan chosen;
  RenamePlan matched;
  ASSERT_EQ(planRename(fs, notifier, request, chosen, control), PlanOutcome::Planned) << fs;
  ASSERT_EQ(planRename(fs, notifier, byWildcard, matched, control), PlanOutcome::Planned) << fs;
  ASSERT_EQ(chosen.rows().size(), 2u);
  EXPECT_TRUE(samePlanRows(chosen, matched));

  EXPECT_EQ(runRename(fs, notifier, request, control), RunOutcome::Completed) << fs;
  // Three moves: one of the pair to a temporary name, the other to its name, then the first.
  ASSERT_EQ(fs.moves().size(), 3u) << fs;
  EXPECT_EQ(fs.moves().back().second, u"C:\\t\\y_x.txt") << fs;
  EXPECT_TRUE(fs.exists(u"C:\\t\\x_y.txt") && fs.exists(u"C:\\t\\a_b.txt") && !fs.exists(u"C:\\t\\b_a.txt")) << fs;
  EXPECT_EQ(fs.names(u"C:\\t").size(), 13u) << fs;
}

TEST_F(ChosenFilesTest, LeavesAChosenFileWhoseNewNameAnUnchosenFileHolds) {
  // p1.jpg is not chosen: it keeps its name, and p0.jpg cannot take it.
  const RenameRequest request{.folder = u"C:\\t",
                              .searchText = u"p0",
                              .replacementText = u"p1",
                              .regexOn = true,
                              .chosenFiles = {u"C:\\t\\p0.jpg"}};
  RenamePlan plan;
  ASSERT_EQ(planRename(fs, notifier, request, plan, control), PlanOutcome::Planned) << fs;
  ASSERT_EQ(plan.rows().size(), 1u);
  EXPECT_NE(plan.rows()[0].kind, PlanRowKind::Rename);
  runRename(fs, notifier, request, control);
  EXPECT_TRUE(fs.moves().empty()) << fs;
  EXPECT_EQ(fs.names(u"C:\\t").size(), 10u) << fs;
}

}  // namespace
}  // namespace orvalis
