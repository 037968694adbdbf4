// A whole run through the POSIX adapter on a tree 5,000 levels deep: its deeper paths are far
// longer than PATH_MAX, which the kernel refuses as a whole, and the walk keeps a listing open
// at every level, which must hold no descriptor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/temp_folder.h"
#include "engine/rename_run.h"
#include "folder_chain.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/utf8_text.h"
#include "support/recording_notifier.h"

namespace orvalis::testing {
namespace {

// The adapter, noting the most descriptors open after any listing or rename.
class DescriptorWatch final : public FileSystem {
 public:
  explicit DescriptorWatch(FileSystem& adapter) : adapter_(adapter), before_(openDescriptorCount()) {}

  std::size_t most() const { return most_ - before_; }

  std::unique_ptr<FolderListing> openListing(const Text& folder) override {
    std::unique_ptr<FolderListing> listing = adapter_.openListing(folder);
    note();
    return listing;
  }
  bool exists(const Text& path) override { return adapter_.exists(path); }
  bool isDirectory(const Text& path) override { return adapter_.isDirectory(path); }
  MoveResult move(const Text& source, const Text& target) override {
    const MoveResult result = adapter_.move(source, target);
    note();
    return result;
  }
  const VolumeNames& names() const override { return adapter_.names(); }

 private:
  void note() { most_ = std::max(most_, openDescriptorCount()); }

  FileSystem& adapter_;
  std::size_t before_;
  std::size_t most_ = 0;
};

TEST(PosixLongPaths, EveryFileOfATreeFiveThousandLevelsDeepIsRenamedWithFewDescriptorsOpen) {
  TempFolder folder;
  constexpr std::size_t kLevels = 5000;  // the deepest path is over 10,000 bytes long
  const FolderChain chain(folder.path(), kLevels, "IMG_");
  ASSERT_TRUE(chain.made());

  PosixFileSystem adapter;
  DescriptorWatch fileSystem(adapter);
  RecordingNotifier notifier;
  const RenameRequest request{fromUtf8(folder.path()).value(), u"", u"IMG_", u"PIC_", true, false};
  EXPECT_EQ(runRename(fileSystem, notifier, request), RunOutcome::Completed);
  EXPECT_EQ(notifier.shown, (std::vector<Text>{u"completion: リネームが完了しました。\n5,001 件のファイル名を変更しました。"}));

  std::vector<std::vector<std::string>> expected;
  for (std::size_t level = 0; level <= kLevels; ++level) {
    expected.push_back({"PIC_" + std::to_string(level) + ".jpg"});
  }
  EXPECT_EQ(chain.filesByLevel(), expected);
  // The folder worked in, the three above it and a ladder of at most 1 + log2(5,002) = 13
  // ancestors (the start counted), whatever the depth; the listings hold none.
  EXPECT_LE(fileSystem.most(), 17u);
}

}  // namespace
}  // namespace orvalis::testing
