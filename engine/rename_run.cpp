#include "rename_run.h"

#include <atomic>
#include <chrono>
#include <utility>
#include <vector>

#include "check_refusal.h"
#include "journal/journal_job.h"
#include "journal/recorded_run.h"
#include "journal/run_journal.h"
#include "stop_request.h"
#include "rename_rule.h"
#include "messages.h"
#include "natural_order.h"
#include "path_join.h"
#include "text_services.h"

namespace orvalis {

namespace {

// Follows the check pass for the caller's progress and the journal, and, without a journal, the
// rename pass too: the problems the check meets, and the files each pass leaves alone.
class RunListener final : public PassListener {
 public:
  RunListener(RunProgress* progress, RunJournal* journal, CheckRefusal& refusal)
      : progress_(progress), journal_(journal), refusal_(refusal) {}

  void onProblem(const Problem& problem) override {
    ++problems_;
    refusal_.count(problem);
  }
  void onListRefusal(const RowRefusal&, const Text&) override {
    ++problems_;
    refusal_.countListRow();
  }
  void onFileChecked() override {
    if (progress_) progress_->checking(++checked_);
  }
  void onFolderPlanned(const FolderPlan& plan) override {
    std::size_t& taken = renaming_ ? takenWhenRenamed_ : takenWhenChecked_;
    for (std::size_t file = 0; file < plan.size(); ++file) taken += plan.decision(file) == FileDecision::NameTaken;
    if (renaming_) return;
    for (std::size_t file = 0; file < plan.size(); ++file) {
      toRename_ += plan.decision(file) == FileDecision::Rename;
      if (isLeftForItsName(plan.decision(file))) unrepresentable_.push_back(joinPath(plan.folder, plan.name(file)));
      if (plan.decision(file) == FileDecision::NoDate) noDate_.push_back(joinPath(plan.folder, plan.name(file)));
    }
    // A refused job renames nothing: what follows its first problem is not worth recording.
    if (journal_ && problems_ == 0) journal_->recordPlan(plan);
  }
  void onRenamed(const FolderPlan&, std::size_t, MoveResult result) override {
    takenWhenRenamed_ += result == MoveResult::TargetExists;
    renamedOne();
  }
  void startRenaming() {
    renaming_ = true;
    if (progress_) progress_->renaming(0, toRename_);
  }
  void renamedOne() {
    if (progress_) progress_->renaming(++done_, toRename_);
  }
  std::size_t toRename() const { return toRename_; }
  // The files of the checked plan the platform cannot name, in plan order.
  std::vector<Text>& unrepresentable() { return unrepresentable_; }
  // The files the check found left alone for their names taken; without a journal, those the
  // rename pass left so, which decides again.
  std::size_t takenWhenChecked() const { return takenWhenChecked_; }
  std::size_t takenWhenRenamed() const { return takenWhenRenamed_; }
  std::size_t problems() const { return problems_; }
  // The files of the checked plan left for want of a date, in plan order.
  std::vector<Text>& noDate() { return noDate_; }

 private:
  RunProgress* progress_;
  RunJournal* journal_;
  CheckRefusal& refusal_;
  std::size_t checked_ = 0;
  std::size_t toRename_ = 0;
  std::size_t done_ = 0;
  std::size_t takenWhenChecked_ = 0;
  std::size_t takenWhenRenamed_ = 0;
  std::size_t problems_ = 0;
  bool renaming_ = false;
  std::vector<Text> unrepresentable_;
  std::vector<Text> noDate_;
};

// What the renames came to.
struct Renamed {
  PassResult result = PassResult::Passed;
  std::size_t count = 0;
  std::size_t taken = 0;  // left alone: the new name was taken by the time of its rename
  journal::PathSample failed;
  std::vector<Text> unrepresentable;
  std::vector<Text> cycles;  // a warning for each cycle of renames that was put back
  std::vector<std::pair<Text, Text>> stranded;  // files of those cycles left where they were
  std::vector<Text> noDate;
  bool planUnreadable = false;
};

// The checked plan's renames as the journal holds it, read back one at a time; a cycle of
// renames (a t record and the records of its other files) read whole before its first move is
// given, so that a plan that cannot be read on never leaves a file at its temporary name.
class PlannedMoves final : public journal::MoveSource {
 public:
  explicit PlannedMoves(RunJournal& journal) : journal_(journal) {}
  bool next(journal::PlannedMove& move) override {
    using Step = journal::PlannedMove::Step;
    if (queued_ < queue_.size()) {
      move = std::move(queue_[queued_++]);
      return true;
    }
    queue_.clear();
    queued_ = 0;
    if (!journal_.nextPlanned(rename_)) return false;
    if (rename_.temporaryPath.empty() || rename_.cycleFiles == 1) {
      // Field by field: the strings keep their buffers from one rename to the next.
      move.step = Step::Whole;
      move.cycle = 0;
      move.durable = false;
      move.number = rename_.number;
      move.to = std::move(rename_.newPath);
      if (!rename_.temporaryPath.empty()) {
        move.step = Step::CaseChange;
        move.original = rename_.oldPath;
        move.temporary = std::move(rename_.temporaryPath);
      }
      move.from = std::move(rename_.oldPath);
      return true;
    }
    std::vector<journal::PlannedRename> cycle{std::move(rename_)};
    journal::PlannedRename member;
    while (cycle.size() < cycle.front().cycleFiles && journal_.nextPlanned(member)) cycle.push_back(std::move(member));
    if (cycle.size() != cycle.front().cycleFiles) return false;
    bool durable = false;
    for (const journal::PlannedRename& rename : cycle) durable = durable || !rename.identity.lasting;
    const journal::PlannedRename& first = cycle.front();
    auto add = [&](const journal::PlannedRename& rename, Step step, const Text& from, const Text& to) {
      journal::PlannedMove& added = queue_.emplace_back();
      added.number = rename.number;
      added.from = from;
      added.to = to;
      added.step = step;
      added.cycle = first.number;
      added.original = rename.oldPath;
      added.durable = durable;
    };
    add(first, Step::ToTemporary, first.oldPath, first.temporaryPath);
    for (std::size_t i = 1; i < cycle.size(); ++i) add(cycle[i], Step::Whole, cycle[i].oldPath, cycle[i].newPath);
    add(first, Step::FromTemporary, first.temporaryPath, first.newPath);
    move = std::move(queue_[queued_++]);
    return true;
  }
  bool unreadable() const override { return journal_.planUnreadable(); }

 private:
  RunJournal& journal_;
  journal::PlannedRename rename_;
  std::vector<journal::PlannedMove> queue_;
  std::size_t queued_ = 0;
};

// Carries out the checked plan as the journal holds it, in plan order, without listing the tree
// again: each rename made is the one recorded for it. A file gone since the check fails to move
// and is reported; one whose new name someone took since is left alone without a word, as the
// move itself tells (it never replaces anything); a file that turned up since was never checked
// and is not renamed. A cycle is made whole or put back whole; a stop waits for its end.
Renamed renameAsPlanned(FileSystem& fileSystem, RunJournal& journal, RunListener& listener,
                        const RunControl& control) {
  PlannedMoves moves(journal);
  journal::MovesMade made;
  made.failed.order = control.textServices;
  journal::makeMoves(fileSystem, journal.writer(), journal::RecordKind::Done, moves, journal::WhenTaken::LeaveAlone,
                     control, listener.toRename(), made);
  Renamed renamed;
  renamed.result = made.stopped || made.unreadable || journal.planUnreadable() ? PassResult::Stopped : PassResult::Passed;
  renamed.planUnreadable = made.unreadable || journal.planUnreadable();
  renamed.count = made.made;
  renamed.taken = made.taken + listener.takenWhenChecked();
  renamed.failed = std::move(made.failed);
  renamed.cycles = std::move(made.cycles);
  renamed.stranded = std::move(made.stranded);
  renamed.unrepresentable = std::move(listener.unrepresentable());
  renamed.noDate = std::move(listener.noDate());
  return renamed;
}

// Without a journal there is no plan kept: the rename pass walks the tree again and renames by
// the same decisions, refusing the job if the tree has come to need it.
Renamed renameByWalkingAgain(FolderPass& pass, const RunListener& listener, const Text& folder,
                             const TextServices* order) {
  Renamed renamed;
  renamed.result = pass.run(folder, PassMode::Rename);
  renamed.count = pass.renamedCount();
  renamed.taken = listener.takenWhenRenamed();
  renamed.failed.order = order;
  for (const Text& path : pass.failedRenames()) renamed.failed.add(path);
  renamed.unrepresentable = pass.unrepresentable();
  renamed.cycles = pass.cycleFailures();
  renamed.stranded = pass.stranded();
  renamed.noDate = pass.noDate();
  return renamed;
}

RunOutcome outcomeOf(const Renamed& renamed) {
  if (renamed.result == PassResult::Refused) return RunOutcome::Refused;
  if (renamed.result == PassResult::Stopped) return RunOutcome::Stopped;
  const bool allMade = renamed.failed.empty() && renamed.unrepresentable.empty() && renamed.cycles.empty() &&
                       renamed.stranded.empty() && renamed.noDate.empty();
  return allMade ? RunOutcome::Completed : RunOutcome::CompletedWithFailures;
}

bool mayRenameWithoutJournal(const RunControl& control) {
  return control.renameWithoutJournal && control.renameWithoutJournal();
}

}  // namespace

RunOutcome runRename(FileSystem& fileSystem, Notifier& notifier, const RenameRequest& request,
                     const RunControl& control, RunJournal* journal) {
  if (const journal::JournalSummary* summary = journal ? journal->read() : nullptr) {
    if (!journal::admitsNewRun(fileSystem, notifier, journal->file(), *summary, control)) return RunOutcome::Refused;
  }
  std::optional<CheckedRequest> checked = checkRequest(fileSystem, notifier, request, control.textServices, control.localTimeOf);
  if (!checked) return RunOutcome::Refused;
  const Text& folder = checked->request.folder;
  if (journal) {
    switch (journal->begin(checked->request, std::chrono::system_clock::now())) {
      case JournalStart::Begun: break;
      case JournalStart::Busy:
        // Never without a journal: that would be an unrecorded run over a running one.
        notifier.showWarning(Text(messages::kJournalBusy));
        return RunOutcome::Refused;
      case JournalStart::CannotWrite:
        if (!mayRenameWithoutJournal(control)) return RunOutcome::Refused;
        journal = nullptr;
        break;
    }
  }

  CheckRefusal refusal(notifier);
  FolderPass pass(fileSystem, refusal, std::move(checked->options));
  RunListener listener(control.progress, journal, refusal);
  pass.setListener(&listener);
  pass.setStopSignal(control.stop);
  // Walked whole even once refused, so that the refusal can say how many files it names.
  pass.findAllProblems(true);
  // A stop that comes once the job is refused leaves it refused.
  const PassResult walked = pass.run(folder, PassMode::CheckOnly);
  const PassResult result = listener.problems() > 0 ? PassResult::Refused : walked;
  refusal.say(control.refusalHint);
  // Told once the run is done, from the check that decided it.
  const std::vector<Text> datedByModified = pass.datedByModified();
  if (result != PassResult::Passed && journal) journal->discard();
  if (result == PassResult::Refused) return RunOutcome::Refused;
  if (result == PassResult::Stopped) {
    notifier.showWarning(Text(messages::kStoppedBeforeRenaming));
    return RunOutcome::Stopped;
  }
  // Nothing is renamed unless the whole plan is on disk, or the user said to go on without it.
  if (journal && !journal->completePlan()) {
    journal->discard();
    if (!mayRenameWithoutJournal(control)) return RunOutcome::Refused;
    journal = nullptr;
  }

  listener.startRenaming();
  const Renamed renamed = journal ? renameAsPlanned(fileSystem, *journal, listener, control)
                                  : renameByWalkingAgain(pass, listener, folder, control.textServices);
  const RunOutcome outcome = outcomeOf(renamed);
  // A journal that stopped taking writes (its end included) leaves the run as a kill would.
  const bool journalFailed = journal && !journal->end(outcome, renamed.count);
  if (control.renamedCount) *control.renamedCount = renamed.count;
  // Whatever the second walk refuses, it has said so, and that is the run's last word.
  if (renamed.result == PassResult::Refused) return RunOutcome::Refused;
  if (!renamed.failed.empty()) notifier.showWarning(renamed.failed.message(messages::kRenameFailed));
  for (const Text& cycle : renamed.cycles) notifier.showWarning(cycle);
  if (!renamed.stranded.empty()) notifier.showWarning(messages::strandedMessage(renamed.stranded));
  if (!renamed.unrepresentable.empty()) {
    notifier.showWarning(messages::pathListMessage(messages::kUnrepresentable,
                                                   inNaturalOrder(renamed.unrepresentable, control.textServices)));
  }
  if (!renamed.noDate.empty()) {
    notifier.showWarning(
        messages::pathListMessage(messages::kNoDate, inNaturalOrder(renamed.noDate, control.textServices)));
  }
  if (!datedByModified.empty()) {
    notifier.showWarning(
        messages::pathListMessage(messages::kDatedByModified, inNaturalOrder(datedByModified, control.textServices)));
  }
  if (journalFailed) {
    notifier.showWarning(Text(messages::kRunJournalFailed));
    return RunOutcome::JournalFailed;
  }
  if (renamed.planUnreadable) notifier.showWarning(Text(messages::kJournalUnreadable));
  if (renamed.result == PassResult::Stopped) {
    notifier.showWarning(renamed.count == 0 ? Text(messages::kStoppedBeforeRenaming)
                                            : messages::stoppedWhileRenamingMessage(renamed.count, control.undoHint));
    return RunOutcome::Stopped;
  }
  // A run of which every rename failed has said so: there is nothing to complete.
  if (renamed.count == 0 && (!renamed.failed.empty() || !renamed.unrepresentable.empty() || !renamed.cycles.empty() ||
                             !renamed.stranded.empty())) {
    return outcome;
  }
  notifier.showCompletion(messages::completedMessage(renamed.count, renamed.taken));
  return outcome;
}

}  // namespace orvalis
