/*
 * Turns a check-only FolderPass into rows, one for each problem and for each file whose decision
 * has a row kind. planRename() holds them: PlanBuilder listens to a single walk, keeps problems
 * apart from file rows, and joins them in finish(). streamPlan() hands rows to a sink over two
 * walks, problems first and then files, with the outcome of the first walk deciding between
 * Refused and Planned. Both start with checkRequest() and give up on Invalid before walking. Held
 * rows store a folder index and bare names, which RenamePlan::path() and newPath() join again.
 */
#include "rename_plan.h"

#include <optional>
#include <unordered_map>
#include <utility>

#include "folder_pass.h"
#include "messages.h"
#include "natural_order.h"
#include "path_join.h"
#include "check_refusal.h"
#include "checked_request.h"

namespace orvalis {

namespace {

// An empty result means the file gets no row. PlanBuilder and FolderRowStreamer both ask here, so
// the held and the streamed plan choose the same files.
std::optional<PlanRowKind> rowKindOf(FileDecision decision) {
  switch (decision) {
    case FileDecision::Rename: return PlanRowKind::Rename;
    case FileDecision::NameTaken: return PlanRowKind::NameTaken;
    case FileDecision::Unrepresentable: return PlanRowKind::Unrepresentable;
    case FileDecision::UnusableName: return PlanRowKind::UnusableName;
    case FileDecision::NoDate: return PlanRowKind::NoDate;
    case FileDecision::LeftOut: return PlanRowKind::LeftOut;
    default: return std::nullopt;
  }
}

}  // namespace

// Collects the pass's problems and decisions into rows; a folder's path is kept once.
class PlanBuilder final : public PassListener {
 public:
  PlanBuilder(RenamePlan& plan, RunProgress* progress) : plan_(plan), progress_(progress) {}

  // Problems arrive between the folders' rows but must precede them all, so they wait in problems_
  // until finish().
  void onProblem(const Problem& problem) override {
    if (problem.kind == ProblemKind::CannotList) {
      // The path is the folder itself, so it is interned whole and not split; path() relies on
      // this and returns the folder entry alone.
      problems_.push_back({PlanRowKind::RefusedUnlistable, folderIndex(problem.path), {}, {}});
      return;
    }
    if (problem.kind == ProblemKind::TooComplex) {
      const SplitPath path = splitPath(problem.path);
      problems_.push_back({PlanRowKind::RefusedTooComplex, folderIndex(Text(path.folder)), Text(path.name), {}});
      problems_.back().identity = problem.identity;
      return;
    }
    const SplitPath path = splitPath(problem.path);
    // A kind that reaches this line and is not NameTaken becomes RefusedSame. Of the new path only
    // the last part is kept, because newPath() joins it to the row's own folder.
    problems_.push_back({problem.kind == ProblemKind::NameTaken ? PlanRowKind::RefusedTaken : PlanRowKind::RefusedSame,
                         folderIndex(Text(path.folder)), Text(path.name), Text(splitPath(problem.newPath).name)});
    problems_.back().identity = problem.identity;
    problems_.back().date = problem.date;
  }

  void onListRefusal(const RowRefusal& row, const Text& path) override { plan_.listRefusals_.push_back({row, path}); }

  void onFileChecked() override {
    if (progress_) progress_->checking(++checked_);
  }

  void onFolderPlanned(const FolderPlan& plan) override {
    std::uint32_t folder = 0;
    // The folder is interned at its first row, so one with nothing to show adds no entry to
    // folders_ here.
    bool interned = false;
    // The files of the folder's cycles, found in the order of the renames; the rows themselves
    // keep the walk's order, Explorer's.
    std::vector<std::uint32_t> cycleOf;
    std::size_t temporaries = 0;
    if (!plan.detours().empty()) {
      // UINT32_MAX marks a file in no cycle. The vector stays empty when the folder has no
      // detours, which the test before row.swapped checks before it indexes.
      cycleOf.assign(plan.size(), UINT32_MAX);
      auto detour = plan.detours().begin();
      // One forward pass is enough only because the detours come in the same order as the renames.
      for (std::size_t position = 0; position < plan.size() && detour != plan.detours().end(); ++position) {
        if (plan.inOrder(position) != detour->file) continue;
        // A change of letter case is a plain rename to the user: its temporary name is only for
        // a volume that keeps the old spelling.
        const auto cycle = static_cast<std::uint32_t>(detour - plan.detours().begin());
        if (detour->files > 1) {
          for (std::size_t k = 0; k < detour->files; ++k) cycleOf[plan.inOrder(position + k)] = cycle;
          // Skips the rest of the cycle, less the one the loop adds: a cycle of 3 at position 2
          // marks positions 2, 3 and 4, adds 2, and the loop goes on at 5.
          position += detour->files - 1;
          ++temporaries;
        }
        ++detour;
      }
    }
    for (std::size_t file = 0; file < plan.size(); ++file) {
      const std::optional<PlanRowKind> found = rowKindOf(plan.decision(file));
      if (!found) continue;
      const PlanRowKind kind = *found;
      if (!interned) {
        folder = folderIndex(plan.folder);
        interned = true;
      }
      // A file left out keeps its name.
      const TextView newName = kind == PlanRowKind::LeftOut ? plan.name(file) : plan.newName(file);
      // The reference holds only until the next emplace_back, which may move the rows, so the row
      // is completed within this turn of the loop.
      PlanRow& row = plan_.rows_.emplace_back(PlanRow{kind, folder, Text(plan.name(file)), Text(newName)});
      row.identity = plan.identity(file);
      plan_.renameCount_ += kind == PlanRowKind::Rename;
      if (const FileDate* date = plan.date(file)) row.date = *date;
      if (kind != PlanRowKind::Rename || cycleOf.empty() || cycleOf[file] == UINT32_MAX) continue;
      row.swapped = true;
      const FolderPlan::Detour& detour = plan.detours()[cycleOf[file]];
      if (detour.file == file) row.temporaryName = detour.temporaryName;
    }
    plan_.reorderedCount_ += plan.reordered();
    plan_.temporaryCount_ += temporaries;
  }

  // Call once, after the walk. With 2 problems and 5 file rows, rows 0 and 1 become the problems
  // and problemCount_ is 2. Folder indexes stay right, since they point into folders_ and not into
  // the rows.
  void finish() {
    plan_.problemCount_ = problems_.size();
    plan_.rows_.insert(plan_.rows_.begin(), std::make_move_iterator(problems_.begin()),
                       std::make_move_iterator(problems_.end()));
    problems_.clear();
    indexes_.clear();
  }

 private:
  std::uint32_t folderIndex(const Text& folder) {
    // The size is read before the push, so a new folder gets the index it is about to have: the
    // first 0, the next 1. A known folder keeps its old index and nothing is pushed. The map and
    // folders_ must grow together.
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

namespace {

// Shows nothing: the first walk of a streamed plan has shown the job's warning already.
class SilentNotifier final : public Notifier {
 public:
  void showWarning(const Text&) override {}
  void showCompletion(const Text&) override {}
};

// The first walk of a streamed plan: its problems, as met.
class ProblemStreamer final : public PassListener {
 public:
  ProblemStreamer(PlanRowSink& sink, RunProgress* progress, CheckRefusal& refusal)
      : sink_(sink), progress_(progress), refusal_(refusal) {}

  void onProblem(const Problem& problem) override {
    refusal_.count(problem);
    switch (problem.kind) {
      case ProblemKind::CannotList: sink_.onRow(PlanRowKind::RefusedUnlistable, problem.path, {}); return;
      case ProblemKind::TooComplex: sink_.onRow(PlanRowKind::RefusedTooComplex, problem.path, {}); return;
      case ProblemKind::NameTaken: sink_.onRow(PlanRowKind::RefusedTaken, problem.path, problem.newPath); return;
      case ProblemKind::SameName: sink_.onRow(PlanRowKind::RefusedSame, problem.path, problem.newPath); return;
    }
  }
  void onListRefusal(const RowRefusal& row, const Text& path) override {
    refusal_.countListRow();
    sink_.onListRefusal(row, path);
  }
  void onFileChecked() override {
    if (progress_) progress_->checking(++checked_);
  }

 private:
  PlanRowSink& sink_;
  RunProgress* progress_;
  CheckRefusal& refusal_;
  std::size_t checked_ = 0;
};

// The second walk: each folder's rows, once it is decided.
class FolderRowStreamer final : public PassListener {
 public:
  explicit FolderRowStreamer(PlanRowSink& sink) : sink_(sink) {}

  // Files are taken in rename order so that a single iterator can follow the detours; it moves on
  // only when its own file comes up.
  void onFolderPlanned(const FolderPlan& plan) override {
    auto detour = plan.detours().begin();
    for (std::size_t position = 0; position < plan.size(); ++position) {
      const std::size_t file = plan.inOrder(position);
      const std::optional<PlanRowKind> kind = rowKindOf(plan.decision(file));
      if (!kind) continue;
      path_ = joinPath(plan.folder, plan.name(file));
      // The text is a member and still holds the previous file's path; without this, an
      // Unrepresentable or NoDate row would show that one.
      newPath_.clear();
      if (*kind == PlanRowKind::LeftOut) {
        newPath_ = path_;
      } else if (*kind != PlanRowKind::Unrepresentable && *kind != PlanRowKind::NoDate) {
        newPath_ = joinPath(plan.folder, plan.newName(file));
      }
      if (*kind == PlanRowKind::Rename && detour != plan.detours().end() && detour->file == file) {
        const bool caseChange = detour->files == 1;
        // onRenameVia() stands in for onRow(), hence the continue below. In a swap of two files
        // the first goes out here and the second as a plain row; a case change (files == 1) skips
        // this and goes out as a plain Rename.
        if (!caseChange) sink_.onRenameVia(path_, joinPath(plan.folder, detour->temporaryName), newPath_);
        ++detour;
        if (!caseChange) continue;
      }
      sink_.onRow(*kind, path_, newPath_);
    }
  }

 private:
  PlanRowSink& sink_;
  Text path_;
  Text newPath_;
};

}  // namespace

PlanOutcome streamPlan(FileSystem& fileSystem, Notifier& notifier, const RenameRequest& request,
                       PlanRowSink& sink, const RunControl& control) {
  std::optional<CheckedRequest> checkedRequest = checkRequest(fileSystem, notifier, request, control.textServices, control.localTimeOf);
  if (!checkedRequest) return PlanOutcome::Invalid;
  // Refers into checkedRequest, which therefore has to outlive both walks.
  const Text& folder = checkedRequest->request.folder;
  PassOptions& options = checkedRequest->options;
  PassResult checked;
  {
    // Takes the notifier's place for the first pass, and say() is called once that walk has ended.
    // The block destroys this pass before the second is built, so the two are not held together.
    CheckRefusal refusal(notifier);
    FolderPass pass(fileSystem, refusal, options);
    ProblemStreamer problems(sink, control.progress, refusal);
    pass.setListener(&problems);
    pass.setStopSignal(control.stop);
    pass.findAllProblems(true);
    checked = pass.run(folder, PassMode::CheckOnly);
    refusal.say(control.refusalHint);
  }
  if (checked == PassResult::Stopped) return PlanOutcome::Stopped;
  SilentNotifier silent;
  // The options can be moved now, as this is their last use; the first pass had to leave them
  // intact.
  FolderPass pass(fileSystem, silent, std::move(options));
  FolderRowStreamer rows(sink);
  pass.setListener(&rows);
  pass.setStopSignal(control.stop);
  pass.findAllProblems(true);
  if (pass.run(folder, PassMode::CheckOnly) == PassResult::Stopped) return PlanOutcome::Stopped;
  // Tested only after the second walk, so a refused job still hands out its files' rows.
  if (checked == PassResult::Refused) return PlanOutcome::Refused;
  // The printed plan says which files the modified time stands in for, as the run will.
  if (!pass.datedByModified().empty()) {
    notifier.showWarning(messages::pathListMessage(messages::kDatedByModified,
                                                   inNaturalOrder(pass.datedByModified(), control.textServices)));
  }
  return PlanOutcome::Planned;
}

// The row must come from this plan, because its folder index means nothing in another.
Text RenamePlan::path(const PlanRow& row) const {
  if (row.kind == PlanRowKind::RefusedUnlistable) return folders_[row.folder];
  return joinPath(folders_[row.folder], row.name);
}

Text RenamePlan::newPath(const PlanRow& row) const {
  if (row.kind == PlanRowKind::RefusedUnlistable || row.kind == PlanRowKind::RefusedTooComplex ||
      row.kind == PlanRowKind::Unrepresentable || row.kind == PlanRowKind::NoDate) {
    return {};
  }
  return joinPath(folders_[row.folder], row.newName);
}

// Matches by full path, since the two plans number their folders separately. If the other plan has
// a.jpg becoming 2024.jpg with a date, a row here for a.jpg takes it only when its new name is
// 2024.jpg too. The map points into the other plan's rows, so it serves within this call only.
void RenamePlan::takeDatesFrom(const RenamePlan& other) {
  std::unordered_map<Text, const PlanRow*> dated;
  for (const PlanRow& row : other.rows_) {
    if (row.date) dated.emplace(other.path(row), &row);
  }
  if (dated.empty()) return;
  for (PlanRow& row : rows_) {
    if (row.date || row.kind == PlanRowKind::RefusedUnlistable) continue;
    const auto found = dated.find(path(row));
    if (found != dated.end() && found->second->newName == row.newName) row.date = found->second->date;
  }
}

PlanOutcome planRename(FileSystem& fileSystem, Notifier& notifier, const RenameRequest& request,
                       RenamePlan& plan, const RunControl& control) {
  // Cleared before validation, so that Invalid leaves no rows of an earlier plan behind.
  plan = RenamePlan{};
  std::optional<CheckedRequest> checked = checkRequest(fileSystem, notifier, request, control.textServices, control.localTimeOf);
  if (!checked) return PlanOutcome::Invalid;
  FolderPass pass(fileSystem, notifier, std::move(checked->options));
  PlanBuilder builder(plan, control.progress);
  pass.setListener(&builder);
  pass.setStopSignal(control.stop);
  pass.findAllProblems(true);
  const PassResult result = pass.run(checked->request.folder, PassMode::CheckOnly);
  if (result == PassResult::Stopped) {
    // The builder has written rows straight into the plan by now, so a stopped walk must clear it
    // again. Problems still waiting in the builder go with it, as finish() is not reached.
    plan = RenamePlan{};
    return PlanOutcome::Stopped;
  }
  // Needed for a refused job as well: until this runs, the plan lacks the problem rows that
  // explain the refusal.
  builder.finish();
  return result == PassResult::Refused ? PlanOutcome::Refused : PlanOutcome::Planned;
}

}  // namespace orvalis
