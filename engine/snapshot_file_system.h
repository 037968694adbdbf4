// A tree's folder listings, read once from another file system and then served from memory, so
// that a plan can be made again and again (while a rule is being typed, say) without a walk of
// the disk each time.
//
// take() walks the tree as a run walks it: the folder, and with subfolders every folder entry
// below it that a run would enter, each folder once whatever link reached it. What was not read
// then does not exist here: a listing of a folder the walk never reached fails, and a path in no
// listing read is not there. Names are matched as the source matches them (its nameKey), which
// must hold no state of its own that a second thread could disturb. The snapshot never moves a
// file: it is for planning, and a run goes to the disk.
#pragma once

#include <atomic>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "file_system.h"
#include "text.h"

namespace orvalis {

class SnapshotFileSystem final : public FileSystem {
 public:
  explicit SnapshotFileSystem(FileSystem& source) : source_(source) {}

  // Reads the tree under root, replacing what was read before; false when stopped, which leaves
  // the snapshot empty.
  bool take(const Text& root, bool subfolders, const std::atomic<bool>* stop = nullptr);
  // How many folders and entries the snapshot holds.
  std::size_t folderCount() const { return folders_.size(); }
  std::size_t entryCount() const { return entryCount_; }

  std::unique_ptr<FolderListing> openListing(const Text& folder) override;
  bool exists(const Text& path) override;
  bool isDirectory(const Text& path) override;
  MoveResult move(const Text& source, const Text& target) override;
  Text nameKey(TextView name) override { return source_.nameKey(name); }
  void nameKeyInto(TextView name, Text& key) override { source_.nameKeyInto(name, key); }
  bool acceptsName(TextView name) override { return source_.acceptsName(name); }

 private:
  struct Folder {
    bool listed = false;  // false: the source could not list it
    bool there = true;    // for the root: whether it existed as a folder
    std::optional<FolderIdentity> identity;
    std::vector<ListingEntry> entries;  // without "." and ".."
    std::unordered_map<Text, std::uint32_t> indexByKey;  // an entry for each name key
  };

  const ListingEntry* entryAt(const Text& path);

  FileSystem& source_;
  std::unordered_map<Text, Folder> folders_;  // by the path a run lists them under
  std::size_t entryCount_ = 0;
  Text key_;
};

}  // namespace orvalis
