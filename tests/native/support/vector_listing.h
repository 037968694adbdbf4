// A folder listing that hands out a list of entries fixed when it was made: what an in-memory
// file system gives the engine.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/file_system.h"

namespace orvalis::testing {

class VectorListing final : public FolderListing {
 public:
  VectorListing(std::vector<ListingEntry> entries, std::optional<FolderIdentity> identity)
      : entries_(std::move(entries)), identity_(identity) {}
  bool next(ListingEntry& entry) override {
    if (next_ == entries_.size()) return false;
    entry = entries_[next_++];
    return true;
  }
  std::optional<FolderIdentity> folderIdentity() override { return identity_; }

 private:
  std::vector<ListingEntry> entries_;
  std::optional<FolderIdentity> identity_;
  std::size_t next_ = 0;
};

}  // namespace orvalis::testing
