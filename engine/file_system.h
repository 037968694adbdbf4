// The engine's only way to the disk. A run lists folders, tests paths and moves files through
// this port and nothing else, so the same walk runs on Win32, on POSIX and in memory.
//
// Paths are the engine's own joined paths ("folder\name"); an adapter turns them into whatever
// form its platform needs. How the volume matches, stores and accepts names is its VolumeNames
// (names()), one value that a layer over a volume hands on whole. move() must never replace an
// existing file: on a case-sensitive volume a "case-only" change can name a different file, and
// another process may take a name at any moment, so only the move itself can tell that a name
// is free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "photo_date/opened_file.h"
#include "text.h"
#include "volume_names.h"

namespace orvalis {

class TextServices;

// Attribute bits with the values Windows gives them, whichever platform supplies them.
inline constexpr std::uint32_t kAttributeHidden = 0x2;
inline constexpr std::uint32_t kAttributeSystem = 0x4;
inline constexpr std::uint32_t kAttributeDirectory = 0x10;
inline constexpr std::uint32_t kAttributeReparsePoint = 0x400;

// Which file an entry is, as far as its folder's listing tells without opening it. A rename
// keeps it, so the journal can tell a file it renamed from another that took its name since.
//
// Where the volume gives something that names the file itself and survives an edit, the
// identity is lasting: on POSIX the device, the inode and the inode's birth time; on Windows, on
// volumes whose file ids persist (NTFS, ReFS), the volume, the file id and the creation time.
// Otherwise, and in what the journal's first version recorded, it is two numbers: on Windows
// the size and last-write time, on POSIX the device and inode. A listing gives the two numbers
// always, so that a record of either kind can be recognised.
struct FileIdentity {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  bool lasting = false;
  std::uint64_t volume = 0;  // lasting only
  std::uint64_t index = 0;
  std::uint64_t birth = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Whether the file listed is the one recorded: by the lasting identity when one was recorded,
// and by the two numbers otherwise.
constexpr bool recognises(const FileIdentity& recorded, const FileIdentity& listed) {
  if (recorded.lasting) {
    return listed.lasting && recorded.volume == listed.volume && recorded.index == listed.index &&
           recorded.birth == listed.birth;
  }
  return recorded.first == listed.first && recorded.second == listed.second;
}

struct ListingEntry {
  Text name;  // no folder part
  std::uint32_t attributes = 0;
  FileIdentity identity{};
  // False for a name the platform has no engine form of (on POSIX: not UTF-8, or holding "\").
  // name is then only a form to show the user; such an entry is never renamed nor entered.
  bool representable = true;
};

// Which folder a path leads to, whatever name or link reached it.
struct FolderIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};

// One folder's listing, open until destroyed.
class FolderListing {
 public:
  virtual ~FolderListing() = default;
  // The next entry, the first one included; false once the listing has ended or cannot go on
  // (the two are not told apart).
  virtual bool next(ListingEntry& entry) = 0;
  // The folder listed, whatever name or link reached it; empty when it cannot be learnt (such a
  // folder is walked regardless). A listing knows it at little or no cost: it has the folder
  // open, or has had.
  virtual std::optional<FolderIdentity> folderIdentity() = 0;
  // How many entries the listing yields in all, "." and ".." included, where it knows without
  // reading on (a listing that has read its folder whole); 0 when it does not. A walk sizes its
  // tables by it once rather than growing them, which for a folder of a million files would
  // hold the old and the new table at once.
  virtual std::size_t sizeHint() { return 0; }
  // The text services in whose natural order the entries come, when the listing was put in it
  // (a snapshot's); null for a volume's own order. A walk that orders names by those same
  // services then need not check the order again: any run of the entries is in it.
  virtual const TextServices* orderedBy() const { return nullptr; }
};

enum class MoveResult {
  Moved,
  TargetExists,  // something already has the target's name; nothing changed
  Failed,        // any other refusal; nothing changed
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // nullptr when the folder cannot be listed.
  virtual std::unique_ptr<FolderListing> openListing(const Text& folder) = 0;
  // Hints an adapter may ignore, from a walk of a tree (tree_walk.h). From expectWalk(true) to
  // expectWalk(false) the listings asked for follow one walk: once it has listed a folder, it
  // names the subfolders it will enter (willEnter), in the order it enters them, and walks each
  // whole before the next. An adapter may read those folders ahead of it, on threads of its
  // own; a folder asked for out of that order is read when asked.
  virtual void expectWalk(bool on) { (void)on; }
  virtual void willEnter(const Text& folder, const std::vector<Text>& subfolders) {
    (void)folder;
    (void)subfolders;
  }
  // Whether anything, file or folder, is at the path, as the file system matches names.
  virtual bool exists(const Text& path) = 0;
  virtual bool isDirectory(const Text& path) = 0;
  // The path made whole, as the platform reads a relative one: put after the working folder
  // (on Windows, a drive's own). Nothing else of it changes; a volume with no working folder (one
  // in memory) keeps it as it is.
  virtual Text wholePath(const Text& path) { return path; }
  // Renames source to target within its folder. Never replaces an existing entry; a change of
  // letter case of one and the same file is a move like any other.
  virtual MoveResult move(const Text& source, const Text& target) = 0;
  // The name the volume stores for the entry at path, spelled as its folder lists it (no folder
  // part); empty when the volume cannot say, or nothing is there. After a change of letter case
  // alone it tells whether the volume took the new spelling: some shares, and Wine, report such
  // a move made and keep the old one. A volume that matches names exactly never needs asking.
  virtual std::optional<Text> storedName(const Text& path) {
    (void)path;
    return std::nullopt;
  }
  // The file at the path, open to read its bytes and its times (a date in a new name comes from
  // them); nullptr when it is not a file or cannot be opened. A volume that keeps no contents
  // opens none.
  virtual std::unique_ptr<OpenedFile> openFile(const Text& path) {
    (void)path;
    return nullptr;
  }
  // The volume's terms for names, whole: a layer over a volume hands on its source's.
  virtual const VolumeNames& names() const = 0;
};

}  // namespace orvalis
