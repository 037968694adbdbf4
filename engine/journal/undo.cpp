#include "undo.h"

#include "engine/journal/journal_job.h"
#include "engine/journal/recorded_run.h"
#include "engine/journal/run_facts.h"
#include "engine/messages.h"

#include <vector>

namespace orvalis {

namespace {

using journal::FileNow;
using journal::FolderRenames;
using journal::RecordedRun;
using journal::RecordedRunJob;

// Whether the run made this rename and it still stands, so that undo moves the file back.
bool stands(const RecordedRun& run, const FolderRenames::Rename& rename) {
  // A t record's file between the two steps of its cycle goes back from its temporary name.
  if (rename.now == FileNow::AtTemporary) return true;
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
  journal::RenameStates decisions{0};
  journal::PathSample taken;  // original names held by other files
  journal::PathSample left;   // files gone or changed
  std::size_t moves = 0;
  std::vector<bool> atTemporary;  // by number - 1: a t record's file found at its temporary name
};

bool planFor(RecordedRunJob& job, UndoPlan& plan) {
  const RecordedRun& run = job.run();
  plan.decisions = journal::RenameStates(run.renameCount);
  plan.atTemporary.assign(run.renameCount, false);
  return job.placeEach(true, [&](const FolderRenames& folder, const FolderRenames::Rename& rename) {
    if (rename.now == FileNow::AtTemporary) plan.atTemporary[rename.number - 1] = true;
    if (stands(run, rename)) {
      const Decision decision = rename.oldNameTaken ? Decision::OriginalNameTaken : Decision::MoveBack;
      plan.decisions.set(rename.number, static_cast<std::uint8_t>(decision));
      if (rename.oldNameTaken) plan.taken.add(folder.oldPath(rename));
      ++plan.moves;
    } else if (leftAlone(run, rename)) {
      plan.decisions.set(rename.number, static_cast<std::uint8_t>(Decision::LeftAlone));
      plan.left.add(folder.newPath(rename));
    }
  });
}

UndoOutcome refusalOf(RecordedRunJob::Loaded loaded) {
  return loaded == RecordedRunJob::Loaded::NothingToDo ? UndoOutcome::NothingToUndo : UndoOutcome::Refused;
}

// The moves of one decision, newest first, as undo would make them.
journal::DecidedMoves movesOf(JournalFile& file, const RecordedRunJob& job, const UndoPlan& plan, Decision decision) {
  return journal::DecidedMoves(file, job.run(), plan.decisions, static_cast<std::uint8_t>(decision),
                               journal::DecidedMoves::Way::Back, &plan.atTemporary);
}

}  // namespace

UndoOutcome planUndo(FileSystem& fileSystem, Notifier& notifier, JournalFile& journal,
                     std::vector<UndoStep>& steps) {
  steps.clear();
  const RunControl control;
  RecordedRunJob job(fileSystem, notifier, journal, control);
  // A look writes nothing, so it takes no lock.
  const RecordedRunJob::Loaded loaded = job.load(journal::RunChoice::NewestNotUndone, messages::kNothingToUndo, false);
  if (loaded != RecordedRunJob::Loaded::Run) return refusalOf(loaded);
  UndoPlan plan;
  if (!planFor(job, plan)) return UndoOutcome::Refused;
  const auto add = [&](Decision decision, UndoStep::Kind kind) {
    journal::DecidedMoves moves = movesOf(journal, job, plan, decision);
    journal::PlannedMove move;
    // A cycle's first file is one step where it leaves its new name, through its temporary one.
    std::vector<std::uint64_t> through;
    while (moves.next(move)) {
      using Step = journal::PlannedMove::Step;
      if (move.step == Step::ToTemporary) {
        through.push_back(move.number);
        steps.push_back({kind, std::move(move.from), std::move(move.end), std::move(move.to)});
      } else if (move.step == Step::FromTemporary && std::erase(through, move.number) > 0) {
        continue;
      } else {
        steps.push_back({kind, std::move(move.from), std::move(move.to)});
      }
    }
  };
  if (!plan.taken.empty()) {
    add(Decision::OriginalNameTaken, UndoStep::Kind::OriginalNameTaken);
    notifier.showWarning(plan.taken.message(messages::kOriginalNameTaken));
    return UndoOutcome::Refused;
  }
  add(Decision::MoveBack, UndoStep::Kind::MoveBack);
  add(Decision::LeftAlone, UndoStep::Kind::LeftAlone);
  return plan.left.empty() ? UndoOutcome::Undone : UndoOutcome::UndoneWithLeft;
}

UndoOutcome undoNewestRun(FileSystem& fileSystem, Notifier& notifier, JournalFile& journal,
                          const RunControl& control) {
  RecordedRunJob job(fileSystem, notifier, journal, control);
  const RecordedRunJob::Loaded loaded = job.load(journal::RunChoice::NewestNotUndone, messages::kNothingToUndo);
  if (loaded != RecordedRunJob::Loaded::Run) return refusalOf(loaded);
  UndoPlan plan;
  plan.taken.order = plan.left.order = control.textServices;
  if (!planFor(job, plan)) return UndoOutcome::Refused;
  if (!plan.taken.empty()) {
    notifier.showWarning(plan.taken.message(messages::kOriginalNameTaken));
    return UndoOutcome::Refused;
  }
  const RecordedRun& run = job.run();
  if (control.confirmUndo &&
      !control.confirmUndo(journal::RunFacts{run.entry->time, run.entry->request.folder, run.renameCount,
                                             plan.moves + plan.left.total})) {
    return UndoOutcome::Declined;
  }
  // Undo is journaled before it moves anything, so that a kill during it loses nothing.
  if (!job.open(journal::RecordKind::Undo) || !job.ready()) return UndoOutcome::Refused;

  journal::MovesMade made;
  made.failed.order = control.textServices;
  journal::DecidedMoves moves = movesOf(journal, job, plan, Decision::MoveBack);
  job.makeMoves(moves, journal::RecordKind::Reversed, journal::WhenTaken::Fail, plan.moves, made);
  const bool cut = made.stopped || made.unreadable;
  // Without its end the undo reads as cut short, and undo again goes on with what is left: so
  // too after a cycle that could not be walked back, which the journal leaves open.
  const bool cycleLeft = !made.cycles.empty() || !made.stranded.empty();
  const bool journalFailed =
      !job.close(cut || cycleLeft ? journal::EndOutcome::Stopped : journal::EndOutcome::Undone, made.made);

  const auto showLeftAndFailed = [&] {
    if (!plan.left.empty()) notifier.showWarning(plan.left.message(messages::kLeftAsTheyAre));
    if (!made.failed.empty()) notifier.showWarning(made.failed.message(messages::kUndoFailed));
    for (const Text& cycle : made.cycles) notifier.showWarning(cycle);
    if (!made.stranded.empty()) notifier.showWarning(messages::strandedMessage(made.stranded));
  };
  if (journalFailed) {
    showLeftAndFailed();
    notifier.showWarning(Text(messages::kUndoJournalFailed));
    return UndoOutcome::JournalFailed;
  }
  if (made.unreadable) {
    showLeftAndFailed();
    notifier.showWarning(Text(messages::kJournalUnreadable));
    return UndoOutcome::UndoneWithFailed;
  }
  if (made.stopped) {
    showLeftAndFailed();
    notifier.showWarning(Text(messages::kUndoStopped));
    return UndoOutcome::Stopped;
  }
  // The count first; the files it leaves out follow, each list in a warning of its own.
  notifier.showCompletion(messages::undoneMessage(made.made, plan.left.total));
  showLeftAndFailed();
  if (!made.failed.empty() || !made.cycles.empty() || !made.stranded.empty()) return UndoOutcome::UndoneWithFailed;
  return plan.left.empty() ? UndoOutcome::Undone : UndoOutcome::UndoneWithLeft;
}

}  // namespace orvalis
