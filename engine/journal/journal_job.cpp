#include "journal_job.h"

#include <chrono>
#include <utility>

#include "engine/cycle_steps.h"
#include "engine/journal/journal_upkeep.h"
#include "engine/stop_request.h"

namespace orvalis::journal {

void makeMoves(FileSystem& fileSystem, JournalWriter& writer, RecordKind mark, MoveSource& moves, WhenTaken taken,
               const RunControl& control, std::size_t toDo, MovesMade& made) {
  const StepMarks marks{&writer, mark, mark == RecordKind::Done ? RecordKind::Reversed : RecordKind::Done};
  auto failedOrTaken = [&](MoveResult result, Text& from) {
    if (result == MoveResult::TargetExists && taken == WhenTaken::LeaveAlone) {
      ++made.taken;
    } else if (result != MoveResult::Moved) {
      made.failed.add(std::move(from));
    }
  };
  auto told = [&](std::size_t files) {
    made.tried += files;
    if (control.progress && files > 0) control.progress->renaming(made.tried, toDo);
  };
  PlannedMove move;
  std::vector<PlannedMove> cycle;
  bool more = moves.next(move);
  while (more) {
    // A journal that stopped taking writes stops the moves at the first one after it.
    if (stopRequested(control.stop) || writer.failed()) {
      made.stopped = true;
      break;
    }
    if (move.cycle != 0) {
      cycle.clear();
      const std::uint64_t number = move.cycle;
      do {
        cycle.push_back(std::move(move));
        more = moves.next(move);
      } while (more && move.cycle == number);
      CycleOutcome outcome = makeCycleMoves(fileSystem, marks, cycle);
      made.made += outcome.made;
      if (outcome.failedAt && outcome.putBack > 0) {
        made.cycles.push_back(messages::cycleFailedMessage(*outcome.failedAt, outcome.putBack));
      }
      for (auto& file : outcome.stranded) made.stranded.push_back(std::move(file));
      told(outcome.putBack + outcome.stranded.size() + outcome.made);
      continue;
    }
    if (move.step == PlannedMove::Step::CaseChange) {
      CaseChangeOutcome outcome = makeCaseChange(fileSystem, marks, move);
      if (outcome.stranded) {
        made.stranded.push_back(std::move(*outcome.stranded));
      } else {
        failedOrTaken(outcome.result, move.from);
      }
      made.made += outcome.result == MoveResult::Moved;
      told(1);
      more = moves.next(move);
      continue;
    }
    const bool toTemporary = move.step == PlannedMove::Step::ToTemporary;
    const MoveResult result = fileSystem.move(move.from, move.to);
    if (result == MoveResult::Moved) {
      if (!toTemporary) ++made.made;
      writer.mark(toTemporary ? RecordKind::AtTemporary : mark, move.number);
      if (move.durable) writer.sync();
    } else if (move.step == PlannedMove::Step::FromTemporary) {
      // A file a kill left at its temporary name that cannot leave it stays there, named.
      made.stranded.emplace_back(move.original.empty() ? move.to : move.original, std::move(move.from));
      told(1);
      more = moves.next(move);
      continue;
    }
    failedOrTaken(result, move.from);
    if (!toTemporary) told(1);
    more = moves.next(move);
  }
  if (moves.unreadable()) made.unreadable = true;
}

bool admitsNewRun(FileSystem& fileSystem, Notifier& notifier, JournalFile& file, const JournalSummary& summary,
                  const RunControl& control) {
  // A journal of a newer version is not this program's to add to, and going on without one
  // would leave the run unrecorded beside it.
  if (summary.status == JournalStatus::NewerVersion) {
    notifier.showWarning(Text(messages::kJournalNewer) + u" " + control.journalPath);
    return false;
  }
  // Whatever the newest run left that undo could not trust must be moved out of the way first;
  // a new run behind it would bury it.
  if (const std::optional<std::uint64_t> damaged = untrustedNewestRun(fileSystem, file, summary)) {
    notifier.showWarning(messages::journalNewestRunDamagedMessage(control.journalPath, lineNumberAt(file, *damaged)));
    return false;
  }
  // Over a tree a cut run left half renamed, a new run would rename finished files again.
  if (const JournalEntry* cutShort = summary.cutShortRun()) {
    if (control.refusedForCutShortRun) {
      control.refusedForCutShortRun(*cutShort);
    } else {
      notifier.showWarning(Text(messages::kCutShortRunFirst));
    }
    return false;
  }
  return true;
}

bool takeJournal(JournalFile& file, Notifier& notifier) {
  switch (file.lock()) {
    case LockResult::Taken: return true;
    case LockResult::Busy: notifier.showWarning(Text(messages::kJournalBusy)); return false;
    case LockResult::Failed: notifier.showWarning(Text(messages::kJournalCannotBeWritten)); return false;
  }
  return false;
}

bool DecidedMoves::folderHasWanted(const RunFolder& folder) const {
  for (std::size_t i = 0; i < folder.count; ++i) {
    if (states_[folder.firstNumber + i] == wanted_) return true;
  }
  return false;
}

void DecidedMoves::queueMoves(std::size_t place) {
  const std::vector<FolderRenames::Rename>& renames = renames_.renames;
  const FolderRenames::Rename& rename = renames[place];
  const bool back = way_ == Way::Back;
  const std::uint32_t head = heads_.empty() ? UINT32_MAX : heads_[place];
  const bool wanted = states_[rename.number] == wanted_;
  auto add = [&](const FolderRenames::Rename& of, PlannedMove::Step step, Text from, Text to) {
    PlannedMove& move = queue_.emplace_back();
    move.number = of.number;
    move.from = std::move(from);
    move.to = std::move(to);
    move.step = step;
    move.durable = head != UINT32_MAX && !of.identity.lasting;
    if (head == UINT32_MAX) return;
    move.original = renames_.oldPath(of);
    if (renames[head].cycleFiles > 1) move.cycle = renames[head].number;
  };
  // A change of letter case alone (a t record of one file): in one step where the volume takes
  // it, through its temporary name where it keeps the old spelling; from the temporary name
  // where a kill left it there.
  if (head == place && rename.cycleFiles == 1) {
    if (!wanted) return;
    const Text target = back ? renames_.oldPath(rename) : renames_.newPath(rename);
    if (atTemporary(rename)) {
      add(rename, PlannedMove::Step::FromTemporary, renames_.temporaryPath(rename), target);
    } else {
      add(rename, PlannedMove::Step::CaseChange, back ? renames_.newPath(rename) : renames_.oldPath(rename), target);
      queue_.back().temporary = renames_.temporaryPath(rename);
    }
    queue_.back().durable = false;
    return;
  }
  if (back) {
    // The first of the cycle's records met, walking back: its first file leaves its new name.
    if (head != UINT32_MAX && !begun_[head]) {
      begun_[head] = true;
      const FolderRenames::Rename& first = renames[head];
      if (states_[first.number] == wanted_ && !atTemporary(first)) {
        add(first, PlannedMove::Step::ToTemporary, renames_.newPath(first), renames_.temporaryPath(first));
        queue_.back().end = renames_.oldPath(first);
      }
    }
    if (!wanted) return;
    if (head == place) {
      add(rename, PlannedMove::Step::FromTemporary, renames_.temporaryPath(rename), renames_.oldPath(rename));
    } else {
      add(rename, PlannedMove::Step::Whole, renames_.newPath(rename), renames_.oldPath(rename));
    }
    return;
  }
  if (wanted && head == place) {
    if (!atTemporary(rename)) {
      add(rename, PlannedMove::Step::ToTemporary, renames_.oldPath(rename), renames_.temporaryPath(rename));
      queue_.back().end = renames_.newPath(rename);
    }
    PlannedMove last;
    last.number = rename.number;
    last.from = renames_.temporaryPath(rename);
    last.to = renames_.newPath(rename);
    last.step = PlannedMove::Step::FromTemporary;
    last.durable = !rename.identity.lasting;
    last.cycle = rename.number;
    last.original = renames_.oldPath(rename);
    ending_ = std::move(last);
    cycleEnd_ = place + rename.cycleFiles - 1;
  } else if (wanted) {
    add(rename, PlannedMove::Step::Whole, renames_.oldPath(rename), renames_.newPath(rename));
  }
  if (ending_ && place >= cycleEnd_) {
    queue_.push_back(std::move(*ending_));
    ending_.reset();
  }
}

bool DecidedMoves::next(PlannedMove& move) {
  const std::vector<RunFolder>& folders = run_.folders;
  const bool back = way_ == Way::Back;
  while (!unreadable_) {
    if (queued_ < queue_.size()) {
      move = std::move(queue_[queued_++]);
      return true;
    }
    queue_.clear();
    queued_ = 0;
    if (!inFolder_) {
      if (folder_ >= folders.size()) return false;
      const RunFolder& at = folders[back ? folders.size() - 1 - folder_ : folder_];
      ++folder_;
      if (!folderHasWanted(at)) continue;
      if (!readFolder(file_, run_, at, renames_)) {
        unreadable_ = true;
        return false;
      }
      inFolder_ = true;
      rename_ = 0;
      heads_.clear();
      const std::vector<FolderRenames::Rename>& renames = renames_.renames;
      for (std::size_t i = 0; i < renames.size(); ++i) {
        if (renames[i].temporaryLength == 0) continue;
        if (heads_.empty()) heads_.assign(renames.size(), UINT32_MAX);
        for (std::size_t k = 0; k < renames[i].cycleFiles && i + k < renames.size(); ++k) {
          heads_[i + k] = static_cast<std::uint32_t>(i);
        }
      }
      begun_.assign(heads_.empty() ? 0 : renames.size(), false);
    }
    const std::vector<FolderRenames::Rename>& renames = renames_.renames;
    if (rename_ < renames.size()) {
      const std::size_t place = back ? renames.size() - 1 - rename_ : rename_;
      ++rename_;
      queueMoves(place);
      continue;
    }
    // A cycle cut off by the folder's end (a journal edited by hand) still ends its first file.
    if (ending_) {
      queue_.push_back(std::move(*ending_));
      ending_.reset();
    }
    inFolder_ = false;
  }
  return false;
}

bool RecordedRunJob::loadRun(RunChoice choice, TextView nothingMessage, bool& nothing) {
  run_ = loadRecordedRun(fileSystem_, notifier_, file_, summary_, choice, nothingMessage, nothing);
  return run_.has_value();
}

RecordedRunJob::Loaded RecordedRunJob::load(RunChoice choice, TextView nothingMessage, bool take) {
  // Taken before the journal is read: another run appending meanwhile would be acted on unseen.
  if (take && !takeJournal(file_, notifier_)) return Loaded::Refused;
  choice_ = choice;
  nothingMessage_.assign(nothingMessage);
  bool nothing = false;
  if (loadRun(choice, nothingMessage, nothing)) return Loaded::Run;
  return nothing ? Loaded::NothingToDo : Loaded::Refused;
}

bool RecordedRunJob::open(RecordKind kind) {
  Record header;
  header.kind = kind;
  header.time = timeText(std::chrono::system_clock::now());
  header.run = run_->entry->id;
  const std::optional<EntryPlace> place = makeReadyForEntry(file_, summary_, false);
  if (!place || !writer_.open(place->at, summary_.nextId, std::move(header))) {
    notifier_.showWarning(Text(messages::kJournalCannotBeWritten));
    return false;
  }
  rewrote_ = place->rewrote;
  return true;
}

bool RecordedRunJob::ready() {
  if (!writer_.sync()) {
    notifier_.showWarning(Text(messages::kJournalCannotBeWritten));
    return false;
  }
  if (!rewrote_) return true;
  // Making the journal fit rewrote it (a version-1 journal, once): the same run, read again where
  // it is now.
  const std::uint64_t id = run_->entry->id;
  bool nothing = false;
  if (!loadRun(choice_, nothingMessage_, nothing) || run_->entry->id != id) {
    writer_.close(EndOutcome::Stopped, 0);
    return false;
  }
  return true;
}

}  // namespace orvalis::journal
