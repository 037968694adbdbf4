// A POSIX folder's listing, read whole when it opens: every entry's name, attributes (as
// PosixFileSystem describes them) and identity are taken while the folder is open, and the
// listing holds no descriptor after that. A walk keeps one listing open per level between its
// start and the folder it is in, so a listing that held its folder open would need as many
// descriptors as the tree is deep, and a tree deeper than the open-file limit could not be
// walked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_system.h"

namespace orvalis {

// Names of subfolders as the folder holds them (UTF-8), end to end, for whoever would read those
// folders next.
class SubfolderNames {
 public:
  void add(std::string_view name) {
    names_ += name;
    ends_.push_back(static_cast<std::uint32_t>(names_.size()));
  }
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(names_).substr(start, ends_[i] - start);
  }

 private:
  std::string names_;  // end to end
  std::vector<std::uint32_t> ends_;
};

// The listing of the folder open for reading at the descriptor, which the caller still owns
// and must not have read from; it ends early, as a listing that cannot go on does, if the
// folder cannot be read to its end.
std::unique_ptr<FolderListing> readFolder(int descriptor);

}  // namespace orvalis
