/*
 * Loads the newest run through a notifier that swallows its messages, then places each of its
 * folders on disk and counts the renames made. A failure in either step gives an empty result.
 */
#include "run_facts.h"

#include "engine/notifier.h"

namespace orvalis::journal {

namespace {

class SilentNotifier final : public Notifier {
 public:
  void showWarning(const Text&) override {}
  void showCompletion(const Text&) override {}
};

// The run's renames the disk shows made, whether their marks survived or not; empty when the
// journal cannot be read again.
std::optional<std::uint64_t> madeOf(FileSystem& fileSystem, JournalFile& file, const RecordedRun& run) {
  std::uint64_t made = 0;
  FolderRenames folder;
  for (const RunFolder& at : run.folders) {
    if (!placeFolder(fileSystem, file, run, at, folder)) return std::nullopt;
    for (const FolderRenames::Rename& rename : folder.renames) {
      // Rename numbers start at 1 and the marks at index 0, so rename 1 reads marked[0]. A rename
      // that is both marked and shown by the disk still counts once.
      if (run.marked[rename.number - 1] || happenedUnmarked(run, rename)) ++made;
    }
  }
  return made;
}

}  // namespace

std::optional<RunFacts> describeCutShortRun(FileSystem& fileSystem, JournalFile& file) {
  SilentNotifier silent;
  JournalSummary summary;
  bool nothing = false;
  if (const std::optional<RecordedRun> run =
          loadRecordedRun(fileSystem, silent, file, summary, RunChoice::NewestIfCutShort, u"", nothing)) {
    if (const std::optional<std::uint64_t> made = madeOf(fileSystem, file, *run)) {
      return RunFacts{run->entry->time, run->entry->request.folder, run->renameCount, *made};
    }
  }
  return std::nullopt;
}

}  // namespace orvalis::journal
