#include "cycle_steps.h"

namespace orvalis {

CycleOutcome makeCycle(FileSystem& fileSystem, RunJournal* journal, const std::vector<journal::PlannedRename>& cycle) {
  CycleOutcome outcome;
  const journal::PlannedRename& first = cycle.front();
  // Where a volume tells files only by size and time, two files of the cycle may look alike:
  // each mark then reaches the disk before the next step, so recovery never has to tell them
  // apart.
  bool durable = false;
  for (const journal::PlannedRename& rename : cycle) durable = durable || !rename.identity.lasting;
  auto marked = [&](void (RunJournal::*mark)(std::uint64_t), std::uint64_t number) {
    if (!journal) return;
    (journal->*mark)(number);
    if (durable) journal->makeMarksDurable();
  };

  struct Made {
    const journal::PlannedRename* rename;
    const Text* from;  // where it was
    const Text* to;    // where it is
  };
  std::vector<Made> made;
  made.reserve(cycle.size());
  auto fail = [&](const Text& path) {
    outcome.failedAt = path;
    for (auto step = made.rbegin(); step != made.rend(); ++step) {
      if (fileSystem.move(*step->to, *step->from) == MoveResult::Moved) {
        marked(&RunJournal::putBack, step->rename->number);
      } else {
        outcome.stranded.emplace_back(step->rename->oldPath, *step->to);
      }
    }
    outcome.putBack = cycle.size() - outcome.stranded.size();
    return outcome;
  };

  if (fileSystem.move(first.oldPath, first.temporaryPath) != MoveResult::Moved) return fail(first.oldPath);
  marked(&RunJournal::atTemporary, first.number);
  made.push_back({&first, &first.oldPath, &first.temporaryPath});
  for (std::size_t i = 1; i < cycle.size(); ++i) {
    const journal::PlannedRename& rename = cycle[i];
    if (fileSystem.move(rename.oldPath, rename.newPath) != MoveResult::Moved) return fail(rename.oldPath);
    marked(&RunJournal::renamed, rename.number);
    made.push_back({&rename, &rename.oldPath, &rename.newPath});
  }
  if (fileSystem.move(first.temporaryPath, first.newPath) != MoveResult::Moved) return fail(first.oldPath);
  marked(&RunJournal::renamed, first.number);
  outcome.made = cycle.size();
  return outcome;
}

}  // namespace orvalis
