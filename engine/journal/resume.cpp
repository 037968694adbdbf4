#include "resume.h"

#include <chrono>
#include <vector>

#include "engine/journal/journal_writer.h"
#include "engine/journal/recorded_run.h"
#include "engine/messages.h"
#include "engine/stop_request.h"

namespace orvalis {

namespace {

using journal::FileNow;
using journal::FolderRenames;
using journal::RecordedRun;

enum class Decision : std::uint8_t { None, Make, MadeUnmarked };

std::optional<RecordedRun> load(FileSystem& fileSystem, Notifier& notifier, JournalFile& journal,
                                journal::JournalSummary& summary) {
  bool nothing = false;
  return journal::loadRecordedRun(fileSystem, notifier, journal, summary, journal::RunChoice::NewestIfCutShort,
                                  messages::kNothingToResume, nothing);
}

}  // namespace

RunOutcome resumeCutShortRun(FileSystem& fileSystem, Notifier& notifier, JournalFile& journal,
                             const RunControl& control) {
  switch (journal.lock()) {
    case LockResult::Taken: break;
    case LockResult::Busy:
      notifier.showWarning(Text(messages::kJournalBusy));
      return RunOutcome::Refused;
    case LockResult::Failed:
      notifier.showWarning(Text(messages::kJournalCannotBeWritten));
      return RunOutcome::Refused;
  }
  journal::JournalSummary summary;
  const std::optional<RecordedRun> run = load(fileSystem, notifier, journal, summary);
  if (!run) return RunOutcome::Refused;

  // Every folder placed first: what is left to make, what the run made unmarked, what is gone.
  journal::RenameStates decisions(run->renameCount);
  auto decided = [&decisions](std::uint64_t number) { return static_cast<Decision>(decisions[number]); };
  journal::PathSample failed;
  failed.order = control.textServices;
  std::size_t toMake = 0;
  std::uint64_t taken = 0;  // left alone: the new name is taken
  {
    FolderRenames folder;
    std::size_t checked = 0;
    for (const journal::RunFolder& at : run->folders) {
      if (!journal::placeFolder(fileSystem, journal, *run, at, folder)) {
        notifier.showWarning(Text(messages::kJournalUnreadable));
        return RunOutcome::Refused;
      }
      for (const FolderRenames::Rename& rename : folder.renames) {
        if (control.progress) control.progress->checking(++checked);
        if (run->marked[rename.number - 1]) continue;
        if (rename.now == FileNow::AtNewName) {
          decisions.set(rename.number, static_cast<std::uint8_t>(Decision::MadeUnmarked));
        } else if (rename.now == FileNow::Gone) {
          failed.add(folder.oldPath(rename));
        } else if (!rename.newNameTaken) {
          decisions.set(rename.number, static_cast<std::uint8_t>(Decision::Make));
          ++toMake;
        } else {
          // A new name someone else holds now leaves the file alone, as the run would.
          ++taken;
        }
      }
    }
  }

  journal::JournalWriter writer(journal);
  journal::Record header;
  header.kind = journal::RecordKind::Resume;
  header.time = journal::timeText(std::chrono::system_clock::now());
  header.run = run->entry->id;
  const std::uint64_t runId = run->entry->id;
  if (!writer.open(summary, std::move(header))) {
    notifier.showWarning(Text(messages::kJournalCannotBeWritten));
    return RunOutcome::Refused;
  }
  // The renames the run made before it ended, whose marks ended with it.
  for (std::uint64_t number = 1; number <= run->renameCount; ++number) {
    if (decided(number) == Decision::MadeUnmarked) writer.mark(journal::RecordKind::Done, number);
  }
  if (!writer.sync()) {
    notifier.showWarning(Text(messages::kJournalCannotBeWritten));
    return RunOutcome::Refused;
  }
  // Opening may have rewritten the journal (a version-1 one, once): the same run, read again
  // where it is now.
  journal::JournalSummary rewritten;
  std::optional<RecordedRun> again;
  if (writer.rewrote()) {
    again = load(fileSystem, notifier, journal, rewritten);
    if (!again || again->entry->id != runId) {
      writer.close(journal::EndOutcome::Stopped, 0);
      return RunOutcome::Refused;
    }
  }
  const RecordedRun& current = again ? *again : *run;

  std::uint64_t renamed = 0;
  std::size_t done = 0;
  bool stopped = false;
  bool readable = true;
  FolderRenames folder;
  for (const journal::RunFolder& at : current.folders) {
    if (stopped || writer.failed()) break;
    bool any = false;
    for (std::size_t i = 0; i < at.count && !any; ++i) any = decided(at.firstNumber + i) == Decision::Make;
    if (!any) continue;
    if (!journal::readFolder(journal, current, at, folder)) {
      readable = false;
      break;
    }
    for (const FolderRenames::Rename& rename : folder.renames) {
      if (decided(rename.number) != Decision::Make) continue;
      if (writer.failed()) break;
      if (stopRequested(control.stop)) {
        stopped = true;
        break;
      }
      const Text from = folder.oldPath(rename);
      const MoveResult result = fileSystem.move(from, folder.newPath(rename));
      if (result == MoveResult::Moved) {
        ++renamed;
        writer.mark(journal::RecordKind::Done, rename.number);
      } else if (result == MoveResult::Failed) {
        failed.add(from);
      } else {
        ++taken;
      }
      if (control.progress) control.progress->renaming(++done, toMake);
    }
  }

  const RunOutcome outcome = stopped || !readable ? RunOutcome::Stopped
                             : failed.empty()     ? RunOutcome::Completed
                                                  : RunOutcome::CompletedWithFailures;
  // Without its end the resume reads as cut short, as after a kill.
  const bool journalFailed = !writer.close(outcome == RunOutcome::Stopped     ? journal::EndOutcome::Stopped
                                           : outcome == RunOutcome::Completed ? journal::EndOutcome::Completed
                                                                              : journal::EndOutcome::Failures,
                                           renamed);
  if (!failed.empty()) notifier.showWarning(failed.message(messages::kRenameFailed));
  if (journalFailed) {
    notifier.showWarning(Text(messages::kResumeJournalFailed));
    return RunOutcome::JournalFailed;
  }
  if (!readable) {
    notifier.showWarning(Text(messages::kJournalUnreadable));
    return RunOutcome::CompletedWithFailures;
  }
  if (stopped) {
    notifier.showWarning(renamed == 0 ? Text(messages::kStoppedBeforeRenaming)
                                      : messages::stoppedWhileRenamingMessage(renamed, control.undoHint));
    return outcome;
  }
  if (renamed == 0 && !failed.empty()) return outcome;
  notifier.showCompletion(messages::completedMessage(renamed, taken));
  return outcome;
}

}  // namespace orvalis
