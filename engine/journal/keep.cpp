#include "keep.h"

#include <utility>
#include <vector>

#include "engine/journal/journal_job.h"
#include "engine/journal/recorded_run.h"
#include "engine/messages.h"

namespace orvalis {

KeepOutcome keepCutShortRun(FileSystem& fileSystem, Notifier& notifier, JournalFile& journal,
                            const RunControl& control) {
  journal::RecordedRunJob job(fileSystem, notifier, journal, control);
  switch (job.load(journal::RunChoice::NewestIfCutShort, messages::kNothingToResume)) {
    case journal::RecordedRunJob::Loaded::Run: break;
    case journal::RecordedRunJob::Loaded::NothingToDo: return KeepOutcome::NothingToKeep;
    case journal::RecordedRunJob::Loaded::Refused: return KeepOutcome::Refused;
  }

  // Which renames the disk shows made though unmarked, folder by folder, before anything is written.
  const journal::RecordedRun& run = job.run();
  std::vector<bool> madeUnmarked(run.renameCount, false);
  std::uint64_t made = 0;
  std::vector<std::pair<Text, Text>> atTemporary;  // old path, temporary path
  const bool placed = job.placeEach(false, [&](const journal::FolderRenames& folder, const journal::FolderRenames::Rename& rename) {
    if (rename.now == journal::FileNow::AtTemporary) atTemporary.emplace_back(folder.oldPath(rename), folder.temporaryPath(rename));
    if (run.marked[rename.number - 1]) {
      ++made;
    } else if (journal::happenedUnmarked(run, rename)) {
      ++made;
      madeUnmarked[rename.number - 1] = true;
    }
  });
  if (!placed || !job.open(journal::RecordKind::Resume)) return KeepOutcome::Refused;
  for (std::size_t i = 0; i < madeUnmarked.size(); ++i) {
    if (madeUnmarked[i]) job.writer().mark(journal::RecordKind::Done, i + 1);
  }
  if (!job.close(journal::EndOutcome::Kept, made)) {
    notifier.showWarning(Text(messages::kJournalCannotBeWritten));
    return KeepOutcome::Refused;
  }
  // Kept as it is, such a file would otherwise keep a name the user never chose without a word.
  if (!atTemporary.empty()) {
    notifier.showWarning(messages::keptAtTemporaryMessage(atTemporary));
    return KeepOutcome::KeptWithTemporaryNames;
  }
  return KeepOutcome::Kept;
}

}  // namespace orvalis
