#include "ui/preview_planner.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/notifier.h"
#include "engine/checked_request.h"
#include "engine/name_list/name_list.h"
#include "engine/path_join.h"
#include "engine/selection/selection.h"
#include "platform/win32/win32_local_time.h"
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

// A path of the plan as a list names it: below the folder read, "\\" between folders.
Text listedPath(TextView root, TextView path) {
  TextView below = path.substr(std::min(path.size(), root.size()));
  while (!below.empty() && below.front() == u'\\') below.remove_prefix(1);
  return Text(below);
}

// The names typed, each with the path its file has in the snapshot: one kept by a lasting
// identity is looked for wherever it now is. A name given by hand to a file that is gone is
// dropped with its row; one read from a list keeps the list's path, which then names no file and
// refuses the job on its line.
// A size and a last-write time: the identity a listing gives where it gives no lasting one.
struct SizeAndTime {
  std::uint64_t first, second;
  bool operator==(const SizeAndTime&) const = default;
};
struct SizeAndTimeHash {
  std::size_t operator()(const SizeAndTime& pair) const noexcept {
    return static_cast<std::size_t>(pair.first * 0x9E3779B97F4A7C15ull ^ pair.second);
  }
};

// The files kept by path that the snapshot no longer has, each found where exactly one file no
// path kept names has the size and last-write time it had, and no other file gone had them too.
std::vector<std::pair<Text, Text>> renamedFiles(SnapshotFileSystem& snapshot, const std::vector<Text>* leftOut,
                                                const std::vector<FileIdentity>* seen, const TypedNames& typed) {
  struct Gone {
    Text path;
    std::size_t files = 0;
    Text found;
    std::size_t entries = 0;
  };
  std::unordered_map<SizeAndTime, Gone, SizeAndTimeHash> gone;
  const auto note = [&](const Text& path, const FileIdentity& identity) {
    if (identity.lasting || (identity.first == 0 && identity.second == 0) || snapshot.exists(path)) return;
    Gone& entry = gone[SizeAndTime{identity.first, identity.second}];
    // One file may be both unticked and named: it is one file gone.
    if (entry.files == 0 || entry.path != path) ++entry.files;
    entry.path = path;
  };
  if (leftOut != nullptr && seen != nullptr && seen->size() == leftOut->size()) {
    for (std::size_t i = 0; i < leftOut->size(); ++i) note((*leftOut)[i], (*seen)[i]);
  }
  for (const auto& [key, name] : typed) {
    if (!key.lasting) note(name.path, name.seen);
  }
  if (gone.empty()) return {};
  std::unordered_set<Text> kept;
  if (leftOut != nullptr) kept.insert(leftOut->begin(), leftOut->end());
  for (const auto& [key, name] : typed) kept.insert(name.path);
  snapshot.forEachEntry([&](const Text& folder, const ListingEntry& entry) {
    if (entry.identity.lasting || (entry.attributes & kAttributeDirectory)) return;
    const auto found = gone.find(SizeAndTime{entry.identity.first, entry.identity.second});
    if (found == gone.end()) return;
    Text path = joinPath(folder, entry.name);
    if (kept.count(path) != 0) return;
    ++found->second.entries;
    found->second.found = std::move(path);
  });
  std::vector<std::pair<Text, Text>> renamed;
  for (auto& [pair, entry] : gone) {
    if (entry.files == 1 && entry.entries == 1) renamed.emplace_back(std::move(entry.path), std::move(entry.found));
  }
  return renamed;
}

// The files found renamed, under their new paths in the request and among the names typed.
void followRenamedFiles(const std::vector<std::pair<Text, Text>>& renamed, RenameRequest& request, TypedNames& typed) {
  if (renamed.empty()) return;
  const std::unordered_map<Text, Text> to(renamed.begin(), renamed.end());
  if (request.leftOutFiles) {
    auto paths = std::make_shared<std::vector<Text>>(*request.leftOutFiles);
    for (Text& path : *paths) {
      if (const auto found = to.find(path); found != to.end()) path = found->second;
    }
    request.leftOutFiles = std::move(paths);
  }
  for (auto& [key, name] : typed) {
    if (key.lasting) continue;
    if (const auto found = to.find(name.path); found != to.end()) name.path = found->second;
  }
}

using TypedPaths = std::vector<std::pair<Text, const TypedName*>>;

TypedPaths typedByPath(SnapshotFileSystem& snapshot, const TypedNames& typed) {
  std::unordered_map<FileKey, std::size_t, FileKeyHash> lasting;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (typed[i].first.lasting) lasting.emplace(typed[i].first, i);
  }
  std::vector<Text> found(typed.size());
  if (!lasting.empty()) {
    FileKey key;
    key.lasting = true;
    snapshot.forEachEntry([&](const Text& folder, const ListingEntry& entry) {
      if (!entry.identity.lasting || (entry.attributes & kAttributeDirectory)) return;
      key.volume = entry.identity.volume;
      key.index = entry.identity.index;
      key.birth = entry.identity.birth;
      if (const auto at = lasting.find(key); at != lasting.end()) found[at->second] = joinPath(folder, entry.name);
    });
  }
  TypedPaths byPath;
  byPath.reserve(typed.size());
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const TypedName& name = typed[i].second;
    if (!found[i].empty()) {
      byPath.emplace_back(std::move(found[i]), &name);
    } else if (name.line != 0 || (!typed[i].first.lasting && snapshot.exists(name.path))) {
      byPath.emplace_back(name.path, &name);
    }
  }
  return byPath;
}

// Whether a name typed or read is for a file below the folder opened: the job of a list walks
// into every folder its rows name, whether the job's own fields ask for subfolders or not.
bool namesFilesBelow(const TypedNames& typed, TextView root) {
  for (const auto& [key, name] : typed) {
    TextView below = TextView(name.path).substr(std::min(name.path.size(), root.size()));
    while (!below.empty() && below.front() == u'\\') below.remove_prefix(1);
    if (below.find(u'\\') != TextView::npos) return true;
  }
  return false;
}

// The rule's renames, but for the files named by hand, and the names typed, as one list: a
// file the rule leaves alone (its new name taken) is not on it and keeps its name. A name from
// a list file keeps its line, for the refusals to name; the others are on no line (0), and a
// refusal of one says so rather than name a line the list does not have. A list's rows come in
// its order, with each row naming a file again while the file takes its name from the list, so
// that the job refuses them as the command line does, naming the earlier line first.
std::shared_ptr<const NamesFromList> listOfNames(const RenamePlan& rulePlan, const TypedPaths& typed,
                                                 const ListLines& fromFile, TextView root) {
  auto names = std::make_shared<NamesFromList>();
  names->refused = fromFile.refused;
  std::unordered_set<Text> typedPaths;
  typedPaths.reserve(typed.size());
  for (const auto& entry : typed) typedPaths.insert(entry.first);
  for (const PlanRow& row : rulePlan.rows()) {
    const bool named = row.kind == PlanRowKind::Rename || row.kind == PlanRowKind::RefusedTaken ||
                       row.kind == PlanRowKind::RefusedSame;
    if (!named || row.newName.empty()) continue;
    const Text path = rulePlan.path(row);
    if (typedPaths.count(path) == 0) names->rows.add(0, listedPath(root, path), row.newName);
  }
  struct Named {
    std::uint32_t line;
    const Text* path;
    const Text* name;
  };
  std::vector<Named> byHand;
  byHand.reserve(typed.size() + fromFile.repeated.size());
  std::unordered_set<TextView> listed;  // the paths of the list's names planned
  for (const auto& [path, name] : typed) {
    byHand.push_back(Named{name->line, &path, &name->name});
    if (name->line != 0) listed.insert(name->path);
  }
  for (const RepeatedRow& again : fromFile.repeated) {
    if (listed.count(again.path) != 0) byHand.push_back(Named{again.line, &again.path, &again.newName});
  }
  std::stable_sort(byHand.begin(), byHand.end(), [](const Named& a, const Named& b) { return a.line < b.line; });
  for (const Named& named : byHand) names->rows.add(named.line, listedPath(root, *named.path), *named.name);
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
                                   TypedNames typed, ListLines fromFile,
                                   std::shared_ptr<const std::vector<FileIdentity>> leftOutSeen) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = Pending{++newest_, purpose, std::move(request), std::chrono::steady_clock::now() + pause, std::move(typed),
                       std::move(fromFile), std::move(leftOutSeen)};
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

void PreviewPlanner::discard(std::unique_ptr<PlannedPreview> plan) {
  if (!plan) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    discarded_.push_back(std::move(plan));
  }
  wanted_.notify_all();
}

void PreviewPlanner::work() {
  for (;;) {
    Pending next;
    std::vector<std::unique_ptr<PlannedPreview>> done;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wanted_.wait(lock, [this] { return ending_ || pending_.has_value() || !discarded_.empty(); });
      if (ending_) return;
      // Let go of outside the lock, while a pause or nothing is waited for.
      if (!discarded_.empty()) {
        done.swap(discarded_);
        lock.unlock();
        done.clear();
        continue;
      }
      // Waits out the pause; a newer request brings its own.
      const std::uint64_t waiting = pending_->number;
      if (wanted_.wait_until(lock, pending_->due, [&] {
            return ending_ || !pending_ || pending_->number != waiting || !discarded_.empty();
          })) {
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
  // The list's job is planned on the snapshot too, which must hold every folder its walk enters.
  const bool snapshotSubfolders = needsSubfolders || namesFilesBelow(pending.typed, tree_->folder);

  FirstWarning warning;
  // The rules the snapshot's listings were put in order by: a plan then finds its files in the
  // walk's order without a comparison.
  RunControl control{&stop_, nullptr, {}, tree_->order.get()};
  control.localTimeOf = win32LocalTime;
  // A snapshot of the folder alone holds nothing of its subfolders; one of the whole tree serves
  // a job without them too.
  const bool readAgain = pending.purpose != PlanPurpose::Show || readOwed_ ||
                         (snapshotSubfolders && !tree_->snapshotHasSubfolders);
  // Names typed under a rule that asks nothing are the whole job.
  const bool byHand = !pending.typed.empty() || !pending.fromFile.refused.empty();
  TypedNames typed = pending.typed;
  const bool ruleToo = !byHand || !ruleAsksNothing(request);
  if (!checkedFolder(tree_->disk, warning, tree_->folder)) {
    // A folder gone since the tree was read: said as Run would say it, without a walk.
    planned->outcome = PlanOutcome::Invalid;
  } else {
    if (readAgain) {
      readOwed_ = true;
      auto snapshot = std::make_unique<SnapshotFileSystem>(tree_->disk, tree_->order.get());
      if (!snapshot->take(request.folder, snapshotSubfolders, &stop_)) return;
      tree_->snapshot = std::move(snapshot);
      tree_->snapshotHasSubfolders = snapshotSubfolders;
      readOwed_ = false;
      // Only a new read can show a file renamed since.
      planned->renamed = renamedFiles(*tree_->snapshot, request.leftOutFiles.get(), pending.leftOutSeen.get(), typed);
      followRenamedFiles(planned->renamed, request, typed);
      planned->request.leftOutFiles = request.leftOutFiles;
    }
    planned->outcome = ruleToo ? planRename(*tree_->snapshot, warning, request, planned->plan, control)
                               : PlanOutcome::Planned;
  }
  if (planned->outcome == PlanOutcome::Planned && byHand) {
    planned->request.namesFromList =
        listOfNames(planned->plan, typedByPath(*tree_->snapshot, typed), pending.fromFile, tree_->folder);
    request.namesFromList = planned->request.namesFromList;
    FirstWarning listWarning;
    RenamePlan listPlan;
    planned->outcome = planRename(*tree_->snapshot, listWarning, request, listPlan, control);
    listPlan.takeDatesFrom(planned->plan);
    planned->plan = std::move(listPlan);
    warning.text = std::move(listWarning.text);
  }
  if (planned->outcome == PlanOutcome::Stopped) return;
  planned->warning = std::move(warning.text);
  if (PostMessageW(dialog_, kMessagePlanned, 0, reinterpret_cast<LPARAM>(planned.get()))) planned.release();
}

}  // namespace orvalis::ui
