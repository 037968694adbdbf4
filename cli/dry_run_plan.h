// --dry-run: the same validation and check pass as a real run, then a Rename-mode pass over a
// file system that renames nothing, so the plan shows the order and the decisions the real
// rename pass would take.
//
// The stand-in answers exists() as if the moves planned so far had happened (the source is
// gone, the target is taken), and refuses a move onto a taken name as the real adapters do.
// Names match exactly or, on a volume that ignores letter case, with ASCII letters folded.
#pragma once

#include <functional>
#include <unordered_set>

#include "engine/file_system.h"
#include "engine/folder_pass.h"
#include "engine/notifier.h"
#include "engine/rename_request.h"

namespace orvalis::cli {

class PlanFileSystem final : public FileSystem {
 public:
  PlanFileSystem(FileSystem& disk, bool ignoresAsciiCase);

  std::unique_ptr<FolderListing> openListing(const Text& folder) override;
  bool exists(const Text& path) override;
  bool isDirectory(const Text& path) override;
  bool move(const Text& source, const Text& target) override;
  std::optional<FolderIdentity> folderIdentity(const Text& folder) override;

 private:
  Text keyOf(const Text& path) const;

  FileSystem& disk_;
  bool ignoresAsciiCase_;
  std::unordered_set<Text> vacated_;
  std::unordered_set<Text> taken_;
};

// Writes one line per planned rename ("old<TAB>new") and per file left alone because its new
// name is taken ("skipped<TAB>old<TAB>new") to standard output.
class PlanPrinter final : public RenameStepObserver {
 public:
  void onMove(const Text& source, const Text& target, bool succeeded) override;
  void onNameTaken(const Text& source, const Text& target) override;
};

// True when validation and the check pass let the job through and the plan has been written;
// false after the warning that refused it. Nothing on disk changes either way. beforePlan, if
// given, is called once the check pass has let the job through, just before the plan is walked.
bool runDryRun(FileSystem& disk, bool ignoresAsciiCase, Notifier& notifier,
               const RenameRequest& request, const std::function<void()>& beforePlan);

}  // namespace orvalis::cli
