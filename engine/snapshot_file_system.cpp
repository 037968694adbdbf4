/*
 * Reads a tree once through the source and answers listings and lookups from what it kept. take()
 * fills one Folder per path the walk reports, puts its entries in order and indexes them;
 * openListing() then hands the entries out whole, while exists() and isDirectory() find single
 * names through the index. Lookups write to the shared buffers key_ and otherKey_, so even they
 * must not run on two threads at once.
 */
#include "snapshot_file_system.h"

#include <functional>

#include "path_join.h"
#include "stop_request.h"
#include "text_services.h"
#include "tree_walk.h"

namespace orvalis {
namespace {

// Refers to the snapshot's own entries without copying them, so it must not be used after another
// take(), which clears them.
class SnapshotListing final : public FolderListing {
 public:
  SnapshotListing(const std::vector<ListingEntry>& entries, std::optional<FolderIdentity> identity,
                  const TextServices* orderedBy)
      : entries_(entries), identity_(identity), orderedBy_(orderedBy) {}
  bool next(ListingEntry& entry) override {
    if (next_ == entries_.size()) return false;
    entry = entries_[next_++];
    return true;
  }
  std::optional<FolderIdentity> folderIdentity() override { return identity_; }
  std::size_t sizeHint() override { return entries_.size() + 2; }
  const TextServices* orderedBy() const override { return orderedBy_; }

 private:
  const std::vector<ListingEntry>& entries_;
  std::optional<FolderIdentity> identity_;
  const TextServices* orderedBy_;
  std::size_t next_ = 0;
};

// A listing kept in the walk's order: every plan made from the snapshot puts a folder's files
// in that order, which costs it one comparison a name when they come in it already.
void putInNaturalOrder(std::vector<ListingEntry>& entries, const TextServices& order) {
  if (entries.size() < 2) return;
  std::vector<TextView> names;
  names.reserve(entries.size());
  for (const ListingEntry& entry : entries) names.push_back(entry.name);
  const std::vector<std::size_t> places = order.naturalOrder(names);
  // These are views of the entries' names, dropped before the moves below take the names away.
  names = {};
  std::vector<ListingEntry> sorted;
  sorted.reserve(entries.size());
  for (const std::size_t place : places) sorted.push_back(std::move(entries[place]));
  entries.swap(sorted);
}

// Cut to 32 bits, two different keys may share a hash; slotFor() settles that by comparing the
// keys themselves.
std::uint32_t hashOf(TextView key) { return static_cast<std::uint32_t>(std::hash<TextView>{}(key)); }

}  // namespace

bool SnapshotFileSystem::take(const Text& root, bool subfolders, const std::atomic<bool>* stop,
                              RunProgress* progress) {
  folders_.clear();
  entryCount_ = 0;
  const bool rootThere = source_.exists(root) && source_.isDirectory(root);
  // The run's own walk: the snapshot reads the folders a run enters, and of two paths to one
  // folder it reads the one the run takes.
  TreeWalk walk(source_, order_);
  walk.start(root, subfolders);
  for (TreeWalk::Step step; (step = walk.next()) != TreeWalk::Step::End && !stopRequested(stop);) {
    Folder& folder = folders_[walk.path()];
    // Only the root can be reported without being there; other folders come from entries just
    // read.
    folder.there = walk.path() != root || rootThere;
    // The folder stays known but unlisted: exists() finds it, while openListing() returns null.
    if (step == TreeWalk::Step::CannotList) continue;
    folder.listed = true;
    folder.identity = walk.identity();
    // Read before through another path: a run opens it and goes no further.
    if (step == TreeWalk::Step::WalkedBefore) continue;
    FolderListing& listing = walk.listing();
    folder.entries.reserve(listing.sizeHint());
    ListingEntry entry;
    while (listing.next(entry)) {
      if (entry.name == u"." || entry.name == u"..") continue;
      // The flag is read once every 1024 entries; the half-read folder is thrown away with the
      // rest at the end.
      if ((entryCount_ & 0x3FF) == 0 && stopRequested(stop)) break;
      // This must come before the push_back below, which moves the name out of entry.
      if (subfolders && (entry.attributes & kAttributeDirectory) && entry.representable) walk.enterLater(entry.name);
      folder.entries.push_back(std::move(entry));
      ++entryCount_;
      if (progress) progress->checking(entryCount_);
    }
    walk.closeListing();
    if (order_ && !stopRequested(stop)) {
      putInNaturalOrder(folder.entries, *order_);
      folder.orderedBy = order_;
    }
    // Indexed only after sorting, because the slots hold positions in entries.
    index(folder);
  }
  if (stopRequested(stop)) {
    folders_.clear();
    entryCount_ = 0;
    return false;
  }
  return true;
}

std::unique_ptr<FolderListing> SnapshotFileSystem::openListing(const Text& folder) {
  const auto found = folders_.find(folder);
  if (found == folders_.end() || !found->second.listed) return nullptr;
  return std::make_unique<SnapshotListing>(found->second.entries, found->second.identity, found->second.orderedBy);
}

// Probes slot by slot, wrapping at the end, and stops at the key or at the first empty slot;
// index() leaves at least half the table empty, so the search ends.
SnapshotFileSystem::Slot& SnapshotFileSystem::slotFor(Folder& folder, TextView key, std::uint32_t hash) {
  const std::size_t mask = folder.slots.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = folder.slots[at];
    if (slot.entry == 0) return slot;
    if (slot.hash != hash) continue;
    // Worked out in otherKey_ because key is usually a view of key_, which must stay intact.
    source_.names().nameKeyInto(folder.entries[slot.entry - 1].name, otherKey_);
    if (otherKey_ == key) return slot;
  }
}

// Two names with one key (a case-sensitive volume) are one entry to a lookup: the first listed.
void SnapshotFileSystem::index(Folder& folder) {
  // Up to 4 entries get 8 slots, 5 get 16, and 100000 get 262144.
  std::size_t size = 8;
  while (size < folder.entries.size() * 2) size *= 2;
  folder.slots.assign(size, Slot{});
  for (std::size_t i = 0; i < folder.entries.size(); ++i) {
    source_.names().nameKeyInto(folder.entries[i].name, key_);
    const std::uint32_t hash = hashOf(key_);
    Slot& slot = slotFor(folder, key_, hash);
    if (slot.entry == 0) slot = Slot{hash, static_cast<std::uint32_t>(i + 1)};
  }
}

const ListingEntry* SnapshotFileSystem::entryAt(const Text& path) {
  const SplitPath split = splitPath(path);
  if (split.folder.empty()) return nullptr;
  const auto found = folders_.find(Text(split.folder));
  // A folder unlisted or walked before has no slots, and slotFor() cannot probe an empty table.
  if (found == folders_.end() || found->second.slots.empty()) return nullptr;
  Folder& folder = found->second;
  source_.names().nameKeyInto(split.name, key_);
  const Slot& slot = slotFor(folder, key_, hashOf(key_));
  return slot.entry == 0 ? nullptr : &folder.entries[slot.entry - 1];
}

bool SnapshotFileSystem::exists(const Text& path) {
  // Folder paths are looked up first, exactly as the walk spelled them, since the root is in no
  // listing read; other spellings of a name are matched by key in entryAt().
  const auto folder = folders_.find(path);
  if (folder != folders_.end() && folder->second.there) return true;
  return entryAt(path) != nullptr;
}

bool SnapshotFileSystem::isDirectory(const Text& path) {
  const auto folder = folders_.find(path);
  if (folder != folders_.end() && folder->second.there) return true;
  // Answers for folders that were listed but not entered, as when subfolders were not asked for.
  const ListingEntry* entry = entryAt(path);
  return entry != nullptr && (entry->attributes & kAttributeDirectory);
}

MoveResult SnapshotFileSystem::move(const Text&, const Text&) { return MoveResult::Failed; }

}  // namespace orvalis
