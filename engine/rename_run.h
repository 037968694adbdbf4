// One whole rename job, as the Run button starts it: normalise the extension filter, validate,
// check the entire tree, rename, and say how it ended.
//
// Nothing on disk changes unless the check pass over the whole tree found nothing to refuse.
// Every outcome has been shown through the notifier by the time these return: a refusal by any
// pass is the last word, a run that renamed is followed by its failed renames (if any) and the
// completion message, a stop by what it left done.
#pragma once

#include "checked_request.h"
#include "file_system.h"
#include "notifier.h"
#include "rename_request.h"
#include "run_control.h"
#include "text.h"

namespace orvalis {

class RunJournal;

enum class RunOutcome {
  Completed,              // every planned rename was made
  CompletedWithFailures,  // went through, but some renames failed or some files could not be named
  Refused,                // validation, the check or the rename pass refused the job
  Stopped,                // stopped on request; what was renamed stays renamed
  JournalFailed,          // stopped because the journal stopped taking writes, as after a kill
};

// True for the outcomes that reach the completion message.
constexpr bool reachedCompletion(RunOutcome outcome) {
  return outcome == RunOutcome::Completed || outcome == RunOutcome::CompletedWithFailures;
}

// With a journal, every rename is recorded before it is made (see run_journal.h); without one,
// nothing is.
RunOutcome runRename(FileSystem& fileSystem, Notifier& notifier, const RenameRequest& request,
                     const RunControl& control = {}, RunJournal* journal = nullptr);

}  // namespace orvalis
