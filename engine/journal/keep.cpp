/*
 * Closes a cut-short run by appending a resume entry that renames nothing. It locks the journal,
 * loads the run, compares its renames with the disk one folder at a time, and only then writes the
 * missing marks and the end record. Since all checks come before the writer opens, a refusal up to
 * that point has added nothing to the journal.
 */
#include "keep.h"

#include <chrono>
#include <vector>

#include "engine/journal/journal_writer.h"
#include "engine/journal/recorded_run.h"
#include "engine/messages.h"

namespace orvalis {

KeepOutcome keepCutShortRun(FileSystem& fileSystem, Notifier& notifier, JournalFile& journal,
                            const RunControl& control) {
  // Locked before reading, because the writer relies on the offsets and the next id in the summary
  // loaded below.
  switch (journal.lock()) {
    case LockResult::Taken: break;
    case LockResult::Busy:
      notifier.showWarning(Text(messages::kJournalBusy));
      return KeepOutcome::Refused;
    case LockResult::Failed:
      notifier.showWarning(Text(messages::kJournalCannotBeWritten));
      return KeepOutcome::Refused;
  }
  journal::JournalSummary summary;
  bool nothing = false;
  const std::optional<journal::RecordedRun> run =
      journal::loadRecordedRun(fileSystem, notifier, journal, summary, journal::RunChoice::NewestIfCutShort,
                               messages::kNothingToResume, nothing);
  if (!run) return nothing ? KeepOutcome::NothingToKeep : KeepOutcome::Refused;

  // Which renames the disk shows made though unmarked, folder by folder, before anything is written.
  std::vector<bool> madeUnmarked(run->renameCount, false);
  // Counts marked and unmarked renames alike. If 6 of 10 are marked and the disk shows 1 more,
  // made is 7 and one mark is written.
  std::uint64_t made = 0;
  {
    journal::FolderRenames folder;
    std::size_t checked = 0;
    for (const journal::RunFolder& at : run->folders) {
      if (!journal::placeFolder(fileSystem, journal, *run, at, folder)) {
        notifier.showWarning(Text(messages::kJournalUnreadable));
        return KeepOutcome::Refused;
      }
      for (const journal::FolderRenames::Rename& rename : folder.renames) {
        if (control.progress) control.progress->checking(++checked);
        // Rename numbers start at 1 and the vectors at 0, so rename 1 is at index 0.
        if (run->marked[rename.number - 1]) {
          ++made;
        } else if (journal::happenedUnmarked(*run, rename)) {
          ++made;
          madeUnmarked[rename.number - 1] = true;
        }
      }
    }
  }

  journal::JournalWriter writer(journal);
  journal::Record header;
  header.kind = journal::RecordKind::Resume;
  header.time = journal::timeText(std::chrono::system_clock::now());
  // Ties this entry to the run it settles; the entry's own number is filled in by open().
  header.run = run->entry->id;
  if (!writer.open(summary, std::move(header))) {
    notifier.showWarning(Text(messages::kJournalCannotBeWritten));
    return KeepOutcome::Refused;
  }
  // Going by index writes the marks in plan order, whatever order the folders were checked in.
  for (std::size_t i = 0; i < madeUnmarked.size(); ++i) {
    if (madeUnmarked[i]) writer.mark(journal::RecordKind::Done, i + 1);
  }
  // mark() returns nothing, so a mark that could not be written shows up here.
  if (!writer.close(journal::EndOutcome::Kept, made)) {
    notifier.showWarning(Text(messages::kJournalCannotBeWritten));
    return KeepOutcome::Refused;
  }
  return KeepOutcome::Kept;
}

}  // namespace orvalis
