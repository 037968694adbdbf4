// The plan on an in-memory Windows-like volume: every reason a job would be refused, and a
// promise the run keeps: on the same tree the run renames exactly the rows marked Rename, in
// their order, and leaves the rest as they are.
#include "engine/rename_plan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "engine/rename_run.h"
#include "case_name.h"
#include "support/fake_file_system.h"
#include "support/recording_notifier.h"
#include "support/shown_messages.h"

namespace orvalis {
namespace {

using namespace testing;

// Short words keep the expected rows readable. The switch has no default, and a value outside the
// listed kinds comes out as "?", which matches no expected row.
Text kindName(PlanRowKind kind) {
  switch (kind) {
    case PlanRowKind::RefusedTaken: return u"taken";
    case PlanRowKind::RefusedSame: return u"same";
    case PlanRowKind::RefusedUnlistable: return u"unlistable";
    case PlanRowKind::RefusedTooComplex: return u"complex";
    case PlanRowKind::Rename: return u"rename";
    case PlanRowKind::NameTaken: return u"skipped";
    case PlanRowKind::Unrepresentable: return u"unrepresentable";
    case PlanRowKind::UnusableName: return u"unusable";
    case PlanRowKind::NoDate: return u"no-date";
    case PlanRowKind::LeftOut: return u"left-out";
  }
  return u"?";
}

// One line a row, in the plan's order: kind, path and, where the row has a new path, an arrow and
// that path. A folder that cannot be listed has none, so its line ends after the path.
std::vector<Text> rowsOf(const RenamePlan& plan) {
  std::vector<Text> rows;
  for (const PlanRow& row : plan.rows()) {
    Text line = kindName(row.kind) + u" " + plan.path(row);
    if (!plan.newPath(row).empty()) line += u" -> " + plan.newPath(row);
    rows.push_back(line);
  }
  return rows;
}

// Every kind of reason to refuse, in three folders, beside renames before and after them.
void buildRefusedTree(FakeFileSystem& fs) {
  fs.addFolder(u"C:\\t");
  fs.addFile(u"C:\\t\\aXa.txt");
  fs.addFile(u"C:\\t\\bXa.txt");  // aXa.txt's new name still holds "a" and is taken
  fs.addFolder(u"C:\\t\\s");
  fs.addFile(u"C:\\t\\s\\a1.txt");
  fs.addFile(u"C:\\t\\s\\b1.txt");  // a1.txt would take b1.txt's unchanged name
  fs.addFile(u"C:\\t\\s\\a2.txt");
  fs.addFolder(u"C:\\t\\s\\locked");
  fs.failListing(u"C:\\t\\s\\locked");
  fs.addFolder(u"C:\\t\\z");
  fs.addFile(u"C:\\t\\z\\a3.txt");
}

const RenameRequest kRefusedRequest{.folder = u"C:\\t", .searchText = u"a", .replacementText = u"b", .subfoldersOn = true};

// Four refusals come first and the three possible renames after them. Only the first "a" of a name
// is replaced, so aXa.txt wants bXa.txt. b1.txt holds no "a" and keeps its name, yet has a row of
// its own because it is one side of the clash with a1.txt.
const std::vector<Text> kRefusedRows{
    u"taken C:\\t\\aXa.txt -> C:\\t\\bXa.txt",
    u"same C:\\t\\s\\a1.txt -> C:\\t\\s\\b1.txt",
    u"same C:\\t\\s\\b1.txt -> C:\\t\\s\\b1.txt",
    u"unlistable C:\\t\\s\\locked",
    u"rename C:\\t\\bXa.txt -> C:\\t\\bXb.txt",
    u"rename C:\\t\\s\\a2.txt -> C:\\t\\s\\b2.txt",
    u"rename C:\\t\\z\\a3.txt -> C:\\t\\z\\b3.txt",
};

TEST(RenamePlan, ARefusedJobListsEveryReasonInTheWholeTreeFirstAndTellsOnlyTheFirst) {
  FakeFileSystem fs;
  buildRefusedTree(fs);
  // Planning must leave the volume untouched, so its whole text is compared again at the end.
  const std::string before = fs.toString();

  RecordingNotifier notifier;
  RenamePlan plan;
  EXPECT_EQ(planRename(fs, notifier, kRefusedRequest, plan), PlanOutcome::Refused);
  EXPECT_EQ(notifier.shown, Messages{kNameTaken});
  EXPECT_EQ(plan.problemCount(), 4u);
  EXPECT_EQ(rowsOf(plan), kRefusedRows);

  EXPECT_EQ(fs.toString(), before);
}

TEST(RenamePlan, AStreamedPlanHandsOutTheSameRowsInTheSameOrderWithoutHoldingThem) {
  FakeFileSystem fs;
  buildRefusedTree(fs);
  // Writes its rows in the form rowsOf gives, so both ways of planning are held to kRefusedRows.
  struct Collected final : PlanRowSink {
    std::vector<Text> rows;
    void onRow(PlanRowKind kind, const Text& path, const Text& newPath) override {
      rows.push_back(kindName(kind) + u" " + path + (newPath.empty() ? Text() : u" -> " + newPath));
    }
  } collected;
  RecordingNotifier notifier;
  EXPECT_EQ(streamPlan(fs, notifier, kRefusedRequest, collected), PlanOutcome::Refused);
  // Here the message also names the first clash and counts the others: 4 problems less the one
  // named leaves 3.
  EXPECT_EQ(notifier.shown, Messages{kNameTaken + u"\naXa.txt → bXa.txt ほか 3 件"});
  EXPECT_EQ(collected.rows, kRefusedRows);
}

TEST(RenamePlan, AStoppedPlanIsEmpty) {
  FakeFileSystem fs;
  fs.addFolder(u"C:\\t");
  fs.addFile(u"C:\\t\\a.txt");
  // Set before planning starts, so no row may be left that a caller could take for a plan.
  const std::atomic<bool> stop{true};
  RunControl control;
  control.stop = &stop;
  RecordingNotifier notifier;
  RenamePlan plan;
  EXPECT_EQ(planRename(fs, notifier, {.folder = u"C:\\t", .searchText = u"a", .replacementText = u"b"}, plan, control),
            PlanOutcome::Stopped);
  EXPECT_TRUE(plan.rows().empty());
  EXPECT_EQ(fs.names(u"C:\\t"), std::vector<Text>{u"a.txt"});
}

struct PromiseCase {
  const char* description;
  // Called twice, on two separate volumes, so it must add the same entries in the same order each
  // time.
  std::function<void(FakeFileSystem&)> tree;  // under C:\t
  RenameRequest request;
};

class PlanPromise : public ::testing::TestWithParam<PromiseCase> {};

void PrintTo(const PromiseCase& c, std::ostream* out) { *out << c.description; }

TEST_P(PlanPromise, TheRunRenamesExactlyTheRowsMarkedRenameInTheirOrder) {
  FakeFileSystem planned;
  planned.addFolder(u"C:\\t");
  GetParam().tree(planned);
  RecordingNotifier notifier;
  RenamePlan plan;
  // A tree whose job is refused does not belong in this table: it fails here, before a run is
  // tried.
  ASSERT_EQ(planRename(planned, notifier, GetParam().request, plan), PlanOutcome::Planned) << planned;
  EXPECT_TRUE(planned.moves().empty());
  std::vector<std::pair<Text, Text>> promised;
  for (const PlanRow& row : plan.rows()) {
    if (row.kind == PlanRowKind::Rename) promised.emplace_back(plan.path(row), plan.newPath(row));
  }

  FakeFileSystem real;
  real.addFolder(u"C:\\t");
  GetParam().tree(real);
  EXPECT_TRUE(reachedCompletion(runRename(real, notifier, GetParam().request)));
  // Comparing the whole lists checks both paths, the count and the order, so an extra, missing or
  // swapped rename fails.
  EXPECT_EQ(real.moves(), promised) << real;
}

INSTANTIATE_TEST_SUITE_P(Trees, PlanPromise, ::testing::Values(
  // xA.txt becomes aA.txt first; Ax.txt's new name Aa.txt is then taken, by the file just renamed.
  PromiseCase{"taken by an earlier rename", [](FakeFileSystem& fs) {
    // The volume ignores case, so aA.txt blocks Aa.txt though the spellings differ.
    fs.addFile(u"C:\\t\\xA.txt");
    fs.addFile(u"C:\\t\\Ax.txt");
  }, {.folder = u"C:\\t", .searchText = u"x", .replacementText = u"a"}},
  PromiseCase{"taken by a hidden file and by a folder", [](FakeFileSystem& fs) {
    // The same pair with b1.txt visible gets the job refused in the tree above; hidden, it lets
    // the plan go through. b2.txt is a folder and blocks a2.txt in its turn, while b3.txt is free.
    fs.addFile(u"C:\\t\\a1.txt");
    fs.addFile(u"C:\\t\\b1.txt", kAttributeHidden);
    fs.addFile(u"C:\\t\\a2.txt");
    fs.addFolder(u"C:\\t\\b2.txt");
    fs.addFile(u"C:\\t\\a3.txt");
  }, {.folder = u"C:\\t", .searchText = u"a", .replacementText = u"b"}},
  PromiseCase{"case of ASCII letters only, and of other letters", [](FakeFileSystem& fs) {
    fs.addFile(u"C:\\t\\abc.txt");
    fs.addFile(u"C:\\t\\é_abc.txt");
  }, {.folder = u"C:\\t", .searchText = u"abc", .replacementText = u"ABC"}},
  PromiseCase{"non-ASCII case folded by the volume", [](FakeFileSystem& fs) {
    // é_1 becomes é1 and É1_ would become É1. They are one name only if folding reaches beyond
    // ASCII, so the plan has to match names as the volume does.
    fs.addFile(u"C:\\t\\é_1");
    fs.addFile(u"C:\\t\\É1_");
  }, {.folder = u"C:\\t", .searchText = u"_", .replacementText = u""}},
  PromiseCase{"new names differing only in case", [](FakeFileSystem& fs) {
    // a1.txt would become B1.txt. Compared exactly, that differs from b1.txt, so the job is not
    // refused as it is for a1.txt and b1.txt in the tree above; on the volume the two are still
    // one name.
    fs.addFile(u"C:\\t\\a1.txt");
    fs.addFile(u"C:\\t\\b1.txt");
  }, {.folder = u"C:\\t", .searchText = u"a", .replacementText = u"B"}},
  PromiseCase{"a new name the volume cannot give a file", [](FakeFileSystem& fs) {
    fs.addFile(u"C:\\t\\x:y_1");  // listed from elsewhere; "x:y1" is no name the volume takes
    fs.addFile(u"C:\\t\\z_2");
  }, {.folder = u"C:\\t", .searchText = u"_", .replacementText = u""}},
  PromiseCase{"an empty new name is the folder itself", [](FakeFileSystem& fs) {
    // "_" loses its only character, which leaves a path with nothing after the folder; x_ still
    // has the usable name x.
    fs.addFile(u"C:\\t\\_");
    fs.addFile(u"C:\\t\\x_");
  }, {.folder = u"C:\\t", .searchText = u"_", .replacementText = u""}},
  PromiseCase{"subfolders before their parent's files", [](FakeFileSystem& fs) {
    // Files lie on three levels, with x1 and x4 added on either side of the folder s, so a plan
    // and a run that walked the tree in different orders would give different lists.
    fs.addFile(u"C:\\t\\x1");
    fs.addFolder(u"C:\\t\\s");
    fs.addFile(u"C:\\t\\s\\x2");
    fs.addFolder(u"C:\\t\\s\\d");
    fs.addFile(u"C:\\t\\s\\d\\x3");
    fs.addFile(u"C:\\t\\x4");
  }, {.folder = u"C:\\t", .searchText = u"x", .replacementText = u"y", .subfoldersOn = true, .replaceAllOn = true}}
), testing_support::CaseName{});

}  // namespace
}  // namespace orvalis
