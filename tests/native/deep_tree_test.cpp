// A tree as deep as a Windows path allows: 16,000 nested one-letter folders make a path of
// about 32,000 characters, the longest the long path form takes. A walk that recursed would
// need a stack frame per level; this one must finish and rename every level's file.
#include <gtest/gtest.h>

#include "engine/folder_pass.h"
#include "support/classic_pass.h"
#include "support/fake_volume_names.h"
#include "support/recording_notifier.h"
#include "support/vector_listing.h"

namespace orvalis {
namespace {

constexpr std::size_t kDepth = 16000;
const Text kRoot = u"C:\\t";

// Folder k is kRoot followed by k times "\d" and holds the file "x.txt" (or "y.txt" once
// renamed) and, above the last level, the folder "d". Paths are read by their length alone, so
// the fixture costs nothing per level.
class ChainFileSystem final : public FileSystem {
 public:
  std::vector<std::size_t> renamedDepths;

  std::unique_ptr<FolderListing> openListing(const Text& folder) override {
    const std::size_t depth = depthOf(folder.size());
    std::vector<ListingEntry> entries{{u".", kAttributeDirectory}, {u"..", kAttributeDirectory},
                                      {isRenamed(depth) ? u"y.txt" : u"x.txt", 0}};
    if (depth < kDepth) entries.push_back({u"d", kAttributeDirectory});
    return std::make_unique<testing::VectorListing>(std::move(entries), FolderIdentity{1, depth});
  }
  bool exists(const Text& path) override {
    const std::size_t depth = depthOf(path.size() - 6);  // "\x.txt"
    return path.ends_with(u"\\x.txt") != isRenamed(depth);
  }
  bool isDirectory(const Text&) override { return true; }
  MoveResult move(const Text& source, const Text&) override {
    renamedDepths.push_back(depthOf(source.size() - 6));
    renamed_[renamedDepths.back()] = true;
    return MoveResult::Moved;
  }
  const VolumeNames& names() const override { return testing::exactNames(); }

 private:
  static std::size_t depthOf(std::size_t folderLength) { return (folderLength - kRoot.size()) / 2; }
  bool isRenamed(std::size_t depth) const { return renamed_[depth]; }
  std::vector<bool> renamed_ = std::vector<bool>(kDepth + 1);
};

TEST(DeepTree, IsWalkedToTheBottomAndRenamedFromTheTopDown) {
  ChainFileSystem fs;
  testing::RecordingNotifier notifier;
  FolderPass pass(fs, notifier, testing::passOptionsFor({.searchText = u"x", .replacementText = u"y", .subfoldersOn = true}));

  ASSERT_EQ(pass.run(kRoot, PassMode::CheckOnly), PassResult::Passed);
  ASSERT_EQ(pass.run(kRoot, PassMode::Rename), PassResult::Passed);
  EXPECT_TRUE(notifier.shown.empty());
  ASSERT_EQ(fs.renamedDepths.size(), kDepth + 1);
  EXPECT_EQ(fs.renamedDepths.front(), 0u);
  EXPECT_EQ(fs.renamedDepths.back(), kDepth);
}

}  // namespace
}  // namespace orvalis
