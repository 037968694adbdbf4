#include "rename_run.h"

#include "folder_pass.h"
#include "messages.h"

namespace orvalis {

namespace {

// The characters Windows refuses in a file name; with none of them in the replacement a new
// name cannot leave its folder.
constexpr TextView reservedNameCharacters = u"\\/:*?\"<>|";

// Counts what the passes do, for the caller's progress.
class ProgressCounter final : public PassListener {
 public:
  explicit ProgressCounter(RunProgress* progress) : progress_(progress) {}

  void onFileChecked() override {
    if (progress_) progress_->checking(++checked_);
  }
  void onFolderPlanned(const FolderPlan& plan) override {
    if (counting_) {
      for (const PlannedFile& file : plan.files) toRename_ += file.decision == FileDecision::Rename;
    }
  }
  void onRenamed(const FolderPlan&, std::size_t, MoveResult) override {
    if (progress_) progress_->renaming(++done_, toRename_);
  }
  void startRenaming() {
    counting_ = false;
    if (progress_) progress_->renaming(0, toRename_);
  }

 private:
  RunProgress* progress_;
  std::size_t checked_ = 0;
  std::size_t toRename_ = 0;
  std::size_t done_ = 0;
  bool counting_ = true;
};

}  // namespace

Text normalizeExtensionFilter(TextView filter) {
  Text normalized;
  if (!filter.empty() && filter.front() != u'.') normalized.push_back(u'.');
  normalized.append(filter);
  return normalized;
}

bool validateRequest(FileSystem& fileSystem, Notifier& notifier, const Text& folder,
                     TextView replacementText) {
  if (folder.empty() || !fileSystem.exists(folder) || !fileSystem.isDirectory(folder)) {
    notifier.showWarning(Text(messages::kFolderNotFound));
    return false;
  }
  if (replacementText.find_first_of(reservedNameCharacters) != TextView::npos) {
    notifier.showWarning(Text(messages::kReservedCharacter));
    return false;
  }
  return true;
}

RunOutcome runRename(FileSystem& fileSystem, Notifier& notifier, const RenameRequest& request,
                     const RunControl& control, RunJournal*) {
  if (!validateRequest(fileSystem, notifier, request.folder, request.replacementText)) {
    return RunOutcome::Refused;
  }

  FolderPass pass(fileSystem, notifier,
                  PassOptions{normalizeExtensionFilter(request.extensionFilter), request.searchText,
                              request.replacementText, request.subfoldersOn, request.replaceAllOn});
  ProgressCounter counter(control.progress);
  pass.setListener(&counter);
  pass.setStopSignal(control.stop);
  switch (pass.run(request.folder, PassMode::CheckOnly)) {
    case PassResult::Passed: break;
    case PassResult::Refused: return RunOutcome::Refused;
    case PassResult::Stopped:
      notifier.showWarning(Text(messages::kStoppedBeforeRenaming));
      return RunOutcome::Stopped;
  }

  counter.startRenaming();
  // The tree may have changed since the check: whatever this pass refuses, it has said so, and
  // that is the run's last word.
  const PassResult renamed = pass.run(request.folder, PassMode::Rename);
  if (renamed == PassResult::Refused) return RunOutcome::Refused;
  if (!pass.failedRenames().empty()) {
    notifier.showWarning(messages::failedRenamesMessage(pass.failedRenames()));
  }
  if (!pass.unrepresentable().empty()) {
    notifier.showWarning(messages::pathListMessage(messages::kUnrepresentable, pass.unrepresentable()));
  }
  if (renamed == PassResult::Stopped) {
    notifier.showWarning(pass.renamedCount() == 0 ? Text(messages::kStoppedBeforeRenaming)
                                                  : messages::stoppedWhileRenamingMessage(pass.renamedCount()));
    return RunOutcome::Stopped;
  }
  notifier.showCompletion(Text(messages::kCompleted));
  const bool allMade = pass.failedRenames().empty() && pass.unrepresentable().empty();
  return allMade ? RunOutcome::Completed : RunOutcome::CompletedWithFailures;
}

}  // namespace orvalis
