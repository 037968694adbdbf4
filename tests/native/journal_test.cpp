// The run journal on an in-memory volume: written ahead of the renames, so that after a crash
// at any point the journal and the disk together tell which renames happened; undo then brings
// the tree back exactly as it was, and resume finishes it exactly as planned.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/journal/journal_reader.h"
#include "engine/journal/recorded_run.h"
#include "engine/journal/resume.h"
#include "engine/journal/run_journal.h"
#include "engine/journal/undo.h"
#include "engine/messages.h"
#include "engine/rename_run.h"
#include "support/fake_file_system.h"
#include "support/memory_journal_file.h"
#include "support/recording_notifier.h"
#include "support/shown_messages.h"

namespace orvalis {
namespace {

using namespace testing;

// The replacement holds the search text: a second run over a half-renamed tree would rename
// the finished files again, which is what undo and resume must never need.
const RenameRequest kRequest{u"C:\\t", u"", u"IMG_", u"IMG_x", true, false};

// Four of the five files hold IMG_, two directly in C:\t and two in its subfolder s, so kRequest
// plans four renames. keep.txt does not match and must come through untouched. The counts of 4 in
// the tests below rest on this tree.
void buildTree(FakeFileSystem& fs) {
  fs.addFolder(u"C:\\t");
  fs.addFile(u"C:\\t\\IMG_1.jpg");
  fs.addFolder(u"C:\\t\\s");
  fs.addFile(u"C:\\t\\s\\IMG_2.jpg");
  fs.addFile(u"C:\\t\\s\\IMG_3.jpg");
  fs.addFile(u"C:\\t\\s\\keep.txt");
  fs.addFile(u"C:\\t\\IMG_4.jpg");
}

// Gives the expected tree as text, from a fresh disk of its own: untouched, or after kRequest ran
// to its end with no journal and no crash. Comparing whole trees shows a file that was lost or
// left over as well as one with the wrong name.
std::string treeAfter(bool renamed) {
  FakeFileSystem fs;
  buildTree(fs);
  RecordingNotifier notifier;
  if (renamed) runRename(fs, notifier, kRequest);
  return fs.toString();
}

// A run that dies after `steps` changes (moves and journal writes); nothing of it after that
// reaches the disk or the journal.
struct CrashedRun {
  // Moves and journal writes draw on one Crash, the moves through dying and the writes through the
  // journal's pointer, so the cut can fall between a record and its rename. A negative count, as
  // in CrashedRun(-1), lets the run finish. The same count gives the same crash again, so a test
  // can build one crashed run to undo and a twin to resume.
  explicit CrashedRun(long steps) {
    buildTree(disk);
    Crash crash{steps};
    journal.crash = &crash;
    CrashingFileSystem dying(disk, crash);
    RecordingNotifier ignored;
    RunJournal runJournal(journal);
    runRename(dying, ignored, kRequest, {}, &runJournal);
    // crash is a local of this constructor. Its verdict is copied out and the journal's pointer to
    // it cleared before it goes out of scope; otherwise the pointer would dangle when undo or
    // resume next uses the journal.
    crashed = crash.crashed;
    journal.crash = nullptr;
  }
  // These two are what survives the crash. The RunJournal is gone with the constructor, so
  // recovery has to work from the disk and the journal's content alone.
  FakeFileSystem disk;
  MemoryJournalFile journal;
  bool crashed = false;
};

TEST(RunJournal, RecordsEveryRenameBeforeItAndMarksWhatWasMade) {
  FakeFileSystem fs;
  buildTree(fs);
  MemoryJournalFile journal;
  RunJournal runJournal(journal);
  RecordingNotifier notifier;
  ASSERT_EQ(runRename(fs, notifier, kRequest, {}, &runJournal), RunOutcome::Completed);

  const journal::JournalSummary summary = journal::readSummary(journal);
  ASSERT_EQ(summary.entries.size(), 1u);
  const journal::JournalEntry& run = summary.entries[0];
  EXPECT_EQ(run.request.folder, u"C:\\t");
  // The summary tells which runs there are and how they ended; the renames and their marks take
  // this second read. The result and readable are separate answers, so both are checked.
  journal::RecordedRun recorded;
  bool readable = false;
  EXPECT_FALSE(journal::readRecordedRun(fs, journal, summary, run, recorded, readable));
  EXPECT_TRUE(readable);
  EXPECT_EQ(recorded.renameCount, 4u);
  EXPECT_EQ(std::ranges::count(recorded.marked, true), 4);
  EXPECT_TRUE(run.planComplete);
  EXPECT_EQ(run.end, journal::EndOutcome::Completed);
  EXPECT_FALSE(summary.isCutShort(run));
  // A finished run leaves nothing appended but unsynced. Otherwise a power cut just afterwards
  // could take the end record, and a completed run would read as cut short.
  EXPECT_EQ(journal.synced, journal.content.size());
  EXPECT_TRUE(journal.content.starts_with("orvalis-journal\t3\nrun\t1\t")) << journal.content;
}

// Tries a budget of 0, 1, 2 and so on until the run no longer crashes, so the cut falls once
// between each two changes without the test having to know how many there are.
TEST(RunJournal, ACrashAtAnyPointIsUndoneToTheTreeAsItWasAndResumedToTheTreeAsPlanned) {
  const std::string before = treeAfter(false);
  const std::string planned = treeAfter(true);
  long steps = 0;
  for (;; ++steps) {
    CrashedRun forUndo(steps);
    if (!forUndo.crashed) break;
    SCOPED_TRACE("crash after " + std::to_string(steps) + " steps");
    RecordingNotifier notifier;
    const UndoOutcome undone = undoNewestRun(forUndo.disk, notifier, forUndo.journal);
    // A very early crash may leave nothing to undo, so both outcomes are accepted; the tree has to
    // equal the original either way.
    EXPECT_TRUE(undone == UndoOutcome::Undone || undone == UndoOutcome::NothingToUndo);
    EXPECT_EQ(forUndo.disk.toString(), before);

    // The undo above has already changed its disk and journal, so the resume gets a second run
    // that crashed at the same step.
    CrashedRun forResume(steps);
    const RunOutcome resumed = resumeCutShortRun(forResume.disk, notifier, forResume.journal);
    if (resumed == RunOutcome::Refused) {
      // The crash came before the plan was whole: nothing had been renamed.
      EXPECT_EQ(forResume.disk.toString(), before);
    } else {
      EXPECT_EQ(resumed, RunOutcome::Completed);
      EXPECT_EQ(forResume.disk.toString(), planned);
    }
  }
  // steps is now the smallest budget that was enough. Four moves use up 4, and the journal's
  // writes must come on top. A lower count would mean that the loop ended early and tried too few
  // crash points.
  EXPECT_GT(steps, 4) << "the run takes more steps than its renames";
}

// Between the check and the first rename, a matching file turns up in a planned folder and
// someone takes the new name of a planned rename.
void changeBetweenThePasses(FakeFileSystem& fs) {
  // IMG_5.jpg holds the search text but comes too late for the plan. IMG_x4.jpg is what kRequest
  // makes of IMG_4.jpg, since IMG_ becomes IMG_x; it holds IMG_ itself, so a fresh search would
  // match it too.
  fs.addFile(u"C:\\t\\s\\IMG_5.jpg");
  fs.addFile(u"C:\\t\\IMG_x4.jpg");
}

// A run over a tree that changes once its check is done, dying after `steps` changes.
struct CrashedRunOverAChangingTree {
  explicit CrashedRunOverAChangingTree(long steps) {
    buildTree(disk);
    Crash crash{steps};
    journal.crash = &crash;
    CrashingFileSystem dying(disk, crash);
    // Slips the change in when the run reports 0 renames done, after its check. It writes to disk
    // and not to dying, so the change costs no step of the crash budget and the crash cannot
    // swallow it. changed records whether the run got that far, which the tests need to pick the
    // tree to expect.
    struct ChangeBeforeRenaming final : RunProgress {
      FakeFileSystem& disk;
      bool& changed;
      ChangeBeforeRenaming(FakeFileSystem& d, bool& c) : disk(d), changed(c) {}
      void checking(std::size_t) override {}
      void renaming(std::size_t done, std::size_t) override {
        if (done == 0) {
          changeBetweenThePasses(disk);
          changed = true;
        }
      }
    } progress(disk, changed);
    RunJournal runJournal(journal);
    outcome = runRename(dying, notifier, kRequest, {nullptr, &progress, {}}, &runJournal);
    crashed = crash.crashed;
    journal.crash = nullptr;
  }
  FakeFileSystem disk;
  MemoryJournalFile journal;
  RecordingNotifier notifier;
  RunOutcome outcome = RunOutcome::Refused;
  bool crashed = false;
  bool changed = false;
};

// Runs once without a crash to pin down the plan, the marks and the message, then crashes at one
// step after another as above. Here the messages are checked too: after undo or resume they must
// not report a rename that was not made.
TEST(RunJournal, AFolderChangedAfterTheCheckGetsOneRecordPerRenameAndItsCutRunIsUndoneAndResumedWithoutAFalseWord) {
  FakeFileSystem original;
  buildTree(original);
  FakeFileSystem changed;
  buildTree(changed);
  changeBetweenThePasses(changed);
  // IMG_4.jpg keeps its name, its new one being taken; IMG_5.jpg was never checked.
  FakeFileSystem renamed;
  // Written out by hand, because kRequest run over the changed tree would also match IMG_5.jpg and
  // IMG_x4.jpg, and the run under test must leave both alone.
  renamed.addFolder(u"C:\\t");
  for (const char16_t* path : {u"C:\\t\\IMG_x1.jpg", u"C:\\t\\s", u"C:\\t\\s\\IMG_x2.jpg", u"C:\\t\\s\\IMG_x3.jpg",
                               u"C:\\t\\s\\keep.txt", u"C:\\t\\s\\IMG_5.jpg", u"C:\\t\\IMG_4.jpg", u"C:\\t\\IMG_x4.jpg"}) {
    if (Text(path) == u"C:\\t\\s") {
      renamed.addFolder(path);
    } else {
      renamed.addFile(path);
    }
  }
  const std::string planned = renamed.toString();

  {
    CrashedRunOverAChangingTree whole(-1);
    EXPECT_EQ(whole.outcome, RunOutcome::Completed);
    EXPECT_EQ(whole.notifier.shown, Messages{completed(3, 1)});
    const journal::JournalSummary summary = journal::readSummary(whole.journal);
    ASSERT_EQ(summary.entries.size(), 1u);
    journal::RecordedRun recorded;
    bool readable = false;
    EXPECT_FALSE(journal::readRecordedRun(whole.disk, whole.journal, summary, summary.entries[0], recorded, readable));
    EXPECT_TRUE(readable);
    // Four records, for IMG_1 to IMG_4, but three marks: the record of IMG_4.jpg stays in the plan
    // unmarked because its move was not made. A fifth record would mean that IMG_5.jpg had been
    // picked up after the check.
    EXPECT_EQ(recorded.renameCount, 4u) << whole.journal.content;
    EXPECT_EQ(std::ranges::count(recorded.marked, true), 3) << whole.journal.content;
    EXPECT_EQ(whole.disk.toString(), planned);
  }
  long steps = 0;
  for (;; ++steps) {
    CrashedRunOverAChangingTree forUndo(steps);
    if (!forUndo.crashed) break;
    SCOPED_TRACE("crash after " + std::to_string(steps) + " steps");
    // Undo takes back the run's own renames and not what others did meanwhile, so once the change
    // has happened the two new files must still be there afterwards.
    const std::string before = (forUndo.changed ? changed : original).toString();
    RecordingNotifier undoNotifier;
    const UndoOutcome undone = undoNewestRun(forUndo.disk, undoNotifier, forUndo.journal);
    if (undone == UndoOutcome::NothingToUndo) {
      EXPECT_EQ(undoNotifier.shown, Messages{u"warning: 元に戻せるリネームはありません。"});
    } else {
      EXPECT_EQ(undone, UndoOutcome::Undone);
      ASSERT_EQ(undoNotifier.shown.size(), 1u);
      // The number between these two ends depends on how many renames were made before the crash,
      // so it is left out of the comparison.
      EXPECT_TRUE(undoNotifier.shown[0].starts_with(u"completion: "));
      EXPECT_TRUE(undoNotifier.shown[0].ends_with(u" 件のファイル名を元に戻しました。"));
    }
    EXPECT_EQ(forUndo.disk.toString(), before);

    CrashedRunOverAChangingTree forResume(steps);
    RecordingNotifier resumeNotifier;
    const RunOutcome resumed = resumeCutShortRun(forResume.disk, resumeNotifier, forResume.journal);
    if (resumed == RunOutcome::Refused) {
      EXPECT_EQ(resumeNotifier.shown, Messages{u"warning: 途中で終わったリネームはありません。"});
      // A refused resume means that the plan was not whole. The renaming had not begun, and so
      // neither had the change that comes with it.
      EXPECT_EQ(forResume.disk.toString(), original.toString());
    } else {
      EXPECT_EQ(resumed, RunOutcome::Completed);
      // What is left of the run, and IMG_4.jpg left alone; or, when the disk shows every rename
      // made, nothing.
      ASSERT_EQ(resumeNotifier.shown.size(), 1u);
      const Text& said = resumeNotifier.shown[0];
      EXPECT_TRUE(said == kNothingChanged ||
                  (said.starts_with(u"completion: リネームが完了しました。\n") &&
                   said.ends_with(u" 件のファイル名を変更しました。\n1 件は新しい名前がすでに使われていたため、そのままにしました。")))
          << printable(said);
      EXPECT_EQ(forResume.disk.toString(), planned);
    }
  }
  EXPECT_GT(steps, 4) << "the run takes more steps than its renames";
}

TEST(RunJournal, APlanThatCannotBeReadBackStopsTheRunBeforeItsFirstRename) {
  FakeFileSystem fs;
  buildTree(fs);
  const std::string before = fs.toString();
  MemoryJournalFile journal;
  struct FailReadsBeforeRenaming final : RunProgress {
    MemoryJournalFile& journal;
    explicit FailReadsBeforeRenaming(MemoryJournalFile& j) : journal(j) {}
    void checking(std::size_t) override {}
    // Reads start to fail once the plan is made and renaming is about to begin, so the failure
    // hits the reading back of the plan. This call comes before the first move, which is why the
    // tree must be unchanged.
    void renaming(std::size_t, std::size_t) override { journal.failReads = true; }
  } progress(journal);
  RunJournal runJournal(journal);
  RecordingNotifier notifier;
  EXPECT_EQ(runRename(fs, notifier, kRequest, {nullptr, &progress, {}}, &runJournal), RunOutcome::Stopped);
  EXPECT_EQ(notifier.shown, (Messages{u"warning: 元に戻すための記録を読めません。",
                                      u"warning: リネームを中止しました。ファイル名は変わっていません。"}));
  EXPECT_EQ(fs.toString(), before);
  journal.failReads = false;
  // Reads work again, and the journal lists no run: one that stopped before changing a name must
  // not be offered for undo.
  EXPECT_TRUE(journal::readSummary(journal).entries.empty()) << journal.content;
}

TEST(RunJournal, ACrashDuringAnUndoLosesNothingAndUndoAgainFinishesIt) {
  const std::string before = treeAfter(false);
  for (long steps = 0;; ++steps) {
    SCOPED_TRACE("crash after " + std::to_string(steps) + " steps of the undo");
    // A fresh, complete run for each budget, since the undo of the previous pass altered its disk
    // and journal. The crash below counts the changes of the undo alone.
    CrashedRun run(-1);
    Crash crash{steps};
    run.journal.crash = &crash;
    CrashingFileSystem dying(run.disk, crash);
    RecordingNotifier notifier;
    undoNewestRun(dying, notifier, run.journal);
    run.journal.crash = nullptr;
    if (!crash.crashed) {
      EXPECT_EQ(run.disk.toString(), before);
      break;
    }
    // Undone is expected wherever the crash fell, even if the first undo had already put names
    // back. An undo that did not finish must stay open in the journal and not read as nothing to
    // undo.
    EXPECT_EQ(undoNewestRun(run.disk, notifier, run.journal), UndoOutcome::Undone);
    EXPECT_EQ(run.disk.toString(), before);
  }
}

TEST(RunJournal, ACrashDuringAResumeIsResumedAgain) {
  const std::string planned = treeAfter(true);
  for (long steps = 0;; ++steps) {
    SCOPED_TRACE("crash after " + std::to_string(steps) + " steps of the resume");
    CrashedRun run(4);  // the plan is whole and some renames are made
    ASSERT_TRUE(run.crashed);
    // A second crash with its own budget, counted from the start of the resume. Each pass begins
    // from the same half-renamed tree, so the resume is cut at one step after another.
    Crash crash{steps};
    run.journal.crash = &crash;
    CrashingFileSystem dying(run.disk, crash);
    RecordingNotifier notifier;
    resumeCutShortRun(dying, notifier, run.journal);
    run.journal.crash = nullptr;
    if (!crash.crashed) {
      EXPECT_EQ(run.disk.toString(), planned);
      break;
    }
    EXPECT_EQ(resumeCutShortRun(run.disk, notifier, run.journal), RunOutcome::Completed);
    EXPECT_EQ(run.disk.toString(), planned);
  }
}

TEST(RunJournal, MarksReachTheJournalInBatchesAndAStopIsAnEndNotACut) {
  FakeFileSystem fs;
  fs.addFolder(u"C:\\t");
  // One full batch of marks and 10 files more. The stop comes 3 renames past the batch, so there
  // are marks both in a written batch and in one not yet full, and 7 files still to rename.
  const std::size_t files = journal::kMarksPerBatch + 10;
  for (std::size_t i = 0; i < files; ++i) fs.addFile(u"C:\\t\\IMG_" + numberText(i));

  // A stop after the first batch and a few more: the run ends as stopped, fully marked.
  std::atomic<bool> stop{false};
  struct StopAfter final : RunProgress {
    std::atomic<bool>& stop;
    explicit StopAfter(std::atomic<bool>& s) : stop(s) {}
    void checking(std::size_t) override {}
    void renaming(std::size_t done, std::size_t) override {
      if (done == journal::kMarksPerBatch + 3) stop = true;
    }
  } progress(stop);
  MemoryJournalFile journal;
  RunJournal runJournal(journal);
  RecordingNotifier notifier;
  EXPECT_EQ(runRename(fs, notifier, {u"C:\\t", u"", u"IMG_", u"x_", false, false}, {&stop, &progress, {}}, &runJournal),
            RunOutcome::Stopped);
  const journal::JournalSummary summary = journal::readSummary(journal);
  ASSERT_EQ(summary.entries.size(), 1u);
  EXPECT_EQ(summary.entries[0].end, journal::EndOutcome::Stopped);
  journal::RecordedRun recorded;
  bool readable = false;
  EXPECT_FALSE(journal::readRecordedRun(fs, journal, summary, summary.entries[0], recorded, readable));
  // The 3 marks past the full batch must be written when the run stops. If they were dropped, the
  // count here would be just kMarksPerBatch.
  EXPECT_EQ(std::ranges::count(recorded.marked, true), static_cast<long>(journal::kMarksPerBatch + 3));
  EXPECT_FALSE(summary.isCutShort(summary.entries[0]));
  ASSERT_FALSE(notifier.shown.empty());
  // 4,099 is 4,096 + 3, so this text holds for a kMarksPerBatch of 4,096 and has to change with
  // it.
  EXPECT_TRUE(notifier.shown.back().starts_with(u"warning: リネームを中止しました。\n4,099 件")) << printable(notifier.shown.back());

  EXPECT_EQ(undoNewestRun(fs, notifier, journal), UndoOutcome::Undone);
  std::size_t renamedLeft = 0;
  for (const Text& name : fs.names(u"C:\\t")) renamedLeft += name.starts_with(u"x_");
  EXPECT_EQ(renamedLeft, 0u);
}

TEST(RunJournal, ARunThatCannotBeJournaledRenamesNothingUnlessTheUserSaysSo) {
  FakeFileSystem fs;
  buildTree(fs);
  const std::string before = fs.toString();
  MemoryJournalFile journal;
  journal.failWrites = true;
  RecordingNotifier notifier;
  int asked = 0;
  {
    RunJournal runJournal(journal);
    RunControl control;
    // Asked once per run when the journal cannot be written. A false answer refuses the run with
    // the tree untouched; the true answer further down lets it go ahead unrecorded, with the same
    // result as a normal run.
    control.renameWithoutJournal = [&asked] { ++asked; return false; };
    EXPECT_EQ(runRename(fs, notifier, kRequest, control, &runJournal), RunOutcome::Refused);
  }
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(fs.toString(), before);
  {
    RunJournal runJournal(journal);
    RunControl control;
    control.renameWithoutJournal = [&asked] { ++asked; return true; };
    EXPECT_EQ(runRename(fs, notifier, kRequest, control, &runJournal), RunOutcome::Completed);
  }
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(fs.toString(), treeAfter(true));
}

TEST(RunJournal, AJournalAnotherOrvalisHoldsIsNeitherWrittenNorGoneAroundWithoutOne) {
  FakeFileSystem fs;
  buildTree(fs);
  const std::string before = fs.toString();
  MemoryJournalFile journal;
  journal.locked = true;
  RecordingNotifier notifier;
  RunJournal runJournal(journal);
  RunControl control;
  bool asked = false;
  // Answers true, so if the run did ask, it would go on to rename and the tree comparison at the
  // end would fail as well. A held journal has to refuse outright, unlike one that cannot be
  // written.
  control.renameWithoutJournal = [&asked] { asked = true; return true; };
  EXPECT_EQ(runRename(fs, notifier, kRequest, control, &runJournal), RunOutcome::Refused);
  EXPECT_FALSE(asked) << "an unrecorded run over a running one";
  EXPECT_EQ(undoNewestRun(fs, notifier, journal), UndoOutcome::Refused);
  EXPECT_EQ(resumeCutShortRun(fs, notifier, journal), RunOutcome::Refused);
  const Text busy = u"warning: 別の Orvalis がリネーム中です。終わってからもう一度実行してください。";
  EXPECT_EQ(notifier.shown, (std::vector<Text>{busy, busy, busy}));
  EXPECT_EQ(journal.content, "");
  EXPECT_EQ(fs.toString(), before);
}

TEST(RunJournal, ARunThatRenamesNothingLeavesNoEntry) {
  FakeFileSystem fs;
  buildTree(fs);
  MemoryJournalFile journal;
  RecordingNotifier notifier;
  // Nothing matches; then renames are planned, but every one of them fails.
  fs.failMove(u"C:\\t\\IMG_1.jpg");
  fs.failMove(u"C:\\t\\IMG_4.jpg");
  // The second request does not reach the files in s, so the two failing moves cover all the
  // renames it plans. Its plan is made all the same, and must leave no entry behind.
  for (const RenameRequest& request : {RenameRequest{u"C:\\t", u"", u"none", u"x"},
                                       RenameRequest{u"C:\\t", u"", u"IMG_", u"new_"}}) {
    RunJournal runJournal(journal);
    runRename(fs, notifier, request, {}, &runJournal);
  }
  EXPECT_TRUE(journal::readSummary(journal).entries.empty()) << journal.content;
}

// A folder of more files than one batch of marks, renamed IMG_ -> IMG_x.
struct BigFolder {
  // 4,096 + 900 = 4,996 files: one full batch of marks and a partly filled second one.
  static constexpr std::size_t kFiles = journal::kMarksPerBatch + 900;
  BigFolder() {
    fs.addFolder(u"C:\\t");
    for (std::size_t i = 0; i < kFiles; ++i) fs.addFile(u"C:\\t\\IMG_" + messages::countText(i));
    before = fs.toString();
  }
  RunOutcome run() {
    RunJournal runJournal(journal);
    return runRename(fs, notifier, {u"C:\\t", u"", u"IMG_", u"IMG_x"}, {}, &runJournal);
  }
  // The original names go on with a digit after IMG_, so the prefix IMG_x picks out just the
  // renamed files.
  std::size_t renamed() const {
    std::size_t count = 0;
    for (const Text& name : fs.names(u"C:\\t")) count += name.starts_with(u"IMG_x");
    return count;
  }
  FakeFileSystem fs;
  std::string before;
  MemoryJournalFile journal;
  RecordingNotifier notifier;
};

// The disk fills at the append that holds the first batch of marks, or at the end record.
bool holdsMarks(std::string_view bytes) { return bytes.starts_with("d\t"); }
// The leading newline asks for an end record that follows another line in the same append, so what
// is refused with it includes the lines just before it.
bool holdsEnd(std::string_view bytes) { return bytes.find("\nend\t") != std::string_view::npos; }

TEST(RunJournal, AJournalThatStopsTakingWritesStopsTheRunWhichThenReadsAsAfterAKill) {
  for (bool (*full)(std::string_view) : {holdsMarks, holdsEnd}) {
    SCOPED_TRACE(full == holdsMarks ? "the first marks" : "the end record");
    for (const bool thenUndo : {true, false}) {
      BigFolder folder;
      folder.journal.refuses = full;
      // JournalFailed is not an end on record: the run has to read as cut short, or the resume
      // below would be refused.
      EXPECT_EQ(folder.run(), RunOutcome::JournalFailed);
      EXPECT_EQ(folder.notifier.shown.back(), u"warning: 元に戻すための記録を書けなくなったため、リネームを中止しました。");
      // With the first marks refused, no rename is marked although 4,096 were made. With the end
      // record refused, all 4,996 are made. Recovery has to find the unmarked ones from the plan
      // and the disk.
      EXPECT_TRUE(std::ranges::none_of(folder.notifier.shown, [](const Text& m) { return m.starts_with(u"completion"); }));
      // The run stops at its first rename after the failure: the renames of one batch at most.
      EXPECT_EQ(folder.renamed(), full == holdsMarks ? journal::kMarksPerBatch : BigFolder::kFiles);
      folder.journal.refuses = {};
      folder.journal.appendsLeft = -1;
      if (thenUndo) {
        EXPECT_EQ(undoNewestRun(folder.fs, folder.notifier, folder.journal), UndoOutcome::Undone);
        EXPECT_EQ(folder.fs.toString(), folder.before);
      } else {
        EXPECT_EQ(resumeCutShortRun(folder.fs, folder.notifier, folder.journal), RunOutcome::Completed);
        EXPECT_EQ(folder.renamed(), BigFolder::kFiles);
      }
    }
  }
}

TEST(RunJournal, AJournalThatStopsTakingWritesStopsAnUndoAndAResumeWhichThenGoOnAsAfterAKill) {
  BigFolder folder;
  ASSERT_EQ(folder.run(), RunOutcome::Completed);
  folder.journal.refuses = [](std::string_view bytes) { return bytes.starts_with("u\t"); };
  EXPECT_EQ(undoNewestRun(folder.fs, folder.notifier, folder.journal), UndoOutcome::JournalFailed);
  EXPECT_EQ(folder.notifier.shown.back(), u"warning: 元に戻すための記録を書けなくなったため、元に戻すのを中止しました。");
  // The undo worked through one batch before its first u lines were refused, which leaves 4,996 -
  // 4,096 = 900 files with their new names.
  EXPECT_EQ(folder.renamed(), BigFolder::kFiles - journal::kMarksPerBatch);
  folder.journal.refuses = {};
  folder.journal.appendsLeft = -1;
  EXPECT_EQ(undoNewestRun(folder.fs, folder.notifier, folder.journal), UndoOutcome::Undone);
  EXPECT_EQ(folder.fs.toString(), folder.before);
  // The names the first undo could not journal are the rest of the run.
  EXPECT_EQ(folder.notifier.shown.back(), u"completion: 900 件のファイル名を元に戻しました。");

  BigFolder cut;
  // The run makes 4,096 renames and has none of them marked, so the resume must first mark those
  // and then make the remaining 900.
  cut.journal.refuses = holdsMarks;
  ASSERT_EQ(cut.run(), RunOutcome::JournalFailed);
  cut.journal.appendsLeft = -1;
  int appends = 0;
  // The resume's first line, then the marks of the renames the run made, then its own marks.
  cut.journal.refuses = [&appends](std::string_view) { return ++appends == 3; };
  EXPECT_EQ(resumeCutShortRun(cut.fs, cut.notifier, cut.journal), RunOutcome::JournalFailed);
  EXPECT_EQ(cut.notifier.shown.back(), u"warning: 元に戻すための記録を書けなくなったため、残りのリネームを中止しました。");
  cut.journal.refuses = {};
  cut.journal.appendsLeft = -1;
  EXPECT_EQ(resumeCutShortRun(cut.fs, cut.notifier, cut.journal), RunOutcome::Completed);
  EXPECT_EQ(cut.renamed(), BigFolder::kFiles);
  // One undo takes back the whole run, both the renames made before the first failure and those
  // its resumes added.
  EXPECT_EQ(undoNewestRun(cut.fs, cut.notifier, cut.journal), UndoOutcome::Undone);
  EXPECT_EQ(cut.fs.toString(), cut.before);
}

TEST(RunJournal, ARunReadsAFewLinesOfAJournalOfTwentyBigRunsAndAnUndoOnlyItsOwnRun) {
  BigFolder big;
  // Alternates IMG_ to PIC_ and back, so each of the 20 runs renames all 4,996 files and the names
  // end as they began.
  for (int i = 0; i < 20; ++i) {
    const bool even = i % 2 == 0;
    RunJournal runJournal(big.journal);
    ASSERT_EQ(runRename(big.fs, big.notifier, {u"C:\\t", u"", even ? u"IMG_" : u"PIC_", even ? u"PIC_" : u"IMG_"}, {},
                        &runJournal),
              RunOutcome::Completed);
  }
  big.fs.addFolder(u"C:\\small");
  big.fs.addFile(u"C:\\small\\IMG_1");
  const std::size_t length = big.journal.content.size();
  // 20 * 4,996 * 40 is 3,996,800 bytes. The journal has to be this long for the small read limits
  // below to prove that it is not read whole.
  ASSERT_GT(length, 20u * BigFolder::kFiles * 40);
  big.journal.bytesRead = 0;
  {
    RunJournal runJournal(big.journal);
    ASSERT_EQ(runRename(big.fs, big.notifier, {u"C:\\small", u"", u"IMG_", u"x_"}, {}, &runJournal),
              RunOutcome::Completed);
  }
  // Under 32 KiB read out of nearly 4 MB or more: opening the journal and numbering a new run must
  // not cost more as the journal grows. The appended part is bounded too, and nothing was
  // rewritten.
  EXPECT_LT(big.journal.bytesRead, 32u * 1024);
  EXPECT_LT(big.journal.content.size() - length, 1024u);
  EXPECT_EQ(big.journal.replaced, 0);

  // Its undo reads the small run, not the big ones before it.
  big.journal.bytesRead = 0;
  EXPECT_EQ(undoNewestRun(big.fs, big.notifier, big.journal), UndoOutcome::Undone);
  EXPECT_LT(big.journal.bytesRead, 64u * 1024);
  EXPECT_EQ(big.fs.names(u"C:\\small"), std::vector<Text>{u"IMG_1"});
}

TEST(RunJournal, IsCutBackToTheLastTwentyRunsRarelyAndInOneStep) {
  FakeFileSystem fs;
  fs.addFolder(u"C:\\t");
  fs.addFile(u"C:\\t\\a");
  MemoryJournalFile journal;
  RecordingNotifier notifier;
  // Five runs past the limit: the first of them triggers the trim, and the other four show that
  // the next runs just append again.
  const std::uint64_t runs = journal::kEntriesBeforeTrim + 5;
  for (std::uint64_t i = 0; i < runs; ++i) {
    RunJournal runJournal(journal);
    const bool even = i % 2 == 0;
    ASSERT_EQ(runRename(fs, notifier, {u"C:\\t", u"", even ? u"a" : u"b", even ? u"b" : u"a"}, {}, &runJournal),
              RunOutcome::Completed);
  }
  // The run numbered kEntriesBeforeTrim + 1 kept the 19 runs before it; four more came after.
  EXPECT_EQ(journal.replaced, 1);
  // Everything is asked for because the oldest kept run is checked here, not just the newest.
  const journal::JournalSummary summary = journal::readSummary(journal, journal::Reach::Everything);
  EXPECT_EQ(summary.runCount(), journal::kRunsKept + 4);
  // Trimming keeps the run numbers. The 19 older runs kept are kEntriesBeforeTrim - 18 up to
  // kEntriesBeforeTrim, which is where + 2 - 20 comes from. With the trimming run and four more
  // that makes 24.
  EXPECT_EQ(summary.entries.front().id, journal::kEntriesBeforeTrim + 2 - journal::kRunsKept);
  EXPECT_EQ(summary.entries.back().id, runs);
  // The last run has i = kEntriesBeforeTrim + 4. When that is even it renamed a to b, so its undo
  // gives a back; this shows that a trimmed journal can still be undone.
  EXPECT_EQ(undoNewestRun(fs, notifier, journal), UndoOutcome::Undone);
  EXPECT_EQ(fs.names(u"C:\\t"), std::vector<Text>{u"a"});
}

}  // namespace
}  // namespace orvalis
