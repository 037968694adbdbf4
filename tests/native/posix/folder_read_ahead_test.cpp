// The engine's walk told to the POSIX adapter finds its folders read ahead: what it lists must
// be exactly what a walk that reads each folder itself lists, wherever it leaves the order the
// read-ahead expected, and the descriptors held ahead of it stay few however deep it goes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cli/temp_folder.h"
#include "engine/path_join.h"
#include "engine/tree_walk.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/utf8_text.h"
#include "posix/folder_chain.h"
#include "support/test_text_services.h"

namespace orvalis::testing {
namespace {

namespace fs = std::filesystem;

// One folder as a walk saw it: its path and its entries, each with what names the file.
struct SeenFolder {
  Text path;
  std::vector<std::string> entries;
  friend bool operator==(const SeenFolder&, const SeenFolder&) = default;
  friend std::ostream& operator<<(std::ostream& out, const SeenFolder& folder) {
    out << toUtf8(folder.path).value_or("?") << ":";
    for (const std::string& entry : folder.entries) out << " " << entry;
    return out;
  }
};

// Walks as the engine walks (tree_walk.h), entering each folder entry except those enters()
// turns down; each folder is listed as it is entered.
class Walk {
 public:
  Walk(PosixFileSystem& fileSystem, std::function<bool(const Text&)> enters)
      : fileSystem_(fileSystem), enters_(std::move(enters)) {}

  std::vector<SeenFolder> from(const Text& root, bool readAhead) {
    seen_.clear();
    TreeWalk walk(fileSystem_, &testTextServices());
    walk.start(root, readAhead);
    for (TreeWalk::Step step; (step = walk.next()) != TreeWalk::Step::End;) {
      mostOpen_ = std::max(mostOpen_, openDescriptorCount());
      if (step == TreeWalk::Step::CannotList) {
        seen_.push_back({walk.path(), {"<cannot list>"}});
        continue;
      }
      if (step == TreeWalk::Step::WalkedBefore) {
        seen_.push_back({walk.path(), {"<walked before>"}});
        continue;
      }
      SeenFolder& seen = seen_.emplace_back(SeenFolder{walk.path(), {}});
      ListingEntry entry;
      while (walk.listing().next(entry)) {
        if (entry.name == u"." || entry.name == u"..") continue;
        seen.entries.push_back(bytesOf(entry.name) + " " + std::to_string(entry.attributes) + " " +
                               std::to_string(entry.identity.second) + " " + std::to_string(entry.identity.birth));
        const Text path = joinPath(walk.path(), entry.name);
        if ((entry.attributes & kAttributeDirectory) && entry.representable && enters_(path)) walk.enterLater(entry.name);
      }
      std::sort(seen.entries.begin(), seen.entries.end());
    }
    return seen_;
  }

  std::size_t mostDescriptorsOpen() const { return mostOpen_; }

 private:
  PosixFileSystem& fileSystem_;
  std::function<bool(const Text&)> enters_;
  std::vector<SeenFolder> seen_;
  std::size_t mostOpen_ = 0;
};

void touch(const fs::path& file) { std::ofstream(file) << "x"; }

TEST(FolderReadAhead, AWalkListsWhatItWouldListWithoutItWhereverItLeavesTheExpectedOrder) {
  TempFolder folder;
  const fs::path root = folder.path();
  // More folders side by side than are read ahead at once, folders within folders, a link back
  // to a folder walked before, names no engine path holds, and empty folders.
  for (int i = 0; i < 40; ++i) {
    const fs::path sub = root / ("wide" + std::to_string(i));
    fs::create_directories(sub / "inner");
    for (int file = 0; file < 3; ++file) touch(sub / ("IMG_" + std::to_string(file) + ".jpg"));
    touch(sub / "inner" / "IMG_inner.jpg");
  }
  fs::create_directories(root / "deep" / "a" / "b" / "c");
  touch(root / "deep" / "a" / "b" / "c" / "IMG_c.jpg");
  fs::create_directories(root / "skipped" / "below" / "further");
  fs::create_directory_symlink(root / "deep", root / "deep" / "a" / "back");
  fs::create_directories(root / "back\\slash" / "hidden");
  fs::create_directories(root / "not-utf8-\xff" / "hidden");
  fs::create_directories(root / "empty");

  // Passed over as the engine passes over them: folders and subtrees left out, among others
  // that are entered, and the subfolders of a folder it listed but does not walk (a link to a
  // folder walked before).
  const auto enters = [](const Text& path) {
    const std::string bytes = bytesOf(path);
    for (const char* left : {"skipped\\below", "wide7\\inner", "back\\a"}) {
      if (bytes.find(left) != std::string::npos) return false;
    }
    return !bytes.ends_with("\\wide3");
  };
  const Text start = fromUtf8(root.string()).value();
  PosixFileSystem readingAhead;
  PosixFileSystem readingWhenAsked;
  const std::vector<SeenFolder> ahead = Walk(readingAhead, enters).from(start, true);
  const std::vector<SeenFolder> asked = Walk(readingWhenAsked, enters).from(start, false);
  EXPECT_EQ(ahead, asked);
  EXPECT_EQ(ahead.size(), 1 + 40 * 2 - 3 + 5 + 1 + 1);

  // Listed again by the same adapter, as the second pass of a run without a journal lists it.
  EXPECT_EQ(Walk(readingAhead, enters).from(start, true), asked);
}

TEST(FolderReadAhead, KeepsFewDescriptorsOpenHoweverDeepTheWalkGoes) {
  TempFolder folder;
  // Each level holds the next and a folder beside it, so every level on the way down still has
  // a folder to come back to.
  constexpr int kLevels = 150;
  fs::path level = folder.path();
  for (int depth = 0; depth < kLevels; ++depth) {
    // Both named anew at each level, so that listings give the one beside now before, now
    // after the next level, in whatever order the file system lists.
    const fs::path beside = level / ("s" + std::to_string(depth));
    const fs::path next = level / ("d" + std::to_string(depth));
    fs::create_directory(depth % 2 ? beside : next);
    fs::create_directory(depth % 2 ? next : beside);
    touch(beside / "IMG_beside.jpg");
    level = next;
  }
  PosixFileSystem fileSystem;
  Walk walk(fileSystem, [](const Text&) { return true; });
  const std::size_t before = openDescriptorCount();
  const std::vector<SeenFolder> seen = walk.from(fromUtf8(folder.path()).value(), true);
  EXPECT_EQ(seen.size(), 1 + 2 * kLevels);
  // The trail's few, a copy of the parent for the few levels nearest the walk, and the window
  // of folders read ahead: far fewer than the levels.
  EXPECT_LT(walk.mostDescriptorsOpen() - before, 60u);
  EXPECT_LE(openDescriptorCount() - before, 20u) << "what was read ahead is let go at the walk's end";
}

}  // namespace
}  // namespace orvalis::testing
