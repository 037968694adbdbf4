// The snapshot of a tree: a plan made on it is the plan made on the tree it was taken from, and
// once taken it never goes back to that tree.
#include "engine/snapshot_file_system.h"

#include <gtest/gtest.h>

#include <atomic>

#include "engine/rename_plan.h"
#include "support/fake_file_system.h"
#include "support/fake_volume_names.h"
#include "support/recording_notifier.h"
#include "support/test_text_services.h"

namespace orvalis {
namespace {

using namespace testing;

std::vector<Text> rowsOf(const RenamePlan& plan) {
  std::vector<Text> rows;
  for (const PlanRow& row : plan.rows()) {
    const Text kind = isRefusal(row.kind) ? u"refused" : row.kind == PlanRowKind::Rename ? u"rename" : u"left";
    rows.push_back(kind + u" " + plan.path(row) + u" -> " + plan.newPath(row));
  }
  return rows;
}

// A tree with each thing a walk meets: a subfolder, a folder that cannot be listed, a link back
// up, a hidden file, and new names that a file the rule leaves alone already has.
void addMixedTree(FakeFileSystem& fs) {
  fs.addFolder(u"C:\\t");
  fs.addFile(u"C:\\t\\a1.txt");
  fs.addFile(u"C:\\t\\b1.txt");  // a1.txt's new name, a file of its own
  fs.addFile(u"C:\\t\\a2.jpg");
  fs.addFile(u"C:\\t\\secret_a.txt", kAttributeHidden);
  fs.addFolder(u"C:\\t\\s");
  fs.addFile(u"C:\\t\\s\\xa.txt");
  fs.addFile(u"C:\\t\\s\\xb.txt");
  fs.addLink(u"C:\\t\\s\\up", u"C:\\t");
  fs.addFolder(u"C:\\t\\locked");
  fs.failListing(u"C:\\t\\locked");
}

struct PlanCase {
  const char* edge;
  RenameRequest request;
  friend void PrintTo(const PlanCase& planCase, std::ostream* out) { *out << planCase.edge; }
};

class PlanOnSnapshot : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanOnSnapshot, IsThePlanOfTheTreeItWasTakenFrom) {
  FakeFileSystem fs;
  addMixedTree(fs);
  const RenameRequest& request = GetParam().request;
  SnapshotFileSystem snapshot(fs);
  ASSERT_TRUE(snapshot.take(request.folder, request.subfoldersOn));

  RecordingNotifier onDisk, fromSnapshot;
  RenamePlan expected, planned;
  const PlanOutcome expectedOutcome = planRename(fs, onDisk, request, expected);
  EXPECT_EQ(planRename(snapshot, fromSnapshot, request, planned), expectedOutcome);
  EXPECT_EQ(rowsOf(planned), rowsOf(expected)) << fs;
  EXPECT_EQ(fromSnapshot.shown, onDisk.shown);
}

INSTANTIATE_TEST_SUITE_P(
    EachWalk, PlanOnSnapshot,
    ::testing::Values(
        // the top folder only: a1.txt's new name is taken, a2.jpg renamed
        PlanCase{"top_folder_only", {.folder = u"C:\\t", .searchText = u"a", .replacementText = u"b"}},
        // every folder: the unlistable one and the two names that become one are refused
        PlanCase{"with_subfolders",
                 {.folder = u"C:\\t", .searchText = u"a", .replacementText = u"b", .subfoldersOn = true}},
        // the extension filter and replace-all
        PlanCase{"filtered", {.folder = u"C:\\t", .extensionFilter = u"jpg", .searchText = u"a",
                              .replacementText = u"z", .subfoldersOn = true, .replaceAllOn = true}},
        // a new name that still holds the search text asks whether that path exists
        PlanCase{"new_name_holds_search", {.folder = u"C:\\t", .searchText = u"1", .replacementText = u"1.txt"}},
        // a folder that is not there is refused as on the disk
        PlanCase{"missing_folder", {.folder = u"C:\\nowhere", .searchText = u"a", .replacementText = u"b"}},
        // a file named as the folder
        PlanCase{"folder_is_a_file", {.folder = u"C:\\t\\a1.txt", .searchText = u"a", .replacementText = u"b"}}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.edge); });

TEST(SnapshotFileSystem, ServesEveryPlanAfterTheFirstFromMemoryAndMovesNothing) {
  FakeFileSystem fs;
  addMixedTree(fs);
  SnapshotFileSystem snapshot(fs);
  ASSERT_TRUE(snapshot.take(u"C:\\t", true));
  EXPECT_EQ(snapshot.entryCount(), 9u);  // "." and ".." are not kept

  int listed = 0;
  fs.beforeListing = [&](const Text&) { ++listed; };
  fs.remove(u"C:\\t\\b1.txt");
  RecordingNotifier notifier;
  RenamePlan plan;
  EXPECT_EQ(planRename(snapshot, notifier, {.folder = u"C:\\t", .searchText = u"a", .replacementText = u"b"}, plan),
            PlanOutcome::Refused);
  EXPECT_EQ(listed, 0);
  // b1.txt is still there as far as the snapshot knows.
  EXPECT_EQ(rowsOf(plan), (std::vector<Text>{u"refused C:\\t\\a1.txt -> C:\\t\\b1.txt", u"refused C:\\t\\b1.txt -> C:\\t\\b1.txt",
                                 u"rename C:\\t\\a2.jpg -> C:\\t\\b2.jpg"}));
  EXPECT_EQ(snapshot.move(u"C:\\t\\a2.jpg", u"C:\\t\\b2.jpg"), MoveResult::Failed);
  EXPECT_EQ(fs.names(u"C:\\t")[1], u"a2.jpg");
}

TEST(SnapshotFileSystem, TakenAgainReadsTheTreeAsItIsNow) {
  FakeFileSystem fs;
  addMixedTree(fs);
  SnapshotFileSystem snapshot(fs);
  ASSERT_TRUE(snapshot.take(u"C:\\t", false));
  fs.addFile(u"C:\\t\\new.txt");
  ASSERT_TRUE(snapshot.take(u"C:\\t", false));
  EXPECT_TRUE(snapshot.exists(u"C:\\t\\NEW.TXT"));  // matched as the volume matches names
  EXPECT_TRUE(snapshot.isDirectory(u"C:\\t\\s"));
  EXPECT_FALSE(snapshot.isDirectory(u"C:\\t\\new.txt"));
  EXPECT_FALSE(snapshot.exists(u"C:\\t\\s\\xa.txt"));  // never read without subfolders
}

// Counts the entries it is told of.
class CountingProgress final : public RunProgress {
 public:
  void checking(std::size_t filesChecked) override { last = filesChecked; }
  void renaming(std::size_t, std::size_t) override {}
  std::size_t last = 0;
};

TEST(SnapshotFileSystem, TellsItsProgressOfEveryEntryRead) {
  FakeFileSystem fs;
  addMixedTree(fs);
  SnapshotFileSystem snapshot(fs);
  CountingProgress progress;
  ASSERT_TRUE(snapshot.take(u"C:\\t", true, nullptr, &progress));
  EXPECT_EQ(progress.last, 9u);
}

TEST(SnapshotFileSystem, StoppedBeforeItEndsHoldsNothing) {
  FakeFileSystem fs;
  addMixedTree(fs);
  std::atomic<bool> stop{false};
  fs.beforeListing = [&](const Text& folder) {
    if (folder == u"C:\\t\\s") stop = true;
  };
  SnapshotFileSystem snapshot(fs);
  EXPECT_FALSE(snapshot.take(u"C:\\t", true, &stop));
  EXPECT_EQ(snapshot.entryCount(), 0u);
  EXPECT_FALSE(snapshot.exists(u"C:\\t"));
}

// The test's text services, counting the comparisons asked of them.
class CountingOrder final : public TextServices {
 public:
  char32_t foldCase(char32_t c) const override { return base().foldCase(c); }
  bool isLetterOrDigit(char32_t c) const override { return base().isLetterOrDigit(c); }
  bool isSpace(char32_t c) const override { return base().isSpace(c); }
  int compareNatural(TextView a, TextView b) const override {
    ++comparisons;
    return base().compareNatural(a, b);
  }
  Text composed(TextView text) const override { return base().composed(text); }
  Text toHalfWidth(TextView text) const override { return base().toHalfWidth(text); }
  Text toFullWidth(TextView text) const override { return base().toFullWidth(text); }
  Text toKatakana(TextView text) const override { return base().toKatakana(text); }
  Text toHiragana(TextView text) const override { return base().toHiragana(text); }
  Text toUpper(TextView text) const override { return base().toUpper(text); }
  Text toLower(TextView text) const override { return base().toLower(text); }
  std::optional<Text> decodeCp932(std::string_view bytes) const override { return base().decodeCp932(bytes); }
  mutable int comparisons = 0;

 private:
  static const TextServices& base() { return orvalis::testing::testTextServices(); }
};

// The workbench plans again at every keystroke from a snapshot it put in natural order once: a
// plan by the same rules takes the files in that order as they come, one by other rules orders
// them itself, and either way the rows come in natural order.
TEST(SnapshotFileSystem, PutInOrderOnceGivesPlansByTheSameRulesTheirOrderWithoutAComparison) {
  FakeFileSystem fs;
  fs.addFolder(u"C:\\t");
  for (const char16_t* name : {u"a10.txt", u"a9.txt", u"a1.txt"}) fs.addFile(Text(u"C:\\t\\") + name);
  fs.addFolder(u"C:\\t\\s10");
  fs.addFile(u"C:\\t\\s10\\a.txt");
  fs.addFolder(u"C:\\t\\s9");
  fs.addFile(u"C:\\t\\s9\\a.txt");
  CountingOrder order, other;
  SnapshotFileSystem snapshot(fs, &order);
  ASSERT_TRUE(snapshot.take(u"C:\\t", true));
  const RenameRequest request{.folder = u"C:\\t", .searchText = u"a", .replacementText = u"b", .subfoldersOn = true};
  const std::vector<Text> expected{
      u"rename C:\\t\\a1.txt -> C:\\t\\b1.txt", u"rename C:\\t\\a9.txt -> C:\\t\\b9.txt",
      u"rename C:\\t\\a10.txt -> C:\\t\\b10.txt", u"rename C:\\t\\s9\\a.txt -> C:\\t\\s9\\b.txt",
      u"rename C:\\t\\s10\\a.txt -> C:\\t\\s10\\b.txt"};
  for (CountingOrder* rules : {&order, &other}) {
    rules->comparisons = 0;
    RecordingNotifier notifier;
    RenamePlan plan;
    RunControl control;
    control.textServices = rules;
    ASSERT_EQ(planRename(snapshot, notifier, request, plan, control), PlanOutcome::Planned);
    EXPECT_EQ(rowsOf(plan), expected);
    EXPECT_EQ(rules->comparisons == 0, rules == &order) << rules->comparisons << " comparisons";
  }
}

// A row as --dry-run writes it: what becomes of the file, its path and its new path.
Text lineOf(PlanRowKind kind, const Text& path, const Text& newPath) {
  const char16_t* word = u"";
  switch (kind) {
    case PlanRowKind::RefusedTaken: word = u"taken"; break;
    case PlanRowKind::RefusedSame: word = u"same"; break;
    case PlanRowKind::RefusedUnlistable: word = u"unlistable"; break;
    case PlanRowKind::RefusedTooComplex: word = u"too-complex"; break;
    case PlanRowKind::Rename: word = u"rename"; break;
    case PlanRowKind::NameTaken: word = u"skip"; break;
    case PlanRowKind::Unrepresentable: word = u"unrepresentable"; break;
    case PlanRowKind::UnusableName: word = u"unusable"; break;
    case PlanRowKind::NoDate: word = u"no-date"; break;
    case PlanRowKind::LeftOut: word = u"left-out"; break;
  }
  return Text(word) + u" " + path + u" -> " + newPath;
}

class DryRunLines final : public PlanRowSink {
 public:
  void onRow(PlanRowKind kind, const Text& path, const Text& newPath) override {
    lines.push_back(lineOf(kind, path, newPath));
  }
  std::vector<Text> lines;
};

struct StoredNameCase {
  const char* edge;
  std::vector<Text> files;  // in C:\t
  std::vector<Text> folders;  // in C:\t, never renamed
  Text search;
  Text replacement;
  std::vector<Text> rows;
  friend void PrintTo(const StoredNameCase& row, std::ostream* out) { *out << row.edge; }
};

class WorkbenchOnAWin32Volume : public ::testing::TestWithParam<StoredNameCase> {};

// The workbench plans from a snapshot of the volume, --dry-run from the volume itself: where the
// volume stores a name otherwise than asked, or refuses it, both say what the run does.
TEST_P(WorkbenchOnAWin32Volume, ShowsTheRowsTheDryRunWritesForNamesTheVolumeChangesOrRefuses) {
  const StoredNameCase& row = GetParam();
  FakeFileSystem fs(win32StoringNames());
  fs.addFolder(u"C:\\t");
  for (const Text& file : row.files) fs.addFile(u"C:\\t\\" + file);
  for (const Text& folder : row.folders) fs.addFolder(u"C:\\t\\" + folder);
  const RenameRequest request{.folder = u"C:\\t", .searchText = row.search, .replacementText = row.replacement};

  RecordingNotifier dryRunNotifier, workbenchNotifier;
  DryRunLines dryRun;
  const PlanOutcome outcome = streamPlan(fs, dryRunNotifier, request, dryRun);
  SnapshotFileSystem snapshot(fs);
  ASSERT_TRUE(snapshot.take(request.folder, request.subfoldersOn));
  RenamePlan workbench;
  EXPECT_EQ(planRename(snapshot, workbenchNotifier, request, workbench), outcome);
  std::vector<Text> rows;
  for (const PlanRow& planned : workbench.rows()) {
    rows.push_back(lineOf(planned.kind, workbench.path(planned), workbench.newPath(planned)));
  }
  EXPECT_EQ(rows, dryRun.lines) << fs;
  EXPECT_EQ(rows, row.rows) << fs;
}

INSTANTIATE_TEST_SUITE_P(
    StoredNames, WorkbenchOnAWin32Volume,
    ::testing::Values(
        // the trailing dot goes: the file is named cy
        StoredNameCase{"trailing_dot", {u"cx"}, {}, u"x", u"y.", {u"rename C:\\t\\cx -> C:\\t\\cy"}},
        // and so do trailing spaces and dots together
        StoredNameCase{"trailing_spaces", {u"dx"}, {}, u"x", u"y . ", {u"rename C:\\t\\dx -> C:\\t\\dy"}},
        // ay. is stored as ay, which a folder already has: ax is left alone
        StoredNameCase{"stored_name_taken", {u"ax"}, {u"ay"}, u"x", u"y.", {u"skip C:\\t\\ax -> C:\\t\\ay"}},
        // a name of dots only is stored as nothing, which is the folder itself
        StoredNameCase{"dots_only", {u"x"}, {}, u"x", u"..", {u"skip C:\\t\\x -> C:\\t\\"}},
        // device names are no file's
        StoredNameCase{"device_name", {u"conx", u"nulx.txt"}, {}, u"x", u"",
                       {u"unusable C:\\t\\conx -> C:\\t\\con", u"unusable C:\\t\\nulx.txt -> C:\\t\\nul.txt"}},
        // a name longer than a volume stores in one name
        StoredNameCase{"too_long", {u"ex"}, {}, u"x", Text(255, u'e'),
                       {u"unusable C:\\t\\ex -> C:\\t\\" + Text(256, u'e')}}),
    [](const ::testing::TestParamInfo<StoredNameCase>& info) { return std::string(info.param.edge); });

}  // namespace
}  // namespace orvalis
