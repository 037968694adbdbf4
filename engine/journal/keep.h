// Leaving a run that was cut short as it is: the journal records that the user chose so, and
// the run is cut short no more. New runs go ahead, and undo still reverses exactly the renames
// it made.
//
// The record is a resume of the run that makes nothing and ends "kept". Its marks name the
// renames the run made whose own marks were lost when its process ended (the disk shows them
// made), since once the run is no longer cut short undo goes by the marks alone.
#pragma once

#include <cstdint>

#include "engine/file_system.h"
#include "engine/journal/journal_file.h"
#include "engine/notifier.h"
#include "engine/run_control.h"

namespace orvalis {

enum class KeepOutcome {
  Kept,
  // Kept, with files the run left between the two steps of their cycle, at their temporary
  // names: a warning named each with its old name, and undo still puts them back.
  KeptWithTemporaryNames,
  NothingToKeep,  // the newest run was not cut short; a warning said so
  Refused,        // the journal cannot be read, trusted or written; a warning said why
};

// Says nothing when it kept the run: the caller says what fits where it was asked.
KeepOutcome keepCutShortRun(FileSystem& fileSystem, Notifier& notifier, JournalFile& journal,
                            const RunControl& control = {});

}  // namespace orvalis
