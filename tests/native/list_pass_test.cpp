// A job whose new names come from a list, on the in-memory volume: the rows that refuse it, each
// told with its line before anything moves; the files it touches (only those listed, whatever
// their attributes, at any depth); and its renames as moves, journaled, undone and resumed after
// a kill at any step.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <tuple>
#include <ostream>
#include <string>
#include <vector>

#include "engine/journal/resume.h"
#include "engine/journal/run_journal.h"
#include "engine/journal/undo.h"
#include "engine/name_list/name_list.h"
#include "engine/rename_plan.h"
#include "engine/rename_run.h"
#include "support/fake_file_system.h"
#include "support/memory_journal_file.h"
#include "support/recording_notifier.h"
#include "support/test_text_services.h"

namespace orvalis {
namespace {

using namespace testing;

// other\a.txt repeats the bare name of the top a.txt, so matching rows by bare name instead of by
// path under C:\t would show up in the tree text. keep.txt serves as a name already held, and the
// hidden system file as one whose attributes must not exclude it.
void buildTree(FakeFileSystem& fs) {
  fs.addFolder(u"C:\\t");
  for (const char16_t* name : {u"a.txt", u"b.txt", u"c.txt", u"keep.txt"}) fs.addFile(Text(u"C:\\t\\") + name);
  fs.addFile(u"C:\\t\\secret.txt", kAttributeHidden | kAttributeSystem);
  fs.addFolder(u"C:\\t\\sub");
  fs.addFile(u"C:\\t\\sub\\x.txt");
  fs.addFolder(u"C:\\t\\other");
  fs.addFile(u"C:\\t\\other\\a.txt");
}

// Takes the list through the real reader, so line numbers and row refusals come from the same
// bytes a list file would hold. A bad row is not a problem of the list as a whole: the refusing
// cases below expect None here too, and their refusals travel beside the rows. The EXPECT records
// a failure but does not stop the test.
RenameRequest listRequest(std::string_view bytes) {
  NameListReading read = readNameList(bytes, ListEncodingChoice::Detect, testTextServices());
  EXPECT_EQ(read.problem, ListProblem::None);
  auto names = std::make_shared<NamesFromList>();
  names->rows = std::move(read.list);
  names->refused = std::move(read.refusals);
  RenameRequest request;
  request.folder = u"C:\\t";
  request.namesFromList = std::move(names);
  return request;
}

// The control holds only a pointer, so the services must outlive each run that uses it.
RunControl withText() {
  RunControl control;
  control.textServices = &testTextServices();
  return control;
}

struct RefusalCase {
  const char* label;
  const char* list;
  // The refusals in the order they are told: problem, line, old name joined to C:\t.
  std::vector<std::tuple<RowProblem, std::uint32_t, Text>> refusals;
  Text warning;  // the job's one warning
};

// GoogleTest finds this through the argument's namespace and prints the label in failures;
// otherwise it would dump the struct's bytes.
void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.label; }

class ARefusingList : public ::testing::TestWithParam<RefusalCase> {};

// The same list is refused twice over one tree: first by planning alone, which exposes the
// refusals row by row, then by a full run, which shows the user's warning. The second pass relies
// on the first having moved nothing, and the last comparison covers both.
TEST_P(ARefusingList, IsToldRowByRowWithItsLinesAndRenamesNothing) {
  const RefusalCase& row = GetParam();
  FakeFileSystem fs;
  buildTree(fs);
  const std::string before = fs.toString();
  RecordingNotifier planned;
  RenamePlan plan;
  EXPECT_EQ(planRename(fs, planned, listRequest(row.list), plan, withText()), PlanOutcome::Refused);
  std::vector<std::tuple<RowProblem, std::uint32_t, Text>> told;
  for (const RenamePlan::ListRefusal& refusal : plan.listRefusals()) {
    // Problem, line and path are compared as one ordered vector, so refusals told in another order
    // fail as well.
    told.emplace_back(refusal.row.problem, refusal.row.line, refusal.path);
  }
  EXPECT_EQ(told, row.refusals);

  // A notifier of its own keeps the messages from planning out of what the run is checked for.
  RecordingNotifier ran;
  MemoryJournalFile journal;
  RunJournal runJournal(journal);
  EXPECT_EQ(runRename(fs, ran, listRequest(row.list), withText(), &runJournal), RunOutcome::Refused);
  // Stops here when nothing was shown, since front() of an empty vector is undefined.
  ASSERT_FALSE(ran.shown.empty());
  EXPECT_EQ(ran.shown.front(), u"warning: " + row.warning);
  EXPECT_EQ(fs.toString(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ARefusingList,
    ::testing::Values(
        RefusalCase{"a row naming a file that is not there",
                    "a.txt,x.txt\r\nnope.txt,y.txt\r\n",
                    {{RowProblem::NotFound, 2, u"C:\\t\\nope.txt"}},
                    u"一覧の 2 行目: nope.txt はありません。"},
        RefusalCase{"a folder named as a file",
                    "sub,y\n",
                    {{RowProblem::NotFound, 1, u"C:\\t\\sub"}},
                    u"一覧の 1 行目: sub はありません。"},
        RefusalCase{"a file named by two rows, as the volume matches names",
                    "old,new\na.txt,x.txt\nb.txt,y.txt\nA.TXT,z.txt\n",
                    {{RowProblem::ListedTwice, 4, u"C:\\t\\A.TXT"}},
                    u"一覧の 2 行目と 4 行目が同じファイル A.TXT を指しています。"},
        RefusalCase{"a new name holding a separator",
                    "a.txt,x\\y.txt\n",
                    {{RowProblem::BadNewName, 1, u"C:\\t\\a.txt"}},
                    u"一覧の 1 行目の新しい名前「x\\y.txt」はファイル名に使えません。\nC:\\t\\a.txt"},
        RefusalCase{"a new name holding a character names cannot hold",
                    "b.txt,ok.txt\na.txt,x*.txt\n",
                    {{RowProblem::BadNewName, 2, u"C:\\t\\a.txt"}},
                    u"一覧の 2 行目の新しい名前「x*.txt」はファイル名に使えません。\nC:\\t\\a.txt"},
        RefusalCase{"an old name that climbs out of the folder",
                    "..\\t\\a.txt,x.txt\n",
                    {{RowProblem::BadOldName, 1, u"C:\\t\\..\\t\\a.txt"}},
                    u"一覧の 1 行目の元の名前「..\\t\\a.txt」は、フォルダの中のファイルを指していません。"},
        RefusalCase{"a row of one cell",
                    "a.txt\n",
                    {{RowProblem::OneCell, 1, u"C:\\t\\a.txt"}},
                    u"一覧の 1 行目に新しい名前がありません。元の名前と新しい名前をコンマかタブで区切ってください。\nC:\\t\\a.txt"},
        RefusalCase{"a question mark Shift_JIS may have left, told before the rows above it",
                    "nope.txt,x.txt\nb.txt,c\\d\na.txt,x?.txt\n",
                    {{RowProblem::LostCharacter, 3, u"C:\\t\\a.txt"},
                     {RowProblem::NotFound, 1, u"C:\\t\\nope.txt"},
                     {RowProblem::BadNewName, 2, u"C:\\t\\b.txt"}},
                    u"一覧の 3 行目の「?」は、Shift_JIS で保存したときに失われた文字の可能性があります。"
                    u"「CSV UTF-8」で保存し直してください。\nC:\\t\\a.txt"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) {
      // Test names may hold only letters, digits and underscores, so "a row of one cell" becomes
      // a_row_of_one_cell. Labels must still differ after that. The cast is needed because isalnum
      // is undefined for negative char values.
      std::string name;
      for (const char* c = info.param.label; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// Only plans, so the tree never changes. Of the five rows after the header, c.txt and a.txt yield
// no plan row, b.txt is refused and the other two are renames. The new name y.txt stays in sub,
// the folder of its old name.
TEST(AList, RenamesOnlyItsRowsWhateverTheirAttributesAndLeavesEveryOtherFileHoldingItsName) {
  FakeFileSystem fs;
  buildTree(fs);
  RecordingNotifier notifier;
  RenamePlan plan;
  // keep.txt is no row's: b.txt may not take its name. A new name empty or the same is no rename.
  const char* list = "元の名前,新しい名前\nsecret.txt,open.txt\nsub/x.txt,y.txt\nb.txt,keep.txt\nc.txt,\na.txt,a.txt\n";
  // One taken name is enough to refuse the whole plan, yet the plan still carries its rows, the
  // good renames among them.
  ASSERT_EQ(planRename(fs, notifier, listRequest(list), plan, withText()), PlanOutcome::Refused);
  std::vector<std::pair<PlanRowKind, Text>> rows;
  for (const PlanRow& row : plan.rows()) rows.emplace_back(row.kind, plan.path(row) + u" > " + plan.newPath(row));
  const std::vector<std::pair<PlanRowKind, Text>> expected{
      {PlanRowKind::RefusedTaken, u"C:\\t\\b.txt > C:\\t\\keep.txt"},
      {PlanRowKind::Rename, u"C:\\t\\secret.txt > C:\\t\\open.txt"},
      {PlanRowKind::Rename, u"C:\\t\\sub\\x.txt > C:\\t\\sub\\y.txt"},
  };
  EXPECT_EQ(rows, expected);
  // A name already held by another file is reported as a plan row, not as a refusal of the list.
  EXPECT_TRUE(plan.listRefusals().empty());
}

struct MovesCase {
  const char* label;
  const char* list;
  // A swap leaves the same set of names, so its expected text depends on their order, b.txt before
  // a.txt.
  const char* expected;  // a line the tree holds once renamed
};

void PrintTo(const MovesCase& row, std::ostream* out) { *out << row.label; }

// Builds the reference trees from a fresh volume: the start tree, or the one an uninterrupted run
// without a journal leaves.
std::string treeAfter(const char* list, bool renamed) {
  FakeFileSystem fs;
  buildTree(fs);
  RecordingNotifier notifier;
  if (renamed) {
    EXPECT_EQ(runRename(fs, notifier, listRequest(list), withText()), RunOutcome::Completed);
  }
  return fs.toString();
}

// Repeats the run from a fresh tree and kills it after the given number of steps. What survives is
// the disk and the journal, which undo or resume then work on, as after a restart.
struct CrashedListRun {
  CrashedListRun(const char* list, long steps) {
    buildTree(disk);
    // One counter is shared by the volume and the journal, so the kill can fall on a move or on a
    // journal write.
    Crash crash{steps};
    journal.crash = &crash;
    CrashingFileSystem dying(disk, crash);
    RecordingNotifier ignored;
    RunJournal runJournal(journal);
    runRename(dying, ignored, listRequest(list), withText(), &runJournal);
    crashed = crash.crashed;
    // crash is a local of this constructor; the journal outlives it and must not keep the pointer.
    journal.crash = nullptr;
  }
  FakeFileSystem disk;
  MemoryJournalFile journal;
  bool crashed = false;
};

class AListsMoves : public ::testing::TestWithParam<MovesCase> {};

// Tries each cut point in turn, 0, 1, 2 and so on, until a run finishes without being killed. Undo
// and resume each change the disk and journal, so each gets its own run killed at the same step.
TEST_P(AListsMoves, KilledAtAnyStepAreUndoneToTheTreeAsItWasAndResumedToTheTreeItAsks) {
  const char* list = GetParam().list;
  const std::string before = treeAfter(list, false);
  const std::string planned = treeAfter(list, true);
  EXPECT_NE(planned.find(GetParam().expected), std::string::npos) << planned;
  long steps = 0;
  for (;; ++steps) {
    CrashedListRun forUndo(list, steps);
    if (!forUndo.crashed) break;
    SCOPED_TRACE("killed after " + std::to_string(steps) + " steps");
    RecordingNotifier notifier;
    const UndoOutcome undone = undoNewestRun(forUndo.disk, notifier, forUndo.journal);
    // A kill early enough leaves nothing to undo. That is accepted only together with the next
    // check, that the tree is as it was.
    EXPECT_TRUE(undone == UndoOutcome::Undone || undone == UndoOutcome::NothingToUndo);
    EXPECT_EQ(forUndo.disk.toString(), before);

    CrashedListRun forResume(list, steps);
    const RunOutcome resumed = resumeCutShortRun(forResume.disk, notifier, forResume.journal);
    // Refusal is allowed only where the killed run had left the tree unchanged; otherwise resuming
    // must complete.
    if (resumed == RunOutcome::Refused) {
      EXPECT_EQ(forResume.disk.toString(), before);
    } else {
      EXPECT_EQ(resumed, RunOutcome::Completed);
      EXPECT_EQ(forResume.disk.toString(), planned);
    }
  }
  // Steps 0 to n-1 were killed and n was not, so this asks for at least five cut points and keeps
  // the loop from passing by ending at once.
  EXPECT_GT(steps, 4);
}

// These labels become test names unchanged, so a new one may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Lists, AListsMoves,
    ::testing::Values(
        // Each rename needs the next one made first; the rows in any order.
        MovesCase{"a_shift_down_a_chain", "c.txt,d.txt\na.txt,b.txt\nb.txt,c.txt\nsub\\x.txt,x2.txt\n",
                  "    d.txt\n"},
        // Each needs the other's name: through a temporary name.
        MovesCase{"a_swap", "a.txt,b.txt\nb.txt,a.txt\n", "    b.txt\n    a.txt\n"}),
    [](const ::testing::TestParamInfo<MovesCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace orvalis
