// A tree's folder listings, read once from another file system and then served from memory, so
// that a plan can be made again and again (while a rule is being typed, say) without a walk of
// the disk each time.
//
// take() walks the tree as a run walks it (tree_walk.h): the folder, and with subfolders every
// folder entry below it that a run would enter, each folder once whatever link reached it. What was not read
// then does not exist here: a listing of a folder the walk never reached fails, and a path in no
// listing read is not there. Names are the source's (its VolumeNames, handed on whole). The snapshot never moves a
// file: it is for planning, and a run goes to the disk. A file's contents are not kept: opened,
// it is opened on the source.
#pragma once

#include <atomic>
#include <optional>
#include <unordered_map>
#include <vector>

#include "file_system.h"
#include "run_control.h"
#include "text.h"

namespace orvalis {

class TextServices;

class SnapshotFileSystem final : public FileSystem {
 public:
  // order: the text services the plans will be made with, whose natural order the walk takes
  // (and so which of two paths to one folder a run reaches first); it must outlive the snapshot.
  explicit SnapshotFileSystem(FileSystem& source, const TextServices* order = nullptr)
      : source_(source), order_(order) {}

  // Reads the tree under root, replacing what was read before; false when stopped, which leaves
  // the snapshot empty. progress hears of every entry read, as checked.
  bool take(const Text& root, bool subfolders, const std::atomic<bool>* stop = nullptr,
            RunProgress* progress = nullptr);
  // How many entries the snapshot holds.
  std::size_t entryCount() const { return entryCount_; }
  // Every entry read, files and folders, with the path of its folder; folders in no order.
  template <class Visit>
  void forEachEntry(Visit visit) const {
    for (const auto& [path, folder] : folders_) {
      for (const ListingEntry& entry : folder.entries) visit(path, entry);
    }
  }

  std::unique_ptr<FolderListing> openListing(const Text& folder) override;
  bool exists(const Text& path) override;
  bool isDirectory(const Text& path) override;
  MoveResult move(const Text& source, const Text& target) override;
  Text wholePath(const Text& path) override { return source_.wholePath(path); }
  // A file's bytes and times come from the source as asked: a plan with dates in its names reads
  // them, and reading moves nothing.
  std::unique_ptr<OpenedFile> openFile(const Text& path) override { return source_.openFile(path); }
  // The source's terms, all of them: a plan from the snapshot stores, accepts and matches names
  // as a run on the source does.
  const VolumeNames& names() const override { return source_.names(); }

 private:
  // A folder may hold a hundred thousand names: its entries are found by name key through an
  // open-addressing table of their hashes and positions, and a key is worked out again only to
  // confirm a hash that matches, rather than kept for every entry.
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t entry = 0;  // its position + 1; 0 for an empty slot
  };
  struct Folder {
    bool listed = false;  // false: the source could not list it
    bool there = true;    // for the root: whether it existed as a folder
    std::optional<FolderIdentity> identity;
    const TextServices* orderedBy = nullptr;  // whose natural order entries are in, if put in one
    std::vector<ListingEntry> entries;  // without "." and ".."
    std::vector<Slot> slots;  // a power of two in size, at most half used
  };

  // The entry whose name has the key, or the empty slot where it would go.
  Slot& slotFor(Folder& folder, TextView key, std::uint32_t hash);
  void index(Folder& folder);
  const ListingEntry* entryAt(const Text& path);

  FileSystem& source_;
  const TextServices* order_;
  std::unordered_map<Text, Folder> folders_;  // by the path a run lists them under
  std::size_t entryCount_ = 0;
  Text key_;
  Text otherKey_;
};

}  // namespace orvalis
