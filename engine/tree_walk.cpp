#include "tree_walk.h"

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
  if (order_) return order_->naturalOrder(names);
  std::vector<std::size_t> places(names.size());
  std::iota(places.begin(), places.end(), std::size_t{0});
  return places;
}

void TreeWalk::enterLater(TextView name) { named_.emplace_back(name); }

void TreeWalk::closeListing() {
  listing_.reset();
  if (!folderOpen_) return;
  folderOpen_ = false;
  if (named_.empty()) return;
  Level level;
  level.pathLength = path_.size();
  if (named_.size() == 1) {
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
  listing_ = fileSystem_.openListing(path_);
  if (!listing_) return Step::CannotList;
  identity_ = listing_->folderIdentity();
  if (identity_ && !walked_.insert(*identity_).second) {
    listing_.reset();
    return Step::WalkedBefore;
  }
  folderOpen_ = true;
  return Step::Folder;
}

}  // namespace orvalis
