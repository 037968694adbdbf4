// One cycle of renames (a <-> b, a -> b -> c -> a) made as its journal records it: its first
// file steps aside to its temporary name, the others take the names they want in turn, and the
// first takes its new name last. Each step is marked as it is made.
//
// A step the system refuses (a file in use, no permission, a name found taken, a full folder)
// puts back the steps made so far at once, newest first, each marked too: the cycle's files
// keep their old names and the job goes on. A file that cannot be put back stays where it is,
// its temporary name perhaps; the journal leaves that cycle open for undo and resume.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "file_system.h"
#include "journal/journal_reader.h"
#include "journal/run_journal.h"
#include "text.h"

namespace orvalis {

struct CycleOutcome {
  std::size_t made = 0;         // files at their new names: all of the cycle's, or none
  std::optional<Text> failedAt;  // the old path of the file whose step was refused
  std::size_t putBack = 0;      // files at their old names again
  std::vector<std::pair<Text, Text>> stranded;  // old path, and where the file is now
};

// cycle: its t record first, then the other files' records in plan order. Without a journal
// (a run the user let go on without one) nothing is marked.
CycleOutcome makeCycle(FileSystem& fileSystem, RunJournal* journal, const std::vector<journal::PlannedRename>& cycle);

}  // namespace orvalis
