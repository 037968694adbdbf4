// What the workbench keeps of a file from one plan to the next (its check box, a name typed for
// it) is kept by the file's lasting identity (file_system.h) where the volume gives one, so that
// it follows the file through a rename made outside the program between two reads of the tree;
// on a volume that gives none (FAT, exFAT, most network shares) by the file's path, which such a
// rename loses: the file renamed comes back as a new one, ticked and without its typed name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/file_system.h"
#include "engine/rename_plan.h"
#include "engine/text.h"

namespace orvalis::ui {

struct FileKey {
  bool lasting = false;
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  std::uint64_t birth = 0;
  Text path;  // only when not lasting
  friend bool operator==(const FileKey&, const FileKey&) = default;
};

struct FileKeyHash {
  std::size_t operator()(const FileKey& key) const noexcept {
    if (!key.lasting) return std::hash<Text>{}(key.path);
    std::uint64_t mixed = key.index * 0x9E3779B97F4A7C15ull;
    mixed ^= key.birth + 0x7F4A7C159E3779B9ull + (mixed << 6) + (mixed >> 2);
    mixed ^= key.volume + (mixed << 6) + (mixed >> 2);
    return static_cast<std::size_t>(mixed ^ (mixed >> 29));
  }
};

inline FileKey pathKey(Text path) {
  FileKey key;
  key.path = std::move(path);
  return key;
}

// The key of a row's file; a row with no file (a folder that cannot be listed) has its folder's
// path, which no file has.
inline FileKey fileKeyOf(const RenamePlan& plan, const PlanRow& row) {
  if (!row.identity.lasting) return pathKey(plan.path(row));
  FileKey key;
  key.lasting = true;
  key.volume = row.identity.volume;
  key.index = row.identity.index;
  key.birth = row.identity.birth;
  return key;
}

// The same into a key kept from row to row, its path's room reused.
inline void fillFileKey(FileKey& key, const RenamePlan& plan, const PlanRow& row) {
  key.lasting = row.identity.lasting;
  if (!key.lasting) {
    key.volume = key.index = key.birth = 0;
    const Text& folder = plan.folders()[row.folder];
    key.path.assign(folder);
    if (!folder.empty() && folder.back() != u'\\') key.path.push_back(u'\\');
    key.path.append(row.name);
    return;
  }
  key.path.clear();
  key.volume = row.identity.volume;
  key.index = row.identity.index;
  key.birth = row.identity.birth;
}

// The identity a lasting key was made of, as a request leaves the file out by it.
inline FileIdentity identityOf(const FileKey& key) {
  FileIdentity identity;
  identity.lasting = key.lasting;
  identity.volume = key.volume;
  identity.index = key.index;
  identity.birth = key.birth;
  return identity;
}

}  // namespace orvalis::ui
