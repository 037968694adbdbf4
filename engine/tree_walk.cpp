#include "tree_walk.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <utility>

#include "text_services.h"

namespace orvalis {

// A folder whose subfolders the walk is going through: the first pathLength characters of the
// walk's path name it.
struct TreeWalk::Level {
  std::size_t pathLength = 0;
  std::vector<Text> subfolders;  // in walk order
  std::size_t next = 0;
};

std::size_t TreeWalk::IdentityHash::operator()(const FolderIdentity& id) const noexcept {
  return std::hash<std::uint64_t>{}(id.index * 0x9E3779B97F4A7C15ull ^ id.volume);
}

TreeWalk::TreeWalk(FileSystem& fileSystem, const TextServices* order) : fileSystem_(fileSystem), order_(order) {}

TreeWalk::~TreeWalk() { stopHint(); }

void TreeWalk::start(const Text& root, bool hintAhead) {
  stopHint();
  root_ = root;
  path_.clear();
  listing_.reset();
  identity_.reset();
  named_.clear();
  levels_.clear();
  walked_.clear();
  folderOpen_ = false;
  rootNext_ = true;
  if (hintAhead) {
    fileSystem_.expectWalk(true);
    hinting_ = true;
  }
}

void TreeWalk::stopHint() {
  if (!hinting_) return;
  hinting_ = false;
  fileSystem_.expectWalk(false);
}

std::vector<std::size_t> TreeWalk::inWalkOrder(const std::vector<TextView>& names) const {
  if (!order_) {
    std::vector<std::size_t> places(names.size());
    std::iota(places.begin(), places.end(), std::size_t{0});
    return places;
  }
  // The platform orders a list by a key it makes of every name, which for a folder of a million
  // names would weigh as much as the plan itself: a folder that large is ordered a run at a
  // time, and the runs merged name by name.
  constexpr std::size_t kOrderedAtOnce = std::size_t{1} << 18;
  if (names.size() <= kOrderedAtOnce) return order_->naturalOrder(names);
  std::vector<std::uint32_t> runs;
  runs.reserve(names.size());
  struct Run {
    std::size_t at;
    std::size_t end;
  };
  std::vector<Run> heads;
  std::vector<TextView> part;
  for (std::size_t start = 0; start < names.size(); start += kOrderedAtOnce) {
    const std::size_t end = std::min(names.size(), start + kOrderedAtOnce);
    part.assign(names.begin() + static_cast<std::ptrdiff_t>(start), names.begin() + static_cast<std::ptrdiff_t>(end));
    heads.push_back({runs.size(), runs.size() + part.size()});
    for (const std::size_t place : order_->naturalOrder(part)) runs.push_back(static_cast<std::uint32_t>(start + place));
  }
  part = {};
  // A heap of the runs by their next name, the first on top; equal names keep their places.
  const auto after = [&](const Run& a, const Run& b) {
    const int order = order_->compareNatural(names[runs[a.at]], names[runs[b.at]]);
    return order != 0 ? order > 0 : runs[a.at] > runs[b.at];
  };
  std::make_heap(heads.begin(), heads.end(), after);
  std::vector<std::size_t> merged;
  merged.reserve(names.size());
  while (!heads.empty()) {
    std::pop_heap(heads.begin(), heads.end(), after);
    Run& next = heads.back();
    merged.push_back(runs[next.at]);
    if (++next.at == next.end) {
      heads.pop_back();
    } else {
      std::push_heap(heads.begin(), heads.end(), after);
    }
  }
  return merged;
}

void TreeWalk::enterLater(TextView name) { named_.emplace_back(name); }

void TreeWalk::closeListing() {
  listing_.reset();
  if (!folderOpen_) return;
  folderOpen_ = false;
  if (named_.empty()) return;
  Level level;
  level.pathLength = path_.size();
  if (named_.size() == 1 || listedInOrder_) {
    level.subfolders = std::move(named_);
  } else {
    views_.assign(named_.begin(), named_.end());
    const std::vector<std::size_t> order = inWalkOrder(views_);
    views_.clear();
    level.subfolders.reserve(named_.size());
    for (const std::size_t place : order) level.subfolders.push_back(std::move(named_[place]));
  }
  named_.clear();
  if (hinting_) fileSystem_.willEnter(path_, level.subfolders);
  levels_.push_back(std::move(level));
}

TreeWalk::Step TreeWalk::next() {
  closeListing();
  named_.clear();
  if (rootNext_) {
    rootNext_ = false;
    path_ = root_;
    return open();
  }
  while (!levels_.empty()) {
    Level& level = levels_.back();
    if (level.next == level.subfolders.size()) {
      levels_.pop_back();
      continue;
    }
    path_.resize(level.pathLength);
    path_.append(1, u'\\').append(level.subfolders[level.next]);
    // The name is in the path now; a wide folder's names go as the walk passes them.
    Text().swap(level.subfolders[level.next]);
    ++level.next;
    return open();
  }
  stopHint();
  return Step::End;
}

TreeWalk::Step TreeWalk::open() {
  identity_.reset();
  listedInOrder_ = false;
  listing_ = fileSystem_.openListing(path_);
  if (!listing_) return Step::CannotList;
  identity_ = listing_->folderIdentity();
  listedInOrder_ = order_ == nullptr || listing_->orderedBy() == order_;
  if (identity_ && !walked_.insert(*identity_).second) {
    listing_.reset();
    return Step::WalkedBefore;
  }
  folderOpen_ = true;
  return Step::Folder;
}

}  // namespace orvalis
