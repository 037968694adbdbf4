#include "keep.h"

#include <chrono>

#include "engine/journal/journal_writer.h"
#include "engine/journal/recorded_run.h"
#include "engine/messages.h"

namespace orvalis {

KeepOutcome keepCutShortRun(FileSystem& fileSystem, Notifier& notifier, JournalFile& journal,
                            const RunControl& control) {
  if (!journal.lock()) {
    notifier.showWarning(Text(messages::kJournalCannotBeWritten));
    return KeepOutcome::Refused;
  }
  journal::JournalSummary summary;
  bool nothing = false;
  const std::optional<journal::RecordedRun> run =
      journal::loadRecordedRun(fileSystem, notifier, journal, summary, journal::RunChoice::NewestIfCutShort,
                               messages::kNothingToResume, nothing, control.progress);
  if (!run) return nothing ? KeepOutcome::NothingToKeep : KeepOutcome::Refused;

  journal::JournalWriter writer(journal);
  journal::Record header;
  header.kind = journal::RecordKind::Resume;
  header.time = journal::timeText(std::chrono::system_clock::now());
  header.run = run->entry->id;
  if (!writer.open(summary, std::move(header))) {
    notifier.showWarning(Text(messages::kJournalCannotBeWritten));
    return KeepOutcome::Refused;
  }
  std::uint64_t made = 0;
  for (const journal::RecordedRename& rename : run->renames) {
    if (rename.record.marked) {
      ++made;
    } else if (journal::happenedUnmarked(*run, rename)) {
      ++made;
      writer.mark(journal::RecordKind::Done, rename.record.number);
    }
  }
  if (!writer.close(journal::EndOutcome::Kept, made)) {
    notifier.showWarning(Text(messages::kJournalCannotBeWritten));
    return KeepOutcome::Refused;
  }
  return KeepOutcome::Kept;
}

}  // namespace orvalis
