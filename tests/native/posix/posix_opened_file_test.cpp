/*
 * Opens real paths through PosixFileSystem::openFile and checks what the OpenedFile reports
 * against bytes and times the test itself put on disk. The first test writes a file, stamps it and
 * then reads it back. The second asks for paths with no regular file at them and expects a null
 * result.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <fstream>

#include "cli/temp_folder.h"
#include "engine/utf8.h"
#include "platform/posix/posix_file_system.h"

namespace orvalis {
namespace {

Text enginePath(const std::string& path) { return *decodeUtf8(path); }

TEST(PosixOpenedFile, ReadsTheFilesBytesAtAnOffsetAndGivesItsTimes) {
  const testing::TempFolder folder;
  const std::string path = folder.path() + "/IMG_0001.JPG";
  // The temporary stream closes at the end of this statement, so the bytes are written before
  // utimensat; a later flush would move the modified time.
  std::ofstream(path, std::ios::binary) << "0123456789abcdef";
  // 2024-01-01 00:00:00.250 UTC.
  const struct timespec times[2] = {{1704067200, 250000000}, {1704067200, 250000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  const std::time_t before = std::time(nullptr);

  PosixFileSystem volume;
  const std::unique_ptr<OpenedFile> file = volume.openFile(enginePath(path));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 16u);
  std::array<std::uint8_t, 6> bytes{};
  EXPECT_EQ(file->read(10, bytes), 6u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abcdef");
  ASSERT_TRUE(file->modified());
  EXPECT_EQ(file->modified()->seconds, 1704067200);
  EXPECT_EQ(file->modified()->millisecond, 250);
  // Where the volume keeps a birth time it is the file's making, just now; elsewhere none.
  if (const std::optional<UtcTime> created = file->created()) {
    EXPECT_GE(created->seconds, before - 60);
    EXPECT_LE(created->seconds, std::time(nullptr) + 1);
  }
}

TEST(PosixOpenedFile, IsNotOpenedForAFolderAFifoOrNothing) {
  const testing::TempFolder folder;
  folder.addFolder("sub");
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here.
  ASSERT_EQ(mkfifo((folder.path() + "/pipe.jpg").c_str(), 0600), 0);
  PosixFileSystem volume;
  EXPECT_FALSE(volume.openFile(enginePath(folder.path() + "/sub")));
  EXPECT_FALSE(volume.openFile(enginePath(folder.path() + "/pipe.jpg")));
  EXPECT_FALSE(volume.openFile(enginePath(folder.path() + "/missing.jpg")));
}

}  // namespace
}  // namespace orvalis
