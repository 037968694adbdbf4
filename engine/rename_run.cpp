#include "rename_run.h"

#include <chrono>

#include "folder_pass.h"
#include "journal/run_journal.h"
#include "messages.h"

namespace orvalis {

namespace {

// The characters Windows refuses in a file name; with none of them in the replacement a new
// name cannot leave its folder.
constexpr TextView reservedNameCharacters = u"\\/:*?\"<>|";

// Follows both passes for the caller's progress and for the journal.
class RunListener final : public PassListener {
 public:
  RunListener(RunProgress* progress, RunJournal* journal) : progress_(progress), journal_(journal) {}

  void onFileChecked() override {
    if (progress_) progress_->checking(++checked_);
  }
  void onFolderPlanned(const FolderPlan& plan) override {
    if (renaming_) {
      if (journal_) journal_->beforeRenames(plan);
      return;
    }
    for (const PlannedFile& file : plan.files) toRename_ += file.decision == FileDecision::Rename;
    if (journal_) journal_->recordPlan(plan);
  }
  void onRenamed(const FolderPlan&, std::size_t file, MoveResult result) override {
    if (journal_ && result == MoveResult::Moved) journal_->renamed(file);
    if (progress_) progress_->renaming(++done_, toRename_);
  }
  void startRenaming(RunJournal* journal) {
    renaming_ = true;
    journal_ = journal;
    if (progress_) progress_->renaming(0, toRename_);
  }

 private:
  RunProgress* progress_;
  RunJournal* journal_;
  std::size_t checked_ = 0;
  std::size_t toRename_ = 0;
  std::size_t done_ = 0;
  bool renaming_ = false;
};

RunOutcome outcomeOf(PassResult renamed, const FolderPass& pass) {
  if (renamed == PassResult::Refused) return RunOutcome::Refused;
  if (renamed == PassResult::Stopped) return RunOutcome::Stopped;
  const bool allMade = pass.failedRenames().empty() && pass.unrepresentable().empty();
  return allMade ? RunOutcome::Completed : RunOutcome::CompletedWithFailures;
}

bool mayRenameWithoutJournal(const RunControl& control) {
  return control.renameWithoutJournal && control.renameWithoutJournal();
}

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
                     const RunControl& control, RunJournal* journal) {
  if (!validateRequest(fileSystem, notifier, request.folder, request.replacementText)) {
    return RunOutcome::Refused;
  }
  if (journal && !journal->begin(request, std::chrono::system_clock::now())) {
    if (!mayRenameWithoutJournal(control)) return RunOutcome::Refused;
    journal = nullptr;
  }

  FolderPass pass(fileSystem, notifier,
                  PassOptions{normalizeExtensionFilter(request.extensionFilter), request.searchText,
                              request.replacementText, request.subfoldersOn, request.replaceAllOn});
  RunListener listener(control.progress, journal);
  pass.setListener(&listener);
  pass.setStopSignal(control.stop);
  const PassResult checked = pass.run(request.folder, PassMode::CheckOnly);
  if (checked != PassResult::Passed && journal) journal->discard();
  if (checked == PassResult::Refused) return RunOutcome::Refused;
  if (checked == PassResult::Stopped) {
    notifier.showWarning(Text(messages::kStoppedBeforeRenaming));
    return RunOutcome::Stopped;
  }
  // Nothing is renamed unless the whole plan is on disk, or the user said to go on without it.
  if (journal && !journal->completePlan()) {
    journal->discard();
    if (!mayRenameWithoutJournal(control)) return RunOutcome::Refused;
    journal = nullptr;
  }

  listener.startRenaming(journal);
  // The tree may have changed since the check: whatever this pass refuses, it has said so, and
  // that is the run's last word.
  const PassResult renamed = pass.run(request.folder, PassMode::Rename);
  const RunOutcome outcome = outcomeOf(renamed, pass);
  if (journal) journal->end(outcome, pass.renamedCount());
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
  return outcome;
}

}  // namespace orvalis
