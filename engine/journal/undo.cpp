/*
 * Reverses one recorded run in two passes. planFor() places each folder on disk and gives a rename
 * at most one decision; forEachDecided() then reads the folders again and hands over the renames
 * of one decision. planUndo() turns these into steps, while undoNewestRun() locks the journal,
 * writes an undo header and moves the files, marking each move. The UndoPlan links the passes, so
 * the decisions rest on the disk as it was at the check. Nothing moves before the plan, any
 * confirmation and the synced header are through.
 */
#include "undo.h"

#include <chrono>

#include "engine/journal/journal_writer.h"
#include "engine/journal/recorded_run.h"
#include "engine/journal/run_facts.h"
#include "engine/messages.h"
#include "engine/stop_request.h"

namespace orvalis {

namespace {

using journal::FileNow;
using journal::FolderRenames;
using journal::RecordedRun;

// Whether the run made this rename and it still stands, so that undo moves the file back.
bool stands(const RecordedRun& run, const FolderRenames::Rename& rename) {
  // A mark alone is not enough: the file must also be at its new name now. Without a mark,
  // happenedUnmarked() has to vouch for the rename.
  return rename.now == FileNow::AtNewName && (run.marked[rename.number - 1] || journal::happenedUnmarked(run, rename));
}

// Made by the run, but the file is no longer where the run left it.
bool leftAlone(const RecordedRun& run, const FolderRenames::Rename& rename) {
  // Only marked renames count here. An unmarked one whose file is gone gets no decision, so it is
  // neither moved nor named in a warning.
  return run.marked[rename.number - 1] && rename.now == FileNow::Gone;
}

enum class Decision : std::uint8_t { None, MoveBack, LeftAlone, OriginalNameTaken };

// The whole run checked, folder by folder, before anything moves: what undo does with each
// rename (by number - 1), and the paths its warnings name, newest rename first.
struct UndoPlan {
  // Empty until planFor() replaces it with one state for each rename of the run.
  journal::RenameStates decisions{0};
  journal::PathSample taken;  // original names held by other files
  journal::PathSample left;   // files gone or changed
  std::size_t moves = 0;
};

// Goes through folders and renames from last to first, which gives the path samples their order.
// False when a folder cannot be placed: the plan is then only partly filled and must not be acted
// on.
bool planFor(FileSystem& fileSystem, JournalFile& file, const RecordedRun& run, RunProgress* progress,
             UndoPlan& plan) {
  plan.decisions = journal::RenameStates(run.renameCount);
  FolderRenames folder;
  std::size_t checked = 0;
  for (auto at = run.folders.rbegin(); at != run.folders.rend(); ++at) {
    if (!journal::placeFolder(fileSystem, file, run, *at, folder)) return false;
    for (auto rename = folder.renames.rbegin(); rename != folder.renames.rend(); ++rename) {
      if (stands(run, *rename)) {
        const Decision decision = rename->oldNameTaken ? Decision::OriginalNameTaken : Decision::MoveBack;
        plan.decisions.set(rename->number, static_cast<std::uint8_t>(decision));
        if (rename->oldNameTaken) plan.taken.add(folder.oldPath(*rename));
        // Counts renames whose original name is taken as well. Both callers refuse when there is
        // one, so past that check this is exactly the number of moves back.
        ++plan.moves;
      } else if (leftAlone(run, *rename)) {
        plan.decisions.set(rename->number, static_cast<std::uint8_t>(Decision::LeftAlone));
        plan.left.add(folder.newPath(*rename));
      }
      if (progress) progress->checking(++checked);
    }
  }
  return true;
}

std::optional<RecordedRun> load(FileSystem& fileSystem, Notifier& notifier, JournalFile& journal,
                                journal::JournalSummary& summary, UndoOutcome& outcome) {
  bool nothing = false;
  std::optional<RecordedRun> run = journal::loadRecordedRun(fileSystem, notifier, journal, summary,
                                                            journal::RunChoice::NewestNotUndone,
                                                            messages::kNothingToUndo, nothing);
  // Set even when a run was found, and then to Refused, so callers may use it only when the result
  // is empty.
  outcome = nothing ? UndoOutcome::NothingToUndo : UndoOutcome::Refused;
  return run;
}

// Each rename with the decision, newest first, its folder read again from the journal.
template <typename Visit>
bool forEachDecided(JournalFile& file, const RecordedRun& run, const UndoPlan& plan, Decision wanted, Visit visit) {
  FolderRenames folder;
  for (auto at = run.folders.rbegin(); at != run.folders.rend(); ++at) {
    bool any = false;
    // Looks through the decisions in memory first, so that a folder with nothing wanted is not
    // read from the journal. With firstNumber 5 and count 3 it tests renames 5, 6 and 7.
    for (std::size_t i = 0; i < at->count && !any; ++i) {
      any = plan.decisions[at->firstNumber + i] == static_cast<std::uint8_t>(wanted);
    }
    if (!any) continue;
    if (!journal::readFolder(file, run, *at, folder)) return false;
    for (auto rename = folder.renames.rbegin(); rename != folder.renames.rend(); ++rename) {
      // A visitor that returns false ends the walk, yet the result is still true: false is kept
      // for a folder that could not be read.
      if (plan.decisions[rename->number] == static_cast<std::uint8_t>(wanted) && !visit(folder, *rename)) return true;
    }
  }
  return true;
}

}  // namespace

UndoOutcome planUndo(FileSystem& fileSystem, Notifier& notifier, JournalFile& journal,
                     std::vector<UndoStep>& steps) {
  steps.clear();
  journal::JournalSummary summary;
  UndoOutcome outcome;
  const std::optional<RecordedRun> run = load(fileSystem, notifier, journal, summary, outcome);
  if (!run) return outcome;
  UndoPlan plan;
  if (!planFor(fileSystem, journal, *run, nullptr, plan)) {
    notifier.showWarning(Text(messages::kJournalUnreadable));
    return UndoOutcome::Refused;
  }
  // Makes a visitor that appends steps of one kind. The kind is captured by value because the
  // visitor outlives this call's parameter; it returns true each time, so the walk is not cut
  // short.
  auto add = [&steps](UndoStep::Kind kind) {
    return [&steps, kind](const FolderRenames& folder, const FolderRenames::Rename& rename) {
      steps.push_back({kind, folder.newPath(rename), folder.oldPath(rename)});
      return true;
    };
  };
  if (!plan.taken.empty()) {
    // On a refusal the steps hold the taken names alone, without the moves that would otherwise
    // have been made.
    forEachDecided(journal, *run, plan, Decision::OriginalNameTaken,
                   add(UndoStep::Kind::OriginalNameTaken));
    notifier.showWarning(plan.taken.message(messages::kOriginalNameTaken));
    return UndoOutcome::Refused;
  }
  // Two walks, so the moves back of all folders come before the files left alone.
  forEachDecided(journal, *run, plan, Decision::MoveBack, add(UndoStep::Kind::MoveBack));
  forEachDecided(journal, *run, plan, Decision::LeftAlone, add(UndoStep::Kind::LeftAlone));
  return plan.left.empty() ? UndoOutcome::Undone : UndoOutcome::UndoneWithLeft;
}

UndoOutcome undoNewestRun(FileSystem& fileSystem, Notifier& notifier, JournalFile& journal,
                          const RunControl& control) {
  // Taken before the journal is read: another run appending meanwhile would be undone unseen.
  switch (journal.lock()) {
    case LockResult::Taken: break;
    case LockResult::Busy:
      notifier.showWarning(Text(messages::kJournalBusy));
      return UndoOutcome::Refused;
    case LockResult::Failed:
      notifier.showWarning(Text(messages::kJournalCannotBeWritten));
      return UndoOutcome::Refused;
  }
  journal::JournalSummary summary;
  UndoOutcome outcome;
  const std::optional<RecordedRun> run = load(fileSystem, notifier, journal, summary, outcome);
  if (!run) return outcome;
  UndoPlan plan;
  plan.taken.order = plan.left.order = control.textServices;
  if (!planFor(fileSystem, journal, *run, control.progress, plan)) {
    notifier.showWarning(Text(messages::kJournalUnreadable));
    return UndoOutcome::Refused;
  }
  // One taken name refuses the whole undo, before the question is asked and before anything is
  // written to the journal.
  if (!plan.taken.empty()) {
    notifier.showWarning(plan.taken.message(messages::kOriginalNameTaken));
    return UndoOutcome::Refused;
  }
  // Files left alone were renamed by the run too, so they belong in its count: 8 to move back and
  // 2 gone are told as 10 made.
  if (control.confirmUndo &&
      !control.confirmUndo(journal::RunFacts{run->entry->time, run->entry->request.folder, run->renameCount,
                                             plan.moves + plan.left.total})) {
    return UndoOutcome::Declined;
  }

  journal::JournalWriter writer(journal);
  journal::Record header;
  header.kind = journal::RecordKind::Undo;
  header.time = journal::timeText(std::chrono::system_clock::now());
  header.run = run->entry->id;
  const std::uint64_t runId = run->entry->id;
  // Undo is journaled before it moves anything, so that a kill during it loses nothing.
  if (!writer.open(summary, std::move(header)) || !writer.sync()) {
    notifier.showWarning(Text(messages::kJournalCannotBeWritten));
    return UndoOutcome::Refused;
  }
  // Opening may have rewritten the journal (a version-1 one, once): the same run, read again
  // where it is now.
  journal::JournalSummary rewritten;
  std::optional<RecordedRun> again;
  if (writer.rewrote()) {
    again = load(fileSystem, notifier, journal, rewritten, outcome);
    if (!again || again->entry->id != runId) {
      // The undo's header is already in the journal, so it is closed as stopped with nothing
      // reversed.
      writer.close(journal::EndOutcome::Stopped, 0);
      return UndoOutcome::Refused;
    }
  }
  // The plan made from the first reading still fits, since its decisions go by rename number; the
  // folders, though, must be read through the entry that matches the rewritten file.
  const RecordedRun& moved = again ? *again : *run;

  journal::PathSample failed;
  failed.order = control.textServices;
  std::uint64_t reversed = 0;
  bool stopped = false;
  const bool readable =
      forEachDecided(journal, moved, plan, Decision::MoveBack,
                     [&](const FolderRenames& folder, const FolderRenames::Rename& rename) {
                       // Asked before each move: once the journal has stopped taking writes, no
                       // further file is moved.
                       if (writer.failed()) return false;
                       if (stopRequested(control.stop)) {
                         stopped = true;
                         return false;
                       }
                       const Text from = folder.newPath(rename);
                       // The move comes first and its mark second, so a kill between them can
                       // leave a move without a mark, but not a mark for a move that never
                       // happened.
                       if (fileSystem.move(from, folder.oldPath(rename)) == MoveResult::Moved) {
                         ++reversed;
                         writer.mark(journal::RecordKind::Reversed, rename.number);
                       } else {
                         failed.add(from);
                       }
                       // Failed moves advance the progress too: 1 reversed and 1 failed out of 3
                       // shows 2 of 3.
                       if (control.progress) control.progress->renaming(reversed + failed.total, plan.moves);
                       return true;
                     });
  // Without its end the undo reads as cut short, and undo again goes on with what is left.
  const bool journalFailed =
      !writer.close(stopped || !readable ? journal::EndOutcome::Stopped : journal::EndOutcome::Undone, reversed);

  const auto showLeftAndFailed = [&] {
    if (!plan.left.empty()) notifier.showWarning(plan.left.message(messages::kLeftAsTheyAre));
    if (!failed.empty()) notifier.showWarning(failed.message(messages::kUndoFailed));
  };
  // Tested before the other two endings, so an undo that was stopped and also could not write its
  // end is reported as JournalFailed.
  if (journalFailed) {
    showLeftAndFailed();
    notifier.showWarning(Text(messages::kUndoJournalFailed));
    return UndoOutcome::JournalFailed;
  }
  if (!readable) {
    showLeftAndFailed();
    notifier.showWarning(Text(messages::kJournalUnreadable));
    return UndoOutcome::UndoneWithFailed;
  }
  if (stopped) {
    showLeftAndFailed();
    notifier.showWarning(Text(messages::kUndoStopped));
    return UndoOutcome::Stopped;
  }
  // The count first; the files it leaves out follow, each list in a warning of its own.
  notifier.showCompletion(messages::undoneMessage(reversed, plan.left.total));
  showLeftAndFailed();
  // Failures outrank files left alone: with both, the outcome is UndoneWithFailed, though both
  // warnings were shown.
  if (!failed.empty()) return UndoOutcome::UndoneWithFailed;
  return plan.left.empty() ? UndoOutcome::Undone : UndoOutcome::UndoneWithLeft;
}

}  // namespace orvalis
