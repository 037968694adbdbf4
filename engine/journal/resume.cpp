#include "resume.h"

#include "engine/journal/journal_job.h"
#include "engine/journal/recorded_run.h"
#include "engine/messages.h"

#include <vector>

namespace orvalis {

namespace {

using journal::FileNow;
using journal::FolderRenames;
using journal::RecordedRunJob;

// The values must fit the two bits RenameStates keeps, and None must be 0, which is what a rename
// nobody decided on reads as.
enum class Decision : std::uint8_t { None, Make, MadeUnmarked };

}  // namespace

RunOutcome resumeCutShortRun(FileSystem& fileSystem, Notifier& notifier, JournalFile& journal,
                             const RunControl& control) {
  RecordedRunJob job(fileSystem, notifier, journal, control);
  if (job.load(journal::RunChoice::NewestIfCutShort, messages::kNothingToResume) != RecordedRunJob::Loaded::Run) {
    return RunOutcome::Refused;
  }

  // Every folder placed first: what is left to make, what the run made unmarked, what is gone.
  journal::RenameStates decisions(job.run().renameCount);
  journal::MovesMade made;
  made.failed.order = control.textServices;
  std::size_t toMake = 0;
  std::vector<bool> atTemporary(job.run().renameCount);  // by number - 1
  const bool placed = job.placeEach(false, [&](const FolderRenames& folder, const FolderRenames::Rename& rename) {
    if (job.run().marked[rename.number - 1]) return;
    if (rename.now == FileNow::AtTemporary) {
      // Between the two steps of its cycle: it takes its new name once the others have.
      atTemporary[rename.number - 1] = true;
      decisions.set(rename.number, static_cast<std::uint8_t>(Decision::Make));
      ++toMake;
    } else if (rename.now == FileNow::AtNewName) {
      decisions.set(rename.number, static_cast<std::uint8_t>(Decision::MadeUnmarked));
    } else if (rename.now == FileNow::Gone) {
      made.failed.add(folder.oldPath(rename));
    } else if (!rename.newNameTaken) {
      decisions.set(rename.number, static_cast<std::uint8_t>(Decision::Make));
      ++toMake;
    } else {
      // A new name someone else holds now leaves the file alone, as the run would.
      ++made.taken;
    }
  });
  if (!placed || !job.open(journal::RecordKind::Resume)) return RunOutcome::Refused;
  // The renames the run made before it ended, whose marks ended with it.
  for (std::uint64_t number = 1; number <= job.run().renameCount; ++number) {
    if (decisions[number] == static_cast<std::uint8_t>(Decision::MadeUnmarked)) {
      job.writer().mark(journal::RecordKind::Done, number);
    }
  }
  if (!job.ready()) return RunOutcome::Refused;

  journal::DecidedMoves moves(journal, job.run(), decisions, static_cast<std::uint8_t>(Decision::Make),
                              journal::DecidedMoves::Way::Forward, &atTemporary);
  job.makeMoves(moves, journal::RecordKind::Done, journal::WhenTaken::LeaveAlone, toMake, made);

  const bool cut = made.stopped || made.unreadable;
  const bool allMade = made.failed.empty() && made.cycles.empty() && made.stranded.empty();
  const RunOutcome outcome = cut       ? RunOutcome::Stopped
                             : allMade ? RunOutcome::Completed
                                       : RunOutcome::CompletedWithFailures;
  // Without its end the resume reads as cut short, as after a kill.
  const bool journalFailed = !job.close(outcome == RunOutcome::Stopped     ? journal::EndOutcome::Stopped
                                        : outcome == RunOutcome::Completed ? journal::EndOutcome::Completed
                                                                           : journal::EndOutcome::Failures,
                                        made.made);
  if (!made.failed.empty()) notifier.showWarning(made.failed.message(messages::kRenameFailed));
  for (const Text& cycle : made.cycles) notifier.showWarning(cycle);
  if (!made.stranded.empty()) notifier.showWarning(messages::strandedMessage(made.stranded));
  if (journalFailed) {
    notifier.showWarning(Text(messages::kResumeJournalFailed));
    return RunOutcome::JournalFailed;
  }
  if (made.unreadable) {
    notifier.showWarning(Text(messages::kJournalUnreadable));
    return RunOutcome::CompletedWithFailures;
  }
  if (made.stopped) {
    notifier.showWarning(made.made == 0 ? Text(messages::kStoppedBeforeRenaming)
                                        : messages::stoppedWhileRenamingMessage(made.made, control.undoHint));
    return outcome;
  }
  // A resume of which every rename failed has said so: there is nothing to complete.
  if (made.made == 0 && !allMade) return outcome;
  notifier.showCompletion(messages::completedMessage(made.made, made.taken));
  return outcome;
}

}  // namespace orvalis
