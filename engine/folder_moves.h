// A folder's renames decided and ordered as moves, for every job but the classic request: a new
// name is taken only when something the job leaves in place holds it once the job is done, and
// the renames are made in an order in which each finds its new name free (move_plan.h).
//
// The classic request keeps its own check (decideRenames): it is the guard that stops a second
// run from renaming its files again.
#pragma once

#include <cstdint>
#include <vector>

#include "file_system.h"
#include "folder_plan.h"
#include "rename_rule.h"
#include "text.h"

namespace orvalis {

// The files decideMoves refused, by their places in the plan.
struct RefusedMoves {
  std::vector<std::uint32_t> taken;  // something the job leaves in place holds the new name, and
                                     // the search still finds something in it
  std::vector<std::uint32_t> same;   // another file would end with a name the volume calls the same
};

// Decides every file of the plan still Unchanged, as decideRenames does, and sets the plan's
// rename order and its renames through a temporary name, named with the run's mark.
void decideMoves(FolderPlan& plan, FolderNames& names, FileSystem& fileSystem, const RenameRule& rule,
                 TextView runMark, RefusedMoves& refused);

// The classic request's changes of letter case alone (decideRenames), each given a temporary name
// as a job's are, for a volume that keeps the old spelling after one step (cycle_steps.h): its
// refusals stay as they are, and no such change is ever reported made when it was not.
void reserveCaseChanges(FolderPlan& plan, FolderNames& names, FileSystem& fileSystem,
                        const std::vector<std::uint32_t>& files, TextView runMark);

// A short mark of this run for its temporary names: the time, in a few letters and digits.
Text runMarkNow();

}  // namespace orvalis
