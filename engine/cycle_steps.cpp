#include "cycle_steps.h"

#include "path_join.h"

namespace orvalis {

namespace {

using journal::PlannedMove;
using journal::RecordKind;

// How a file that cannot be put back is named: by the name it had before the run, or, where it
// is at that name already, by the one it was to be put back to.
std::pair<Text, Text> strandedAt(const PlannedMove& move, const Text& now, const Text& putBackTo) {
  const Text& original = move.original.empty() ? move.from : move.original;
  return {original != now ? original : putBackTo, now};
}

}  // namespace

CycleOutcome makeCycleMoves(FileSystem& fileSystem, const StepMarks& marks, const std::vector<PlannedMove>& moves) {
  CycleOutcome outcome;
  // Where a volume tells files only by size and time, two files of the cycle may look alike:
  // each mark then reaches the disk before the next step, so recovery never has to tell them
  // apart.
  bool durable = false;
  std::size_t files = 0;
  for (const PlannedMove& move : moves) {
    durable = durable || move.durable;
    files += move.step != PlannedMove::Step::ToTemporary;
  }
  auto marked = [&](RecordKind kind, std::uint64_t number) {
    if (!marks.writer) return;
    marks.writer->mark(kind, number);
    if (durable) marks.writer->sync();
  };

  std::vector<const PlannedMove*> made;
  made.reserve(moves.size());
  for (const PlannedMove& move : moves) {
    if (fileSystem.move(move.from, move.to) == MoveResult::Moved) {
      marked(move.step == PlannedMove::Step::ToTemporary ? RecordKind::AtTemporary : marks.made, move.number);
      made.push_back(&move);
      continue;
    }
    // The file's name before the group: for its last step, where it was before its first.
    const PlannedMove* before = &move;
    if (move.step == PlannedMove::Step::FromTemporary) {
      for (const PlannedMove* step : made) {
        if (step->number == move.number) before = step;
      }
    }
    outcome.failedAt = before->from;
    // A file at its temporary name since before the group (undo and resume after a kill) has no
    // step to put back: it stays there.
    for (const PlannedMove& last : moves) {
      if (last.step != PlannedMove::Step::FromTemporary) continue;
      bool stepsAside = false;
      for (const PlannedMove& step : moves) {
        stepsAside = stepsAside || (step.step == PlannedMove::Step::ToTemporary && step.number == last.number);
      }
      if (!stepsAside) outcome.stranded.push_back(strandedAt(last, last.from, last.from));
    }
    for (auto step = made.rbegin(); step != made.rend(); ++step) {
      if (fileSystem.move((*step)->to, (*step)->from) == MoveResult::Moved) {
        marked(marks.putBack, (*step)->number);
      } else {
        outcome.stranded.push_back(strandedAt(**step, (*step)->to, (*step)->from));
      }
    }
    outcome.putBack = files - outcome.stranded.size();
    return outcome;
  }
  outcome.made = files;
  return outcome;
}

CycleOutcome makeCycle(FileSystem& fileSystem, RunJournal* journal, const std::vector<journal::PlannedRename>& cycle) {
  const journal::PlannedRename& first = cycle.front();
  bool durable = false;
  for (const journal::PlannedRename& rename : cycle) durable = durable || !rename.identity.lasting;
  std::vector<PlannedMove> moves;
  moves.reserve(cycle.size() + 1);
  auto add = [&](const journal::PlannedRename& rename, PlannedMove::Step step, const Text& from, const Text& to) {
    PlannedMove& move = moves.emplace_back();
    move.number = rename.number;
    move.from = from;
    move.to = to;
    move.step = step;
    move.cycle = first.number;
    move.original = rename.oldPath;
    move.durable = durable;
  };
  add(first, PlannedMove::Step::ToTemporary, first.oldPath, first.temporaryPath);
  for (std::size_t i = 1; i < cycle.size(); ++i) add(cycle[i], PlannedMove::Step::Whole, cycle[i].oldPath, cycle[i].newPath);
  add(first, PlannedMove::Step::FromTemporary, first.temporaryPath, first.newPath);
  return makeCycleMoves(fileSystem, StepMarks{journal ? &journal->writer() : nullptr}, moves);
}

CaseChangeOutcome makeCaseChange(FileSystem& fileSystem, const StepMarks& marks, const PlannedMove& move) {
  auto marked = [&](RecordKind kind) {
    if (marks.writer) marks.writer->mark(kind, move.number);
  };
  const TextView wanted = splitPath(move.to).name;
  // A volume that cannot say is taken at its word.
  auto spelledAsWanted = [&] {
    const std::optional<Text> stored = fileSystem.storedName(move.to);
    return !stored || *stored == wanted;
  };
  const MoveResult direct = fileSystem.move(move.from, move.to);
  if (direct != MoveResult::Moved) return {direct, {}};
  if (spelledAsWanted()) {
    marked(marks.made);
    return {MoveResult::Moved, {}};
  }
  // The volume kept the old spelling: the name it then stores is a new one to it.
  if (move.temporary.empty() || fileSystem.move(move.from, move.temporary) != MoveResult::Moved) return {};
  marked(RecordKind::AtTemporary);
  if (fileSystem.move(move.temporary, move.to) == MoveResult::Moved) {
    if (!spelledAsWanted()) return {};
    marked(marks.made);
    return {MoveResult::Moved, {}};
  }
  if (fileSystem.move(move.temporary, move.from) == MoveResult::Moved) {
    marked(marks.putBack);
    return {};
  }
  return {MoveResult::Failed, strandedAt(move, move.temporary, move.from)};
}

}  // namespace orvalis
