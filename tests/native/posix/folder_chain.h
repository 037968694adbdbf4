// A chain of nested folders "d" under a folder, one file in each, for the tests of trees whose
// paths are longer than PATH_MAX: made, read and removed one name at a time with the *at
// calls and at most two descriptors open, since the kernel takes no path that long and
// std::filesystem walks with whole paths.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace orvalis::testing {

class FolderChain {
 public:
  // Folder level k (0 is the given folder, which must exist) holds the file
  // prefix + k + ".jpg" and, below the last level, the folder "d".
  FolderChain(std::string folder, std::size_t levels, const std::string& prefix);
  // Removes every level below the given folder, and the files of the given folder.
  ~FolderChain();
  FolderChain(const FolderChain&) = delete;
  FolderChain& operator=(const FolderChain&) = delete;

  bool made() const { return made_; }
  // The names each level holds besides "d", level by level, each level's sorted.
  std::vector<std::vector<std::string>> filesByLevel() const;
  // The inode number of each level's folder.
  const std::vector<ino_t>& inodes() const { return inodes_; }

 private:
  std::string folder_;
  std::size_t levels_;
  bool made_ = false;
  std::vector<ino_t> inodes_;
};

// How many descriptors this process has open, as /proc/self/fd lists them (less the one that
// reads it).
std::size_t openDescriptorCount();

}  // namespace orvalis::testing
