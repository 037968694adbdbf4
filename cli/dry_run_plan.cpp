#include "dry_run_plan.h"

#include "console.h"
#include "engine/rename_run.h"

namespace orvalis::cli {

PlanFileSystem::PlanFileSystem(FileSystem& disk, bool ignoresAsciiCase)
    : disk_(disk), ignoresAsciiCase_(ignoresAsciiCase) {}

std::unique_ptr<FolderListing> PlanFileSystem::openListing(const Text& folder) {
  // Folders are never renamed, so the listings on disk are the ones the real pass would read.
  return disk_.openListing(folder);
}

bool PlanFileSystem::exists(const Text& path) {
  const Text key = keyOf(path);
  if (taken_.contains(key)) return true;
  if (vacated_.contains(key)) return false;
  return disk_.exists(path);
}

bool PlanFileSystem::isDirectory(const Text& path) { return disk_.isDirectory(path); }

bool PlanFileSystem::move(const Text& source, const Text& target) {
  Text sourceKey = keyOf(source);
  Text targetKey = keyOf(target);
  // A change of letter case on a volume that ignores it finds the file itself at the target;
  // anything else there would make the real move fail, since no move replaces.
  if (sourceKey != targetKey && exists(target)) return false;
  taken_.erase(sourceKey);
  vacated_.insert(std::move(sourceKey));
  vacated_.erase(targetKey);
  taken_.insert(std::move(targetKey));
  return true;
}

std::optional<FolderIdentity> PlanFileSystem::folderIdentity(const Text& folder) {
  return disk_.folderIdentity(folder);
}

Text PlanFileSystem::keyOf(const Text& path) const {
  return ignoresAsciiCase_ ? asciiLower(path) : path;
}

void PlanPrinter::onMove(const Text& source, const Text& target, bool succeeded) {
  if (!succeeded) {
    onNameTaken(source, target);
    return;
  }
  writeLine(Stream::Output, displayPath(source) + u'\t' + displayPath(target));
}

void PlanPrinter::onNameTaken(const Text& source, const Text& target) {
  writeLine(Stream::Output, u"skipped\t" + displayPath(source) + u'\t' + displayPath(target));
}

bool runDryRun(FileSystem& disk, bool ignoresAsciiCase, Notifier& notifier,
               const RenameRequest& request, const std::function<void()>& beforePlan) {
  if (!validateRequest(disk, notifier, request.folder, request.replacementText)) return false;
  const PassOptions options{normalizeExtensionFilter(request.extensionFilter), request.searchText,
                            request.replacementText, request.subfoldersOn, request.replaceAllOn};
  if (!FolderPass(disk, notifier, options).run(request.folder, PassMode::CheckOnly)) return false;

  if (beforePlan) beforePlan();
  PlanFileSystem plan(disk, ignoresAsciiCase);
  PlanPrinter printer;
  FolderPass planPass(plan, notifier, options);
  planPass.setObserver(&printer);
  // Like the real rename pass, whatever this meets it has already said, and the plan stands.
  planPass.run(request.folder, PassMode::Rename);
  return true;
}

}  // namespace orvalis::cli
