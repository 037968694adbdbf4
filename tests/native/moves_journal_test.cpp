// Jobs whose new names are names their own files leave, run through the journal on an in-memory
// volume: made in an order in which every rename finds its new name free, and, killed after
// any single step, undone to every old name or resumed to every new one, each file keeping
// its identity.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>

#include "case_name.h"
#include "engine/journal/keep.h"
#include "engine/journal/resume.h"
#include "engine/journal/run_journal.h"
#include "engine/journal/undo.h"
#include "engine/rename_plan.h"
#include "engine/rename_run.h"
#include "support/fake_file_system.h"
#include "support/memory_journal_file.h"
#include "engine/messages.h"
#include "support/recording_notifier.h"
#include "support/test_text_services.h"

namespace orvalis {

// A file's identity in a failure's output: the fake volume's file id is enough to tell files apart.
void PrintTo(const FileIdentity& identity, std::ostream* out) { *out << "#" << identity.index; }

namespace {

using namespace testing;

const Text kFolder = u"C:\\t";

struct MovesJob {
  const char* description;
  std::vector<Text> names;  // the folder's files, in the order they are made
  RenameRequest request;    // its folder is kFolder
  std::vector<std::pair<Text, Text>> renamed;  // old name, new name: the rest stay
  bool lastingIds = true;  // false: a volume that tells files by size and time (FAT, a share)
  bool keepsCase = false;  // a volume that keeps the old spelling after a change of case alone (Wine)
};

void PrintTo(const MovesJob& job, std::ostream* out) { *out << job.description; }

RenameRequest numbering(Text search, Text replacement, std::uint64_t start) {
  RenameRequest request{kFolder, u"", std::move(search), std::move(replacement)};
  request.regexOn = true;
  request.numbering.on = true;
  request.numbering.start = start;
  return request;
}

RenameRequest regex(Text search, Text replacement) {
  RenameRequest request{kFolder, u"", std::move(search), std::move(replacement)};
  request.regexOn = true;
  return request;
}

using Files = std::map<Text, FileIdentity>;

Files filesIn(FakeFileSystem& fs) {
  Files files;
  auto listing = fs.openListing(kFolder);
  ListingEntry entry;
  while (listing->next(entry)) {
    if (entry.name != u"." && entry.name != u"..") files[entry.name] = entry.identity;
  }
  return files;
}

// The run killed at the step with that number, counting moves and journal writes (-1: never);
// whether the kill came before the run ended.
bool runKilledAt(FakeFileSystem& disk, MemoryJournalFile& journal, const RenameRequest& request, long steps,
                 const RunControl& control = {}) {
  Crash crash{steps};
  journal.crash = &crash;
  CrashingFileSystem dying(disk, crash);
  RecordingNotifier ignored;
  RunJournal runJournal(journal);
  runRename(dying, ignored, request, control, &runJournal);
  journal.crash = nullptr;
  return crash.crashed;
}

class MovesJobTest : public ::testing::TestWithParam<MovesJob> {
 protected:
  void build(FakeFileSystem& fs) const {
    fs.lastingIds = GetParam().lastingIds;
    fs.keepsCaseOnMove = GetParam().keepsCase;
    fs.addFolder(kFolder);
    for (const Text& name : GetParam().names) fs.addFile(kFolder + u"\\" + name);
  }
  // The files once the job is done: each renamed file's identity under its new name.
  Files planned() const {
    FakeFileSystem fs;
    build(fs);
    Files before = filesIn(fs);
    Files after = before;
    for (const auto& [name, newName] : GetParam().renamed) after.erase(name);
    for (const auto& [name, newName] : GetParam().renamed) after[newName] = before[name];
    return after;
  }
  RunControl control() const {
    RunControl control;
    control.textServices = &testTextServices();
    return control;
  }
};

TEST_P(MovesJobTest, RenamesEveryFileIntoANameItsFilesLeaveAndUndoesIt) {
  FakeFileSystem fs;
  build(fs);
  const Files before = filesIn(fs);
  MemoryJournalFile journal;
  RecordingNotifier notifier;
  RunJournal runJournal(journal);
  ASSERT_EQ(runRename(fs, notifier, GetParam().request, control(), &runJournal), RunOutcome::Completed) << fs;
  EXPECT_EQ(filesIn(fs), planned());
  ASSERT_EQ(undoNewestRun(fs, notifier, journal, control()), UndoOutcome::Undone) << fs;
  EXPECT_EQ(filesIn(fs), before);
}

TEST_P(MovesJobTest, KilledAfterAnySingleStepIsUndoneToEveryOldNameOrResumedToEveryNewOne) {
  FakeFileSystem fresh;
  build(fresh);
  const Files before = filesIn(fresh);
  const Files after = planned();
  for (long steps = 0;; ++steps) {
    SCOPED_TRACE("killed after " + std::to_string(steps) + " steps");
    bool crashed = false;
    for (const bool undo : {true, false}) {
      FakeFileSystem disk;
      build(disk);
      MemoryJournalFile journal;
      crashed = runKilledAt(disk, journal, GetParam().request, steps, control());
      RecordingNotifier notifier;
      if (undo) {
        const UndoOutcome undone = undoNewestRun(disk, notifier, journal, control());
        EXPECT_TRUE(undone == UndoOutcome::Undone || undone == UndoOutcome::NothingToUndo) << disk;
        EXPECT_EQ(filesIn(disk), before) << disk << journal.content;
      } else if (crashed) {
        const RunOutcome resumed = resumeCutShortRun(disk, notifier, journal, control());
        // A kill before the plan was whole leaves nothing renamed and nothing to resume.
        EXPECT_EQ(filesIn(disk), resumed == RunOutcome::Refused ? before : after) << disk;
      }
    }
    if (!crashed) break;
  }
}

// An undo or a resume is journaled too: killed after any single step of its own, the same job
// again finishes it, every file at its old name or at its new one and no temporary name.
TEST_P(MovesJobTest, AnUndoOrAResumeKilledAfterAnySingleStepIsFinishedByTheSameJobAgain) {
  FakeFileSystem fresh;
  build(fresh);
  const Files before = filesIn(fresh);
  const Files after = planned();
  // The run killed at its first move, its plan on disk: the most steps that move nothing.
  long firstMove = 0;
  for (;; ++firstMove) {
    FakeFileSystem trial;
    build(trial);
    MemoryJournalFile journal;
    runKilledAt(trial, journal, GetParam().request, firstMove, control());
    if (!trial.moves().empty()) break;
  }
  for (const bool undo : {true, false}) {
    for (long steps = 0;; ++steps) {
      SCOPED_TRACE(std::string(undo ? "undo" : "resume") + " killed after " + std::to_string(steps) + " steps");
      FakeFileSystem disk;
      build(disk);
      MemoryJournalFile journal;
      RecordingNotifier ignored;
      runKilledAt(disk, journal, GetParam().request, undo ? -1 : firstMove - 1, control());
      Crash crash{steps};
      {
        journal.crash = &crash;
        CrashingFileSystem dying(disk, crash);
        if (undo) {
          undoNewestRun(dying, ignored, journal, control());
        } else {
          resumeCutShortRun(dying, ignored, journal, control());
        }
        journal.crash = nullptr;
      }
      RecordingNotifier notifier;
      if (undo) {
        undoNewestRun(disk, notifier, journal, control());
      } else {
        resumeCutShortRun(disk, notifier, journal, control());
      }
      EXPECT_EQ(filesIn(disk), undo ? before : after) << disk << journal.content;
      if (!crash.crashed) break;
    }
  }
}

// Kept as the kill left it, a file between the two steps of its cycle stays at its temporary
// name: the keep names it with its old name, and undo still gives every old name.
TEST_P(MovesJobTest, KeptAfterAnySingleStepNamesEveryFileLeftAtATemporaryNameAndIsStillUndone) {
  FakeFileSystem fresh;
  build(fresh);
  const Files before = filesIn(fresh);
  for (long steps = 0;; ++steps) {
    SCOPED_TRACE("killed after " + std::to_string(steps) + " steps");
    FakeFileSystem disk;
    build(disk);
    MemoryJournalFile journal;
    if (!runKilledAt(disk, journal, GetParam().request, steps, control())) break;
    Text expected(u"warning: 入れ替えの途中の一時的な名前のままのファイルがあります。元に戻すと元の名前になります。");
    for (const auto& [name, identity] : filesIn(disk)) {
      if (!name.starts_with(u"~orvalis-")) continue;
      const auto old = std::find_if(before.begin(), before.end(), [&](const auto& file) { return file.second == identity; });
      ASSERT_NE(old, before.end());
      expected += u"\n" + kFolder + u"\\" + name + u"（元の名前: " + kFolder + u"\\" + old->first + u"）";
    }
    const bool leftAtTemporary = expected.find(u'\n') != Text::npos;
    RecordingNotifier notifier;
    const KeepOutcome kept = keepCutShortRun(disk, notifier, journal, control());
    if (kept == KeepOutcome::NothingToKeep) continue;  // killed before its plan was whole
    EXPECT_EQ(kept, leftAtTemporary ? KeepOutcome::KeptWithTemporaryNames : KeepOutcome::Kept) << disk;
    EXPECT_EQ(notifier.shown, leftAtTemporary ? std::vector<Text>{expected} : std::vector<Text>{}) << disk;
    RecordingNotifier undone;
    undoNewestRun(disk, undone, journal, control());
    EXPECT_EQ(filesIn(disk), before) << disk << journal.content;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, MovesJobTest,
    ::testing::Values(
        MovesJob{"a shift up by one",
                 {u"f_1.jpg", u"f_2.jpg", u"f_3.jpg", u"f_4.jpg"},
                 numbering(u"^f_\\d+", u"f_{n}", 2),
                 {{u"f_1.jpg", u"f_2.jpg"}, {u"f_2.jpg", u"f_3.jpg"}, {u"f_3.jpg", u"f_4.jpg"}, {u"f_4.jpg", u"f_5.jpg"}}},
        MovesJob{"a shift down by one",
                 {u"f_2.jpg", u"f_3.jpg", u"f_4.jpg"},
                 numbering(u"^f_\\d+", u"f_{n}", 1),
                 {{u"f_2.jpg", u"f_1.jpg"}, {u"f_3.jpg", u"f_2.jpg"}, {u"f_4.jpg", u"f_3.jpg"}}},
        MovesJob{"gaps closed in place",
                 {u"1.jpg", u"2.jpg", u"4.jpg", u"7.jpg", u"9.jpg"},
                 numbering(u"^\\d+", u"{n}", 1),
                 {{u"4.jpg", u"3.jpg"}, {u"7.jpg", u"4.jpg"}, {u"9.jpg", u"5.jpg"}}},
        MovesJob{"a swap",
                 {u"a_b", u"b_a", u"keep"},
                 regex(u"^(\\w)_(\\w)$", u"$2_$1"),
                 {{u"a_b", u"b_a"}, {u"b_a", u"a_b"}}},
        MovesJob{"a swap on a volume that tells files by size and time",
                 {u"a_b", u"b_a"},
                 regex(u"^(\\w)_(\\w)$", u"$2_$1"),
                 {{u"a_b", u"b_a"}, {u"b_a", u"a_b"}},
                 false},
        MovesJob{"a rotation of three",
                 {u"a_b_c", u"b_c_a", u"c_a_b"},
                 regex(u"^(\\w)_(\\w)_(\\w)$", u"$2_$3_$1"),
                 {{u"a_b_c", u"b_c_a"}, {u"b_c_a", u"c_a_b"}, {u"c_a_b", u"a_b_c"}}},
        MovesJob{"two swaps and a chain",
                 {u"a_b", u"b_a", u"c_d", u"d_c", u"x_1", u"x_2"},
                 regex(u"^(\\w)_(\\w)$", u"$2_$1"),
                 {{u"a_b", u"b_a"}, {u"b_a", u"a_b"}, {u"c_d", u"d_c"}, {u"d_c", u"c_d"}, {u"x_1", u"1_x"}, {u"x_2", u"2_x"}}},
        MovesJob{"a chain of names that grow",
                 {u"a", u"ab", u"abb"},
                 regex(u"^a", u"ab"),
                 {{u"a", u"ab"}, {u"ab", u"abb"}, {u"abb", u"abbb"}}},
        MovesJob{"a change of letter case alone",
                 {u"img_1.jpg", u"img_2.jpg", u"other.jpg"},
                 regex(u"^img", u"IMG"),
                 {{u"img_1.jpg", u"IMG_1.jpg"}, {u"img_2.jpg", u"IMG_2.jpg"}}},
        MovesJob{"a change of letter case alone on a volume that keeps the old spelling after one step",
                 {u"img_1.jpg", u"img_2.jpg", u"other.jpg"},
                 regex(u"^img", u"IMG"),
                 {{u"img_1.jpg", u"IMG_1.jpg"}, {u"img_2.jpg", u"IMG_2.jpg"}},
                 true,
                 true},
        MovesJob{"a swap of names that differ in letter case alone on a volume that keeps the old spelling",
                 {u"a_b", u"B_A"},
                 regex(u"^(\\w)_(\\w)$", u"$2_$1"),
                 {{u"a_b", u"b_a"}, {u"B_A", u"A_B"}},
                 true,
                 true}),
    testing_support::CaseName{});

// A volume that refuses the moves a test names: by their source's name, or every move after a
// number of them.
class RefusingFileSystem final : public FileSystem {
 public:
  explicit RefusingFileSystem(FileSystem& inner) : inner_(inner) {}
  std::function<bool(const Text& source, const Text& target)> refuses;

  std::unique_ptr<FolderListing> openListing(const Text& folder) override { return inner_.openListing(folder); }
  bool exists(const Text& path) override { return inner_.exists(path); }
  bool isDirectory(const Text& path) override { return inner_.isDirectory(path); }
  MoveResult move(const Text& source, const Text& target) override {
    if (refuses && refuses(source, target)) return MoveResult::Failed;
    return inner_.move(source, target);
  }
  std::optional<Text> storedName(const Text& path) override { return inner_.storedName(path); }
  const VolumeNames& names() const override { return inner_.names(); }

 private:
  FileSystem& inner_;
};

bool isTemporary(const Text& path) { return path.find(u"\\~orvalis-") != Text::npos; }

class CycleFailureTest : public ::testing::Test {
 protected:
  CycleFailureTest() {
    disk.addFolder(kFolder);
    for (const char16_t* name : {u"a_b", u"b_a", u"x_1"}) disk.addFile(kFolder + u"\\" + name);
    control.textServices = &testTextServices();
  }
  RunOutcome run(bool withJournal) {
    RunJournal runJournal(journal);
    return runRename(volume, notifier, regex(u"^(\\w)_(\\w)$", u"$2_$1"), control, withJournal ? &runJournal : nullptr);
  }

  FakeFileSystem disk;
  RefusingFileSystem volume{disk};
  MemoryJournalFile journal;
  RecordingNotifier notifier;
  RunControl control;
};

TEST_F(CycleFailureTest, ASwapIsJournaledAsATRecordCountedAsARenameAndAnHMarkForItsFirstStep) {
  ASSERT_EQ(run(true), RunOutcome::Completed);
  const std::string& written = journal.content;
  // The rename through a temporary name comes where its first step does, the chain's first.
  const std::size_t t = written.find("\nt\tC:\\\\t\\\\a_b\tC:\\\\t\\\\~orvalis-");
  ASSERT_NE(t, std::string::npos) << written;
  EXPECT_NE(written.find("\tC:\\\\t\\\\b_a\t", t), std::string::npos) << written;
  EXPECT_NE(written.find("\nplanned\t3\t"), std::string::npos) << written;
  EXPECT_NE(written.find("\nh\t2\t"), std::string::npos) << written;
  EXPECT_NE(written.find("\nd\t2\t"), std::string::npos) << written;
  EXPECT_EQ(disk.names(kFolder), (std::vector<Text>{u"b_a", u"a_b", u"1_x"})) << disk;
}

TEST_F(CycleFailureTest, ADamagedTemporaryRecordRefusesTheUndoBeforeAnythingMoves) {
  ASSERT_EQ(run(true), RunOutcome::Completed);
  const std::vector<Text> after = disk.names(kFolder);
  // The t record's temporary name edited by hand: its checksum no longer matches.
  journal.content.replace(journal.content.find("~orvalis-"), 9, "~other-");
  notifier.shown.clear();
  EXPECT_EQ(undoNewestRun(disk, notifier, journal, control), UndoOutcome::Refused);
  ASSERT_FALSE(notifier.shown.empty());
  EXPECT_TRUE(notifier.shown.front().starts_with(u"warning: 元に戻すための記録の ")) << printable(notifier.shown.front());
  EXPECT_EQ(disk.names(kFolder), after) << disk;
}

TEST_F(CycleFailureTest, AStepTheSystemRefusesPutsTheCycleBackAndTheRestOfTheJobGoesOn) {
  volume.refuses = [](const Text& source, const Text&) { return source == kFolder + u"\\b_a"; };
  EXPECT_EQ(run(true), RunOutcome::CompletedWithFailures);
  EXPECT_EQ(disk.names(kFolder), (std::vector<Text>{u"a_b", u"b_a", u"1_x"})) << disk;
  EXPECT_EQ(notifier.shown,
            (std::vector<Text>{u"warning: 入れ替えの途中で C:\\t\\b_a の名前を変えられなかったため、この組の 2 件は元の名前に戻しました。",
                               u"completion: リネームが完了しました。\n1 件のファイル名を変更しました。"}));
  // The journal says the cycle was put back: undo has only the chain to walk back.
  volume.refuses = nullptr;
  ASSERT_EQ(undoNewestRun(disk, notifier, journal, control), UndoOutcome::Undone);
  EXPECT_EQ(disk.names(kFolder), (std::vector<Text>{u"a_b", u"b_a", u"x_1"})) << disk;
}

TEST_F(CycleFailureTest, AStepRefusedWithoutAJournalPutsTheCycleBackAsWell) {
  volume.refuses = [](const Text& source, const Text&) { return source == kFolder + u"\\b_a"; };
  EXPECT_EQ(run(false), RunOutcome::CompletedWithFailures);
  EXPECT_EQ(disk.names(kFolder), (std::vector<Text>{u"a_b", u"b_a", u"1_x"})) << disk;
  ASSERT_FALSE(notifier.shown.empty());
  EXPECT_EQ(notifier.shown.front(),
            u"warning: 入れ替えの途中で C:\\t\\b_a の名前を変えられなかったため、この組の 2 件は元の名前に戻しました。");
}

TEST_F(CycleFailureTest, AFileThatCannotBePutBackIsNamedWithBothNamesAndUndoFinishesItsCycle) {
  // The second file cannot take its new name, and the first cannot leave its temporary one.
  volume.refuses = [](const Text& source, const Text&) { return source == kFolder + u"\\b_a" || isTemporary(source); };
  EXPECT_EQ(run(true), RunOutcome::CompletedWithFailures);
  ASSERT_EQ(notifier.shown.size(), 3u);
  EXPECT_EQ(notifier.shown[0], u"warning: 入れ替えの途中で C:\\t\\b_a の名前を変えられなかったため、この組の 1 件は元の名前に戻しました。");
  EXPECT_TRUE(notifier.shown[1].starts_with(u"warning: 入れ替えの途中のファイルを元の名前に戻せませんでした。"));
  EXPECT_NE(notifier.shown[1].find(u"（元の名前: C:\\t\\a_b）"), Text::npos) << printable(notifier.shown[1]);

  volume.refuses = nullptr;
  notifier.shown.clear();
  ASSERT_EQ(undoNewestRun(volume, notifier, journal, control), UndoOutcome::Undone) << printable(notifier.shown.front());
  EXPECT_EQ(disk.names(kFolder), (std::vector<Text>{u"a_b", u"b_a", u"x_1"})) << disk;
}

TEST_F(CycleFailureTest, AStepUndoCannotMakeInsideACyclePutsThatCycleBackAndUndoAgainFinishesIt) {
  ASSERT_EQ(run(true), RunOutcome::Completed);
  notifier.shown.clear();
  // Walked back, the file now at a_b leaves it second, after the first has stepped aside.
  volume.refuses = [](const Text& source, const Text&) { return source == kFolder + u"\\a_b"; };
  EXPECT_EQ(undoNewestRun(volume, notifier, journal, control), UndoOutcome::UndoneWithFailed);
  EXPECT_EQ(disk.names(kFolder), (std::vector<Text>{u"b_a", u"a_b", u"x_1"})) << disk;
  EXPECT_EQ(notifier.shown,
            (std::vector<Text>{u"completion: 1 件のファイル名を元に戻しました。",
                               u"warning: 入れ替えの途中で C:\\t\\a_b の名前を変えられなかったため、この組の 2 件は元の名前に戻しました。"}));
  // Put back, and journaled so: the undo is left open, and undo again walks the cycle back.
  EXPECT_NE(journal.content.find("\nend\tstopped\t1\t"), std::string::npos) << journal.content;
  volume.refuses = nullptr;
  ASSERT_EQ(undoNewestRun(volume, notifier, journal, control), UndoOutcome::Undone);
  EXPECT_EQ(disk.names(kFolder), (std::vector<Text>{u"a_b", u"b_a", u"x_1"})) << disk;
}

TEST_F(CycleFailureTest, AFileUndoCannotPutBackEitherStaysAtItsTemporaryNameNamedWithBothAndUndoAgainFinishesIt) {
  ASSERT_EQ(run(true), RunOutcome::Completed);
  notifier.shown.clear();
  volume.refuses = [](const Text& source, const Text&) { return source == kFolder + u"\\a_b" || isTemporary(source); };
  EXPECT_EQ(undoNewestRun(volume, notifier, journal, control), UndoOutcome::UndoneWithFailed);
  ASSERT_EQ(notifier.shown.size(), 3u);
  EXPECT_EQ(notifier.shown[1], u"warning: 入れ替えの途中で C:\\t\\a_b の名前を変えられなかったため、この組の 1 件は元の名前に戻しました。");
  EXPECT_TRUE(notifier.shown[2].starts_with(u"warning: 入れ替えの途中のファイルを元の名前に戻せませんでした。")) << printable(notifier.shown[2]);
  EXPECT_NE(notifier.shown[2].find(u"（元の名前: C:\\t\\a_b）"), Text::npos) << printable(notifier.shown[2]);
  EXPECT_TRUE(isTemporary(kFolder + u"\\" + disk.names(kFolder).front())) << disk;

  volume.refuses = nullptr;
  ASSERT_EQ(undoNewestRun(volume, notifier, journal, control), UndoOutcome::Undone);
  EXPECT_EQ(disk.names(kFolder), (std::vector<Text>{u"a_b", u"b_a", u"x_1"})) << disk;
}

TEST_F(CycleFailureTest, AStepResumeCannotMakeInsideACyclePutsThatCycleBackAndTheRestGoesOn) {
  // Killed once its plan is on disk, at its first move: the largest number of steps that moves
  // nothing.
  long steps = 0;
  for (;; ++steps) {
    FakeFileSystem trial;
    trial.addFolder(kFolder);
    for (const char16_t* name : {u"a_b", u"b_a", u"x_1"}) trial.addFile(kFolder + u"\\" + name);
    MemoryJournalFile trialJournal;
    runKilledAt(trial, trialJournal, regex(u"^(\\w)_(\\w)$", u"$2_$1"), steps);
    if (!trial.moves().empty()) break;
  }
  runKilledAt(disk, journal, regex(u"^(\\w)_(\\w)$", u"$2_$1"), steps - 1);
  ASSERT_TRUE(disk.moves().empty()) << disk;

  volume.refuses = [](const Text& source, const Text&) { return source == kFolder + u"\\b_a"; };
  EXPECT_EQ(resumeCutShortRun(volume, notifier, journal, control), RunOutcome::CompletedWithFailures);
  EXPECT_EQ(disk.names(kFolder), (std::vector<Text>{u"a_b", u"b_a", u"1_x"})) << disk;
  EXPECT_EQ(notifier.shown,
            (std::vector<Text>{u"warning: 入れ替えの途中で C:\\t\\b_a の名前を変えられなかったため、この組の 2 件は元の名前に戻しました。",
                               u"completion: リネームが完了しました。\n1 件のファイル名を変更しました。"}));
  // The resume's u mark reads as the journal's own: undo walks back the chain alone.
  volume.refuses = nullptr;
  ASSERT_EQ(undoNewestRun(volume, notifier, journal, control), UndoOutcome::Undone);
  EXPECT_EQ(disk.names(kFolder), (std::vector<Text>{u"a_b", u"b_a", u"x_1"})) << disk;
}

// A change of letter case alone on the Windows-like volume: journaled as a t record of one file
// with a temporary name reserved, made in one step where the volume takes it, and through the
// temporary name, marked h, where the volume reports the step made and keeps the old spelling.
// The main window's classic request (literal text, no option) plans so too: it keeps its own
// refusals, and its changes of case are never reported made when they were not.
TEST(CaseChangeTest, IsOneStepWhereTheVolumeTakesItAndTwoMoreThroughItsReservedNameWhereItKeepsTheOldSpelling) {
  const RenameRequest classic{kFolder, u"", u"img", u"IMG"};
  for (const auto& [keepsCase, request] : {std::pair{false, regex(u"^img", u"IMG")}, std::pair{true, regex(u"^img", u"IMG")},
                                           std::pair{false, classic}, std::pair{true, classic}}) {
    SCOPED_TRACE(std::string(keepsCase ? "keeps the old spelling" : "takes the new one") +
                 (request.regexOn ? ", a rule's job" : ", the classic request"));
    FakeFileSystem disk;
    disk.keepsCaseOnMove = keepsCase;
    disk.addFolder(kFolder);
    disk.addFile(kFolder + u"\\img_1.jpg");
    MemoryJournalFile journal;
    RecordingNotifier notifier;
    RunJournal runJournal(journal);
    RunControl control;
    ASSERT_EQ(runRename(disk, notifier, request, control, &runJournal), RunOutcome::Completed);
    EXPECT_EQ(disk.names(kFolder), std::vector<Text>{u"IMG_1.jpg"}) << disk;
    const std::string& written = journal.content;
    const std::size_t t = written.find("\nt\tC:\\\\t\\\\img_1.jpg\tC:\\\\t\\\\~orvalis-");
    ASSERT_NE(t, std::string::npos) << written;
    EXPECT_NE(written.find("\tC:\\\\t\\\\IMG_1.jpg\t", t), std::string::npos) << written;
    EXPECT_NE(written.find("\nd\t1\t"), std::string::npos) << written;
    EXPECT_EQ(written.find("\nh\t1\t") != std::string::npos, keepsCase) << written;
    EXPECT_EQ(disk.moves().size(), keepsCase ? 3u : 1u);
    ASSERT_EQ(undoNewestRun(disk, notifier, journal, control), UndoOutcome::Undone) << disk;
    EXPECT_EQ(disk.names(kFolder), std::vector<Text>{u"img_1.jpg"}) << disk;
  }
}

// Its temporary name is only for a volume that needs it, and no plan knows in advance whether
// it will: the plan, the dry run's lines and the undo's plan all show a plain rename.
class ViaLines final : public PlanRowSink {
 public:
  void onRow(PlanRowKind, const Text& path, const Text& newPath) override { lines.push_back(path + u"\t" + newPath); }
  void onRenameVia(const Text& path, const Text& temporaryPath, const Text& newPath) override {
    lines.push_back(u"via\t" + path + u"\t" + temporaryPath + u"\t" + newPath);
  }
  std::vector<Text> lines;
};

TEST(CaseChangeTest, IsShownAsAPlainRenameInThePlanTheDryRunAndTheUndosPlan) {
  FakeFileSystem disk;
  disk.keepsCaseOnMove = true;
  disk.addFolder(kFolder);
  disk.addFile(kFolder + u"\\img_1.jpg");
  RecordingNotifier notifier;
  RenamePlan plan;
  ASSERT_EQ(planRename(disk, notifier, regex(u"^img", u"IMG"), plan), PlanOutcome::Planned);
  ASSERT_EQ(plan.rows().size(), 1u);
  EXPECT_FALSE(plan.rows()[0].swapped);
  EXPECT_EQ(plan.rows()[0].temporaryName, u"");
  EXPECT_EQ(plan.temporaryCount(), 0u);
  EXPECT_EQ(plan.reorderedCount(), 0u);
  ViaLines dryRun;
  ASSERT_EQ(streamPlan(disk, notifier, regex(u"^img", u"IMG"), dryRun), PlanOutcome::Planned);
  EXPECT_EQ(dryRun.lines, std::vector<Text>{u"C:\\t\\img_1.jpg\tC:\\t\\IMG_1.jpg"});

  MemoryJournalFile journal;
  RunJournal runJournal(journal);
  ASSERT_EQ(runRename(disk, notifier, regex(u"^img", u"IMG"), {}, &runJournal), RunOutcome::Completed);
  std::vector<UndoStep> steps;
  ASSERT_EQ(planUndo(disk, notifier, journal, steps), UndoOutcome::Undone);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].from, u"C:\\t\\IMG_1.jpg");
  EXPECT_EQ(steps[0].to, u"C:\\t\\img_1.jpg");
  EXPECT_EQ(steps[0].through, u"");
}

TEST(CaseChangeTest, KilledAtItsTemporaryNameWhoseNewNameAnotherFileTookSinceIsNamedWithBothNamesByTheResume) {
  auto build = [](FakeFileSystem& disk) {
    disk.keepsCaseOnMove = true;
    disk.addFolder(kFolder);
    disk.addFile(kFolder + u"\\img_1.jpg");
  };
  const RenameRequest request = regex(u"^img", u"IMG");
  FakeFileSystem disk;
  MemoryJournalFile journal;
  for (long steps = 0;; ++steps) {
    ASSERT_LT(steps, 100) << "the run never stopped at its temporary name";
    FakeFileSystem trial;
    build(trial);
    MemoryJournalFile trialJournal;
    runKilledAt(trial, trialJournal, request, steps);
    if (!isTemporary(kFolder + u"\\" + trial.names(kFolder).front())) continue;
    build(disk);
    runKilledAt(disk, journal, request, steps);
    break;
  }
  const Text temporary = kFolder + u"\\" + disk.names(kFolder).front();
  disk.addFile(kFolder + u"\\IMG_1.jpg");
  RecordingNotifier notifier;
  EXPECT_EQ(resumeCutShortRun(disk, notifier, journal), RunOutcome::CompletedWithFailures);
  EXPECT_EQ(notifier.shown, std::vector<Text>{u"warning: 入れ替えの途中のファイルを元の名前に戻せませんでした。"
                                              u"元に戻すか、残りをリネームすると終わります。\n" +
                                              temporary + u"（元の名前: C:\\t\\img_1.jpg）"});
}

struct CaseChangeRefusal {
  const char* description;
  std::function<bool(const Text& source, const Text& target)> refuses;
  std::vector<Text> warnings;
};

void PrintTo(const CaseChangeRefusal& refusal, std::ostream* out) { *out << refusal.description; }

class CaseChangeRefusalTest : public ::testing::TestWithParam<CaseChangeRefusal> {};

// On a volume that keeps the old spelling, a step through the temporary name that the system
// refuses is a failed rename of that file, its name as before, never a success.
TEST_P(CaseChangeRefusalTest, LeavesTheFileAtItsOldNameOrNamesItAtItsTemporaryOneAndNeverReportsTheChangeMade) {
  for (const bool withJournal : {true, false}) {
    SCOPED_TRACE(withJournal ? "with a journal" : "without one");
    FakeFileSystem disk;
    disk.keepsCaseOnMove = true;
    disk.addFolder(kFolder);
    disk.addFile(kFolder + u"\\img_1.jpg");
    RefusingFileSystem volume(disk);
    volume.refuses = GetParam().refuses;
    MemoryJournalFile journal;
    RecordingNotifier notifier;
    RunJournal runJournal(journal);
    RunControl control;
    EXPECT_EQ(runRename(volume, notifier, regex(u"^img", u"IMG"), control, withJournal ? &runJournal : nullptr),
              RunOutcome::CompletedWithFailures);
    ASSERT_EQ(notifier.shown.size(), GetParam().warnings.size());
    for (std::size_t i = 0; i < notifier.shown.size(); ++i) {
      EXPECT_TRUE(notifier.shown[i].starts_with(GetParam().warnings[i])) << printable(notifier.shown[i]);
    }
    const std::vector<Text> names = disk.names(kFolder);
    ASSERT_EQ(names.size(), 1u);
    if (GetParam().warnings.front().find(u"戻せませんでした") == Text::npos) {
      EXPECT_EQ(names.front(), u"img_1.jpg") << disk;
    } else {
      EXPECT_TRUE(isTemporary(kFolder + u"\\" + names.front())) << disk;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, CaseChangeRefusalTest,
    ::testing::Values(
        CaseChangeRefusal{"the step to the temporary name refused",
                          [](const Text&, const Text& target) { return isTemporary(target); },
                          {u"warning: リネームできなかったファイルがあります。\nC:\\t\\img_1.jpg"}},
        CaseChangeRefusal{"the step from the temporary name refused, and the file put back",
                          [](const Text& source, const Text& target) {
                            return isTemporary(source) && target == kFolder + u"\\IMG_1.jpg";
                          },
                          {u"warning: リネームできなかったファイルがあります。\nC:\\t\\img_1.jpg"}},
        CaseChangeRefusal{"every step from the temporary name refused",
                          [](const Text& source, const Text&) { return isTemporary(source); },
                          {u"warning: 入れ替えの途中のファイルを元の名前に戻せませんでした。"}}),
    testing_support::CaseName{});

}  // namespace
}  // namespace orvalis
