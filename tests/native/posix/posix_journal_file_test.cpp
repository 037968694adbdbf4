// The journal's file on POSIX, on a real temporary folder: its folder is made when it is taken,
// a replace takes its place in one step, and one writer at a time holds it, through a lock file
// that no replace touches, whichever process the other writer is.
#include "platform/posix/posix_journal_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "cli/temp_folder.h"

namespace orvalis::testing {
namespace {

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

PieceSource pieces(std::vector<std::string> parts) {
  return [parts = std::move(parts), next = std::size_t{0}](std::string& piece) mutable {
    piece = next < parts.size() ? parts[next++] : std::string();
    return true;
  };
}

TEST(PosixJournalFile, AppendsTruncatesAndReplacesInOneStepMakingItsFolder) {
  TempFolder folder;
  const std::string path = folder.path() + "/state/orvalis/orvalis.journal";
  PosixJournalFile file(path);
  EXPECT_EQ(file.length(), std::optional<std::uint64_t>(0));  // missing is empty
  ASSERT_EQ(file.lock(), LockResult::Taken);
  ASSERT_TRUE(file.append("one\ntwo\n"));
  ASSERT_TRUE(file.sync());
  EXPECT_EQ(contentOf(path), "one\ntwo\n");
  char buffer[16];
  EXPECT_EQ(file.read(4, buffer, sizeof buffer), std::optional<std::size_t>(4));
  EXPECT_EQ(std::string(buffer, 4), "two\n");
  ASSERT_TRUE(file.truncate(4));
  ASSERT_TRUE(file.append("three\n"));
  EXPECT_EQ(contentOf(path), "one\nthree\n");
  ASSERT_TRUE(file.replace(pieces({"head\n", "three\n"})));
  EXPECT_EQ(contentOf(path), "head\nthree\n");
  ASSERT_TRUE(file.append("four\n"));  // goes on in the new file
  EXPECT_EQ(contentOf(path), "head\nthree\nfour\n");
  EXPECT_EQ(file.length(), std::optional<std::uint64_t>(16));
}

TEST(PosixJournalFile, OneWriterAtATimeHoldsItAcrossAReplace) {
  TempFolder folder;
  const std::string path = folder.path() + "/orvalis.journal";
  {
    PosixJournalFile first(path);
    PosixJournalFile second(path);
    ASSERT_EQ(first.lock(), LockResult::Taken);
    EXPECT_EQ(second.lock(), LockResult::Busy);
    EXPECT_FALSE(second.append("x\n"));
    ASSERT_TRUE(first.replace(pieces({"new\n"})));
    // The journal at the path is a new file; the lock is still the first writer's.
    PosixJournalFile third(path);
    EXPECT_EQ(third.lock(), LockResult::Busy);
    EXPECT_EQ(second.length(), std::optional<std::uint64_t>(4));  // readers may still look
  }
  PosixJournalFile later(path);
  EXPECT_EQ(later.lock(), LockResult::Taken);
}

TEST(PosixJournalFile, ALockHeldByAnotherProcessIsBusyUntilThatProcessEnds) {
  TempFolder folder;
  const std::string path = folder.path() + "/orvalis.journal";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PosixJournalFile holder(path);
    const char taken = holder.lock() == LockResult::Taken ? 'y' : 'n';
    (void)!write(ready[1], &taken, 1);
    alarm(30);  // never outlives a test that went wrong
    pause();
    _exit(0);
  }
  close(ready[1]);
  char taken = 0;
  ASSERT_EQ(read(ready[0], &taken, 1), 1);
  close(ready[0]);
  EXPECT_EQ(taken, 'y');
  PosixJournalFile file(path);
  EXPECT_EQ(file.lock(), LockResult::Busy);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(file.lock(), LockResult::Taken);
}

TEST(PosixJournalFile, AJournalThatCannotBeWrittenCannotBeTaken) {
  TempFolder folder;
  folder.addFile("blocker");
  PosixJournalFile underAFile(folder.path() + "/blocker/orvalis.journal");
  EXPECT_EQ(underAFile.lock(), LockResult::Failed);
  EXPECT_FALSE(underAFile.append("x\n"));
  folder.addFolder("journal-folder");
  PosixJournalFile aFolder(folder.path() + "/journal-folder");
  EXPECT_EQ(aFolder.lock(), LockResult::Failed);
}

}  // namespace
}  // namespace orvalis::testing
