// How the POSIX adapter reaches folders: one name at a time, through links as the kernel goes,
// and with few descriptors open however deep the path.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/temp_folder.h"
#include "folder_chain.h"
#include "platform/posix/folder_trail.h"
#include "platform/posix/utf8_text.h"

namespace orvalis::testing {
namespace {

ino_t inodeOf(int descriptor) {
  struct stat status;
  return descriptor != -1 && fstat(descriptor, &status) == 0 ? status.st_ino : 0;
}

ino_t inodeOf(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST(FolderTrail, ClimbsBackFromTheBottomOfADeepPathLevelByLevelWithFewDescriptorsOpen) {
  TempFolder folder;
  constexpr std::size_t kLevels = 3000;  // 6,000 characters below the temporary folder
  const FolderChain chain(folder.path(), kLevels, "f");
  ASSERT_TRUE(chain.made());
  std::vector<Text> paths{fromUtf8(folder.path()).value()};
  for (std::size_t level = 1; level <= kLevels; ++level) paths.push_back(paths.back() + u"\\d");

  FolderTrail trail;
  const std::size_t before = openDescriptorCount();
  std::size_t most = 0;
  // Straight to the bottom, then up one level at a time, as a walk climbs back.
  for (std::size_t level = paths.size(); level-- > 0;) {
    ASSERT_EQ(inodeOf(trail.reach(paths[level])), chain.inodes()[level]) << "level " << level;
    most = std::max(most, openDescriptorCount() - before);
  }
  // The temporary folder's own two names make the bottom 3,002 names deep: the folder reached,
  // the three above it, and a ladder of at most 1 + log2(3,002) = 12 (the start counted).
  EXPECT_LE(most, 16u);
}

TEST(FolderTrail, ReachesFoldersByAnySeparatorThroughLinksAndFromTheWorkingFolder) {
  TempFolder folder;
  folder.addFolder("sub/写真");
  folder.addFile("file.txt");
  std::filesystem::create_directory_symlink("sub", folder.path() + "/link");
  const Text root = fromUtf8(folder.path()).value();
  const ino_t sub = inodeOf(folder.path() + "/sub");
  struct Case {
    Text path;
    ino_t expected;  // 0: cannot be reached
  };
  const Case cases[] = {
      {root + u"\\sub", sub},
      {root + u"/sub\\写真", inodeOf(folder.path() + "/sub/写真")},  // the user's "/" separates too
      {root + u"\\sub\\", sub},                                    // a separator at the end
      {root + u"\\\\sub", sub},                                    // two in a row
      {root + u"\\link", sub},                                     // a link leads to its folder
      {root + u"\\link\\..\\sub", sub},                            // and ".." goes up from there
      {root + u"\\missing", 0},
      {root + u"\\file.txt", 0},  // not a folder
      {u"/", inodeOf("/")},
      {u".", inodeOf(".")},  // a relative path starts in the working folder
      {root, inodeOf(folder.path())},
  };
  FolderTrail trail;
  // Twice over, so that every case is also reached from what the others left open.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      EXPECT_EQ(inodeOf(trail.reach(c.path)), c.expected) << bytesOf(c.path) << " round " << round;
    }
  }
}

}  // namespace
}  // namespace orvalis::testing
