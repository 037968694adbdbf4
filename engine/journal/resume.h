// Finishing a run that was cut short (the process ended in the middle of it), as it was
// planned: each rename of its plan that did not happen is checked again (the file is still at
// its old name, and nothing holds its new one) and made, never replacing anything.
#pragma once

#include "engine/file_system.h"
#include "engine/journal/journal_file.h"
#include "engine/notifier.h"
#include "engine/rename_run.h"
#include "engine/run_control.h"

namespace orvalis {

// Refused (after a warning) when the newest run was not cut short, or its records cannot be
// trusted; otherwise the outcome a run would have, with the same messages at its end.
RunOutcome resumeCutShortRun(FileSystem& fileSystem, Notifier& notifier, JournalFile& journal,
                             const RunControl& control = {});

}  // namespace orvalis
