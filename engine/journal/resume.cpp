#include "resume.h"

#include <chrono>
#include <vector>

#include "engine/journal/journal_writer.h"
#include "engine/journal/recorded_run.h"
#include "engine/messages.h"

namespace orvalis {

namespace {

using journal::FileNow;
using journal::RecordedRename;

}  // namespace

RunOutcome resumeCutShortRun(FileSystem& fileSystem, Notifier& notifier, JournalFile& journal,
                             const RunControl& control) {
  if (!journal.lock()) {
    notifier.showWarning(Text(messages::kJournalCannotBeWritten));
    return RunOutcome::Refused;
  }
  journal::JournalSummary summary;
  bool nothing = false;
  const std::optional<journal::RecordedRun> run =
      journal::loadRecordedRun(fileSystem, notifier, journal, summary, journal::RunChoice::NewestIfCutShort,
                               messages::kNothingToResume, nothing, control.progress);
  if (!run) return RunOutcome::Refused;

  std::vector<const RecordedRename*> toMake;
  std::vector<const RecordedRename*> madeUnmarked;
  std::vector<Text> failed;
  for (const RecordedRename& rename : run->renames) {
    if (rename.record.marked) continue;
    if (rename.now == FileNow::AtNewName) {
      madeUnmarked.push_back(&rename);
    } else if (rename.now == FileNow::Gone) {
      failed.push_back(rename.record.oldPath);
    } else if (!rename.newNameTaken) {
      toMake.push_back(&rename);
    }
    // A new name someone else holds now leaves the file alone without a word, as the run would.
  }

  journal::JournalWriter writer(journal);
  journal::Record header;
  header.kind = journal::RecordKind::Resume;
  header.time = journal::timeText(std::chrono::system_clock::now());
  header.run = run->entry->id;
  if (!writer.open(summary, std::move(header))) {
    notifier.showWarning(Text(messages::kJournalCannotBeWritten));
    return RunOutcome::Refused;
  }
  // The renames the run made before it ended, whose marks ended with it.
  for (const RecordedRename* rename : madeUnmarked) writer.mark(journal::RecordKind::Done, rename->record.number);
  if (!writer.sync()) {
    notifier.showWarning(Text(messages::kJournalCannotBeWritten));
    return RunOutcome::Refused;
  }

  std::uint64_t renamed = 0;
  std::size_t done = 0;
  bool stopped = false;
  for (const RecordedRename* rename : toMake) {
    if (control.stop && control.stop->load(std::memory_order_relaxed)) {
      stopped = true;
      break;
    }
    const MoveResult result = fileSystem.move(rename->record.oldPath, rename->record.newPath);
    if (result == MoveResult::Moved) {
      ++renamed;
      writer.mark(journal::RecordKind::Done, rename->record.number);
    } else if (result == MoveResult::Failed) {
      failed.push_back(rename->record.oldPath);
    }
    if (control.progress) control.progress->renaming(++done, toMake.size());
  }

  const RunOutcome outcome = stopped            ? RunOutcome::Stopped
                             : failed.empty()   ? RunOutcome::Completed
                                                : RunOutcome::CompletedWithFailures;
  writer.close(stopped                                      ? journal::EndOutcome::Stopped
               : outcome == RunOutcome::Completed           ? journal::EndOutcome::Completed
                                                            : journal::EndOutcome::Failures,
               renamed);
  if (!failed.empty()) notifier.showWarning(messages::failedRenamesMessage(failed));
  if (stopped) {
    notifier.showWarning(renamed == 0 ? Text(messages::kStoppedBeforeRenaming)
                                      : messages::stoppedWhileRenamingMessage(renamed, control.undoHint));
    return outcome;
  }
  notifier.showCompletion(Text(messages::kCompleted));
  return outcome;
}

}  // namespace orvalis
