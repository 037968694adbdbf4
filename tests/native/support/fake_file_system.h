// An in-memory file system that behaves like a Windows volume where it matters to a run: names
// match without regard to letter case (ASCII, full-width and Latin-1 letters, as Windows folds
// them) and are stored, accepted and fitted by the volume's terms it is made with
// (fake_volume_names.h: as asked, or as Win32 stores them), entries carry attribute bits and an identity and list in the order they were stored
// (after "." and ".."), an identity is a file id with a creation time (on a volume whose ids
// persist, as NTFS) beside a size and a last-write time, a move never replaces another entry and can change only the case of a
// name, and links lead to other folders.
//
// Knobs make one thing fail: a folder that cannot be listed, a listing that ends early, a move
// that fails, a change of letter case alone that the volume does not keep. beforeListing runs each time a listing opens, so a test can change the tree
// between the two passes. Stream it into an assertion to see the tree when a test fails.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/file_system.h"
#include "fake_volume_names.h"

namespace orvalis::testing {

class FakeFileSystem final : public FileSystem {
 public:
  // names must fold letters as windowsMatchingNames() does, which the tree itself matches by.
  explicit FakeFileSystem(const VolumeNames& names = windowsMatchingNames());
  ~FakeFileSystem() override;

  // Parents must exist. Paths are "C:\a\b"; the drive "C:" exists from the start.
  void addFolder(const Text& path, std::uint32_t attributes = 0);
  void addFile(const Text& path, std::uint32_t attributes = 0);
  // A folder entry (directory + reparse point) that leads to the folder at target.
  void addLink(const Text& path, const Text& target);
  void remove(const Text& path);
  // The file's contents change: a new last-write time, the same file id.
  void edit(const Text& path);
  // The file is deleted and another made at its name, which the volume gives the freed id.
  void makeAnew(const Text& path);
  // False for a volume whose ids move with a rename (FAT, a share): entries list only their size
  // and last-write time.
  bool lastingIds = true;
  // False for a volume that tells no folder's identity: a folder reached twice cannot be known.
  bool folderIdentities = true;
  // True for a volume that reports a change of letter case alone made and keeps the old
  // spelling (some shares, Wine); storedName() tells.
  bool keepsCaseOnMove = false;

  void failListing(const Text& folder) { unlistable_.insert(asciiLower(folder)); }
  void endListingAfter(const Text& folder, std::size_t entries);
  void failMove(const Text& source) { unmovable_.insert(asciiLower(source)); }
  std::function<void(const Text& folder)> beforeListing;

  // What openFile gives for the file (one added without it opens empty, with no times).
  void setContents(const Text& path, std::vector<std::uint8_t> contents, std::optional<UtcTime> modified = {},
                   std::optional<UtcTime> created = {});
  // How many times openFile was asked, for any path.
  std::size_t filesOpened() const { return filesOpened_; }

  // Every move that succeeded, in order, as the two paths the engine gave.
  const std::vector<std::pair<Text, Text>>& moves() const { return moves_; }
  // The names in a folder, in listing order, without "." and "..".
  std::vector<Text> names(const Text& folder) const;
  std::string toString() const;

  std::unique_ptr<FolderListing> openListing(const Text& folder) override;
  bool exists(const Text& path) override;
  bool isDirectory(const Text& path) override;
  MoveResult move(const Text& source, const Text& target) override;
  std::optional<Text> storedName(const Text& path) override;
  std::unique_ptr<OpenedFile> openFile(const Text& path) override;
  // A move refuses a name these do not accept and stores a name in their form.
  const VolumeNames& names() const override { return names_; }

 private:
  struct Node;
  Node* find(const Text& path) const;
  Node* parentFor(const Text& path, Text& name) const;
  Node* add(const Text& path, std::uint32_t attributes);

  const VolumeNames& names_;
  std::unique_ptr<Node> root_;
  std::uint64_t nextIndex_ = 1;
  std::uint64_t nextStamp_ = 1;  // of creation and last-write times
  std::set<Text> unlistable_;
  std::set<Text> unmovable_;
  std::vector<std::pair<Text, std::size_t>> listingLimits_;
  std::vector<std::pair<Text, Text>> moves_;
  std::size_t filesOpened_ = 0;
};

std::ostream& operator<<(std::ostream& out, const FakeFileSystem& fileSystem);

// Text for failure output: ASCII as it is, everything else as \uXXXX.
std::string printable(TextView text);

}  // namespace orvalis::testing
