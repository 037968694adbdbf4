// The engine's only way to the disk. A run lists folders, tests paths and moves files through
// this port and nothing else, so the same walk runs on Win32, on POSIX and in memory.
//
// Paths are the engine's own joined paths ("folder\name"); an adapter turns them into whatever
// form its platform needs. move() must never replace an existing file: the existence test the
// engine makes before it is not atomic, and on a case-sensitive volume a "case-only" change can
// name a different file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "text.h"

namespace orvalis {

// Attribute bits with the values Windows gives them, whichever platform supplies them.
inline constexpr std::uint32_t kAttributeHidden = 0x2;
inline constexpr std::uint32_t kAttributeSystem = 0x4;
inline constexpr std::uint32_t kAttributeDirectory = 0x10;
inline constexpr std::uint32_t kAttributeReparsePoint = 0x400;

struct ListingEntry {
  Text name;  // no folder part
  std::uint32_t attributes = 0;
};

// One folder's listing, open until destroyed.
class FolderListing {
 public:
  virtual ~FolderListing() = default;
  // The next entry, the first one included; false once the listing has ended or cannot go on
  // (the two are not told apart).
  virtual bool next(ListingEntry& entry) = 0;
};

// Which folder a path leads to, whatever name or link reached it.
struct FolderIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // nullptr when the folder cannot be listed.
  virtual std::unique_ptr<FolderListing> openListing(const Text& folder) = 0;
  // Whether anything, file or folder, is at the path, as the file system matches names.
  virtual bool exists(const Text& path) = 0;
  virtual bool isDirectory(const Text& path) = 0;
  // Renames source to target; false when it did not happen. Never replaces an existing file.
  virtual bool move(const Text& source, const Text& target) = 0;
  // Empty when the folder's identity cannot be learnt; such a folder is walked regardless.
  virtual std::optional<FolderIdentity> folderIdentity(const Text& folder) = 0;
};

}  // namespace orvalis
