#include "rename_plan.h"

#include <unordered_map>
#include <utility>

#include "folder_pass.h"
#include "path_join.h"
#include "rename_run.h"

namespace orvalis {

// Collects the pass's problems and decisions into rows; a folder's path is kept once.
class PlanBuilder final : public PassListener {
 public:
  PlanBuilder(RenamePlan& plan, RunProgress* progress) : plan_(plan), progress_(progress) {}

  void onProblem(const Problem& problem) override {
    if (problem.kind == ProblemKind::CannotList) {
      problems_.push_back({PlanRowKind::RefusedUnlistable, folderIndex(problem.path), {}, {}});
      return;
    }
    if (problem.kind == ProblemKind::TooComplex) {
      const SplitPath path = splitPath(problem.path);
      problems_.push_back({PlanRowKind::RefusedTooComplex, folderIndex(Text(path.folder)), Text(path.name), {}});
      return;
    }
    const SplitPath path = splitPath(problem.path);
    problems_.push_back({problem.kind == ProblemKind::NameTaken ? PlanRowKind::RefusedTaken : PlanRowKind::RefusedSame,
                         folderIndex(Text(path.folder)), Text(path.name), Text(splitPath(problem.newPath).name)});
  }

  void onFileChecked() override {
    if (progress_) progress_->checking(++checked_);
  }

  void onFolderPlanned(const FolderPlan& plan) override {
    std::uint32_t folder = 0;
    bool interned = false;
    for (const PlannedFile& file : plan.files) {
      PlanRowKind kind;
      switch (file.decision) {
        case FileDecision::Rename: kind = PlanRowKind::Rename; break;
        case FileDecision::NameTaken: kind = PlanRowKind::NameTaken; break;
        case FileDecision::Unrepresentable: kind = PlanRowKind::Unrepresentable; break;
        default: continue;
      }
      if (!interned) {
        folder = folderIndex(plan.folder);
        interned = true;
      }
      plan_.rows_.push_back({kind, folder, file.name, file.newName});
      plan_.renameCount_ += kind == PlanRowKind::Rename;
    }
  }

  void finish() {
    plan_.problemCount_ = problems_.size();
    plan_.rows_.insert(plan_.rows_.begin(), std::make_move_iterator(problems_.begin()),
                       std::make_move_iterator(problems_.end()));
    problems_.clear();
    indexes_.clear();
  }

 private:
  std::uint32_t folderIndex(const Text& folder) {
    const auto [found, added] = indexes_.emplace(folder, static_cast<std::uint32_t>(plan_.folders_.size()));
    if (added) plan_.folders_.push_back(folder);
    return found->second;
  }

  RenamePlan& plan_;
  RunProgress* progress_;
  std::vector<PlanRow> problems_;
  std::unordered_map<Text, std::uint32_t> indexes_;
  std::size_t checked_ = 0;
};

Text RenamePlan::path(const PlanRow& row) const {
  if (row.kind == PlanRowKind::RefusedUnlistable) return folders_[row.folder];
  return joinPath(folders_[row.folder], row.name);
}

Text RenamePlan::newPath(const PlanRow& row) const {
  if (row.kind == PlanRowKind::RefusedUnlistable || row.kind == PlanRowKind::RefusedTooComplex ||
      row.kind == PlanRowKind::Unrepresentable) {
    return {};
  }
  return joinPath(folders_[row.folder], row.newName);
}

PlanOutcome planRename(FileSystem& fileSystem, Notifier& notifier, const RenameRequest& request,
                       RenamePlan& plan, const RunControl& control) {
  plan = RenamePlan{};
  std::optional<PassOptions> options = checkedPassOptions(fileSystem, notifier, request, control.textServices);
  if (!options) return PlanOutcome::Invalid;
  FolderPass pass(fileSystem, notifier, std::move(*options));
  PlanBuilder builder(plan, control.progress);
  pass.setListener(&builder);
  pass.setStopSignal(control.stop);
  pass.findAllProblems(true);
  const PassResult result = pass.run(request.folder, PassMode::CheckOnly);
  if (result == PassResult::Stopped) {
    plan = RenamePlan{};
    return PlanOutcome::Stopped;
  }
  builder.finish();
  return result == PassResult::Refused ? PlanOutcome::Refused : PlanOutcome::Planned;
}

}  // namespace orvalis
