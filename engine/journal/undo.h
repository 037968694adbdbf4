// Undo of the newest run its journal holds that is not undone yet.
//
// Checked first and all or nothing, like a run: when any original name is now held by another
// file, nothing moves. A renamed file that is gone, or whose name another file holds now, is
// left as it is and named in a warning; the others go back to the names they had, in the same
// folder, newest rename first, never replacing anything. A run that was cut short is undone for
// exactly the renames that happened. The undo is journaled too: after a kill, undo again
// finishes it.
#pragma once

#include <vector>

#include "engine/file_system.h"
#include "engine/journal/journal_file.h"
#include "engine/notifier.h"
#include "engine/run_control.h"
#include "engine/text.h"

namespace orvalis {

enum class UndoOutcome {
  Undone,           // every rename that stood was reversed
  UndoneWithLeft,   // reversed, but some files were gone or changed and were left as they are
  UndoneWithFailed, // reversed, but some moves back failed
  Refused,          // nothing moved; a warning said why
  NothingToUndo,    // nothing moved; a warning said so
  Stopped,          // stopped on request; undo again goes on with the rest
  JournalFailed,    // stopped because the journal stopped taking writes; undo again goes on
  Declined,         // nothing moved: the caller's confirmUndo said no
};

struct UndoStep {
  enum class Kind { MoveBack, LeftAlone, OriginalNameTaken } kind;
  Text from;  // where the file is now (the run's new name)
  Text to;    // the name it goes back to
  // The first file of a cycle of renames goes through its temporary name: where this step comes
  // it leaves from for through, and it takes to once the cycle's other files have gone back.
  Text through{};
};

UndoOutcome undoNewestRun(FileSystem& fileSystem, Notifier& notifier, JournalFile& journal,
                          const RunControl& control = {});

// What undoNewestRun would do, without moving or writing anything: the steps in its order, the
// reasons it would refuse first. The outcome is the one it would have, before any move.
UndoOutcome planUndo(FileSystem& fileSystem, Notifier& notifier, JournalFile& journal,
                     std::vector<UndoStep>& steps);

}  // namespace orvalis
