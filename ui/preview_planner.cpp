#include "ui/preview_planner.h"

#include <algorithm>
#include <utility>

#include "engine/notifier.h"
#include "engine/checked_request.h"
#include "engine/name_list/name_list.h"
#include "engine/path_join.h"
#include "engine/selection/selection.h"
#include "platform/win32/win32_text_services.h"
#include "ui/preview_text.h"

namespace orvalis::ui {
namespace {

// A plan's warnings are for the summary, never a box: the first one is kept.
class FirstWarning final : public Notifier {
 public:
  void showWarning(const Text& message) override {
    if (text.empty()) text = message;
  }
  void showCompletion(const Text&) override {}
  Text text;
};

// The files left out that the job would otherwise look at: there, of an extension it takes, and
// in a folder it walks. The wildcards and hidden files are not asked: a row the user unticked
// stays in view while those are typed.
void keepLeftOutShown(SnapshotFileSystem& snapshot, const RenameRequest& request, bool subfolders,
                      std::vector<Text>& shown) {
  const ExtensionFilter extensions(request.extensionFilter);
  for (const Text& path : *request.leftOutFiles) {
    const SplitPath parts = splitPath(path);
    if (!subfolders && parts.folder != TextView(request.folder)) continue;
    if (!extensions.matches(parts.name) || !snapshot.exists(path) || snapshot.isDirectory(path)) continue;
    shown.push_back(path);
  }
}

// A path of the plan as a list names it: below the folder read, "\\" between folders.
Text listedPath(TextView root, TextView path) {
  TextView below = path.substr(std::min(path.size(), root.size()));
  while (!below.empty() && below.front() == u'\\') below.remove_prefix(1);
  return Text(below);
}

// The rule's renames, but for the files named by hand, and the names typed, as one list: a
// file the rule leaves alone (its new name taken) is not on it and keeps its name. A name from
// a list file keeps its line, for the refusals to name; the others follow the file's last line.
std::shared_ptr<const NamesFromList> listOfNames(const RenamePlan& rulePlan, const TypedNames& typed,
                                                 const ListLines& fromFile, TextView root) {
  auto names = std::make_shared<NamesFromList>();
  names->refused = fromFile.refused;
  std::uint32_t line = 0;
  for (const auto& [path, at] : fromFile.lines) line = std::max(line, at);
  for (const PlanRow& row : rulePlan.rows()) {
    const bool named = row.kind == PlanRowKind::Rename || row.kind == PlanRowKind::RefusedTaken ||
                       row.kind == PlanRowKind::RefusedSame;
    if (!named || row.newName.empty()) continue;
    const Text path = rulePlan.path(row);
    if (typed.count(path) == 0) names->rows.add(++line, listedPath(root, path), row.newName);
  }
  for (const auto& [path, name] : typed) {
    const auto read = fromFile.lines.find(path);
    names->rows.add(read != fromFile.lines.end() ? read->second : ++line, listedPath(root, path), name);
  }
  return names;
}

}  // namespace

PreviewTree::PreviewTree(RenameRequest opened) : request(std::move(opened)), order(makePlatformTextServices()) {}

PlanOutcome readPreviewTree(PreviewTree& tree, Notifier& notifier, const RunControl& control) {
  // Only the folder is Run's to refuse here: a replacement it would refuse is the rule's, which
  // the preview says in its summary while it is typed.
  std::optional<Text> folder = checkedFolder(tree.disk, notifier, tree.request.folder);
  if (!folder) return PlanOutcome::Invalid;
  tree.folder = std::move(*folder);
  auto snapshot = std::make_unique<SnapshotFileSystem>(tree.disk, tree.order.get());
  if (!snapshot->take(tree.folder, tree.request.subfoldersOn, control.stop, control.progress)) {
    return PlanOutcome::Stopped;
  }
  tree.snapshot = std::move(snapshot);
  tree.snapshotHasSubfolders = tree.request.subfoldersOn;
  return PlanOutcome::Planned;
}

PreviewPlanner::PreviewPlanner(HWND dialog, std::unique_ptr<PreviewTree> tree)
    : dialog_(dialog),
      tree_(std::move(tree)),
      thread_(&PreviewPlanner::work, this) {}

PreviewPlanner::~PreviewPlanner() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
    stop_ = true;
  }
  wanted_.notify_all();
  thread_.join();
}

std::uint64_t PreviewPlanner::plan(RenameRequest request, PlanPurpose purpose, std::chrono::milliseconds pause,
                                   TypedNames typed, ListLines fromFile) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = Pending{++newest_, purpose, std::move(request), std::chrono::steady_clock::now() + pause, std::move(typed),
                       std::move(fromFile)};
    stop_ = true;
  }
  wanted_.notify_all();
  return newest_;
}

std::uint64_t PreviewPlanner::forget() {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.reset();
  stop_ = true;
  return ++newest_;
}

void PreviewPlanner::work() {
  for (;;) {
    Pending next;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wanted_.wait(lock, [this] { return ending_ || pending_.has_value(); });
      if (ending_) return;
      // Waits out the pause; a newer request brings its own.
      const std::uint64_t waiting = pending_->number;
      if (wanted_.wait_until(lock, pending_->due,
                             [&] { return ending_ || !pending_ || pending_->number != waiting; })) {
        if (ending_) return;
        continue;
      }
      next = std::move(*pending_);
      pending_.reset();
      stop_ = false;
    }
    make(next);
  }
}

void PreviewPlanner::make(const Pending& pending) {
  auto planned = std::make_unique<PlannedPreview>();
  planned->number = pending.number;
  planned->purpose = pending.purpose;
  planned->request = pending.request;
  // The folder is what the preview opened on; the rule and the choice of files come from the
  // dialog. The request keeps the folder as typed, for the history; the plans are made in the
  // folder as read.
  planned->request.folder = tree_->request.folder;
  RenameRequest request = planned->request;
  request.folder = tree_->folder;
  const bool needsSubfolders = request.subfoldersOn || request.depth.has_value();

  FirstWarning warning;
  // The rules the snapshot's listings were put in order by: a plan then finds its files in the
  // walk's order without a comparison.
  const RunControl control{&stop_, nullptr, {}, tree_->order.get()};
  // A snapshot of the folder alone holds nothing of its subfolders; one of the whole tree serves
  // a job without them too.
  const bool readAgain = pending.purpose != PlanPurpose::Show || readOwed_ ||
                         (needsSubfolders && !tree_->snapshotHasSubfolders);
  // Names typed under a rule that asks nothing are the whole job.
  const bool byHand = !pending.typed.empty() || !pending.fromFile.refused.empty();
  const bool ruleToo = !byHand || !ruleAsksNothing(request);
  if (!checkedFolder(tree_->disk, warning, tree_->folder)) {
    // A folder gone since the tree was read: said as Run would say it, without a walk.
    planned->outcome = PlanOutcome::Invalid;
  } else {
    if (readAgain) {
      readOwed_ = true;
      auto snapshot = std::make_unique<SnapshotFileSystem>(tree_->disk, tree_->order.get());
      if (!snapshot->take(request.folder, needsSubfolders, &stop_)) return;
      tree_->snapshot = std::move(snapshot);
      tree_->snapshotHasSubfolders = needsSubfolders;
      readOwed_ = false;
    }
    planned->outcome = ruleToo ? planRename(*tree_->snapshot, warning, request, planned->plan, control)
                               : PlanOutcome::Planned;
  }
  if (planned->outcome == PlanOutcome::Planned && byHand) {
    planned->request.namesFromList = listOfNames(planned->plan, pending.typed, pending.fromFile, tree_->folder);
    request.namesFromList = planned->request.namesFromList;
    FirstWarning listWarning;
    RenamePlan listPlan;
    planned->outcome = planRename(*tree_->snapshot, listWarning, request, listPlan, control);
    planned->plan = std::move(listPlan);
    warning.text = std::move(listWarning.text);
  }
  if (planned->outcome == PlanOutcome::Stopped) return;
  if (planned->outcome != PlanOutcome::Invalid && request.leftOutFiles) {
    keepLeftOutShown(*tree_->snapshot, request, needsSubfolders, planned->leftOutShown);
  }
  planned->warning = std::move(warning.text);
  if (PostMessageW(dialog_, kMessagePlanned, 0, reinterpret_cast<LPARAM>(planned.get()))) planned.release();
}

}  // namespace orvalis::ui
