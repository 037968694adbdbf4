// Undo on a real folder recognises the file a run renamed by what names the file itself: an
// edited file still goes back, and a file made anew at the new name, even under the freed inode,
// is left alone.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cli/temp_folder.h"
#include "engine/journal/run_journal.h"
#include "engine/journal/undo.h"
#include "engine/rename_run.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/utf8_text.h"
#include "support/memory_journal_file.h"
#include "support/recording_notifier.h"

namespace orvalis::testing {
namespace {

// Gives 0 when stat fails, so a 0 says nothing about which file is at the path.
std::uint64_t inodeOf(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? static_cast<std::uint64_t>(status.st_ino) : 0;
}

// The stream is a temporary: the text is flushed and the file closed when the statement ends, so
// whatever runs next sees it whole. By default an existing file is emptied in place and keeps its
// inode; std::ios::app adds to its end instead.
void write(const std::string& path, const std::string& text, std::ios::openmode mode = std::ios::trunc) {
  std::ofstream(path, std::ios::binary | std::ios::out | mode) << text;
}

class FileIdentityOnDisk : public ::testing::Test {
 protected:
  // Each test starts after one journalled run that turned IMG_1.jpg into x_1.jpg. The RunJournal
  // ends with the constructor, while the journal it wrote to stays for the undo. EXPECT_EQ, since
  // a fatal assertion returns and cannot stand in a constructor.
  FileIdentityOnDisk() {
    write(folder.path() + "/IMG_1.jpg", "photo");
    RunJournal runJournal(journal);
    const RenameRequest request{*fromUtf8(folder.path()), u"", u"IMG_", u"x_", false, false};
    EXPECT_EQ(runRename(fileSystem, notifier, request, {}, &runJournal), RunOutcome::Completed);
    // Drops the run's own messages, so the tests compare only what the undo shows.
    notifier.shown.clear();
  }

  // Declared first and so destroyed last, after the adapter that worked in it.
  TempFolder folder;
  PosixFileSystem fileSystem;
  MemoryJournalFile journal;
  RecordingNotifier notifier;
};

TEST_F(FileIdentityOnDisk, AFileEditedSinceTheRunGoesBack) {
  write(folder.path() + "/x_1.jpg", " edited", std::ios::app);
  EXPECT_EQ(undoNewestRun(fileSystem, notifier, journal), UndoOutcome::Undone);
  EXPECT_EQ(folder.tree(), std::vector<std::string>{"IMG_1.jpg"});
  EXPECT_EQ(notifier.shown, std::vector<Text>{u"completion: 1 件のファイル名を元に戻しました。"});
}

TEST_F(FileIdentityOnDisk, AFileMadeAnewUnderTheFreedInodeIsLeftAlone) {
  const std::string renamed = folder.path() + "/x_1.jpg";
  const std::uint64_t inode = inodeOf(renamed);
  // The file system picks the inode; ext4 gives a freed one back soon, if not at once.
  bool reused = false;
  for (int attempt = 0; attempt < 50 && !reused; ++attempt) {
    // Without the unlink, the write would empty the same file and keep its inode and birth time:
    // an edited file, not a new one.
    ASSERT_EQ(unlink(renamed.c_str()), 0);
    write(renamed, "another photo");
    reused = inodeOf(renamed) == inode;
  }
  if (!reused) GTEST_SKIP() << "this file system never gave the freed inode again";
  struct statx status;
  // statx can succeed without a birth time, so the mask must be checked too. With the inode equal
  // by now, the birth time is what can still tell the two files apart.
  if (statx(AT_FDCWD, renamed.c_str(), 0, STATX_BTIME, &status) != 0 || !(status.stx_mask & STATX_BTIME)) {
    GTEST_SKIP() << "this file system keeps no birth time: device and inode are all it gives";
  }

  EXPECT_EQ(undoNewestRun(fileSystem, notifier, journal), UndoOutcome::UndoneWithLeft);
  EXPECT_EQ(folder.tree(), std::vector<std::string>{"x_1.jpg"});
  EXPECT_EQ(notifier.shown,
            (std::vector<Text>{u"completion: 0 件のファイル名を元に戻しました。\n1 件は変更されていたため、そのままにしました。",
                               u"warning: 見つからないか別のファイルに変わっていたため、元に戻さなかったファイルがあります。\n" +
                                   *fromUtf8(folder.path()) + u"\\x_1.jpg"}));
}

// A folder of this size has its birth times read from several threads, a chunk each.
TEST(ListedIdentity, EveryFileOfALargeFolderIsListedWithItsOwnInodeAndBirthTime) {
  TempFolder folder;
  constexpr int kFiles = 9000;
  for (int i = 0; i < kFiles; ++i) {
    // Closed at once, so the 9000 files never add up to 9000 open descriptors.
    const int file = open((folder.path() + "/f" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(file, 0);
    close(file);
  }
  // One file answers for all, since they lie in the same folder.
  struct statx first;
  if (statx(AT_FDCWD, (folder.path() + "/f0").c_str(), 0, STATX_BTIME, &first) != 0 || !(first.stx_mask & STATX_BTIME)) {
    GTEST_SKIP() << "this file system keeps no birth time: device and inode are all it gives";
  }

  PosixFileSystem fileSystem;
  const std::unique_ptr<FolderListing> listing = fileSystem.openListing(*fromUtf8(folder.path()));
  ASSERT_TRUE(listing);
  int files = 0;
  ListingEntry entry;
  while (listing->next(entry)) {
    if (entry.name == u"." || entry.name == u"..") continue;
    ++files;
    struct statx status;
    ASSERT_EQ(statx(AT_FDCWD, (folder.path() + "/" + *toUtf8(entry.name)).c_str(), 0, STATX_INO | STATX_BTIME, &status), 0);
    ASSERT_TRUE(entry.identity.lasting) << *toUtf8(entry.name);
    EXPECT_EQ(entry.identity.index, status.stx_ino) << *toUtf8(entry.name);
    // Nanoseconds in one number: 2 s and 5 ns give 2000000005. The cast comes before the
    // multiplication, which is thus done in 64 bits.
    EXPECT_EQ(entry.identity.birth,
              static_cast<std::uint64_t>(status.stx_btime.tv_sec) * 1000000000u + status.stx_btime.tv_nsec)
        << *toUtf8(entry.name);
  }
  // The checks in the loop cannot notice a file that was never listed; the count can.
  EXPECT_EQ(files, kFiles);
}

}  // namespace
}  // namespace orvalis::testing
