// The journal's file on POSIX, on a real temporary folder: its folder is made on the first write,
// a rewrite replaces it in one step, and one writer at a time holds it.
#include "platform/posix/posix_journal_file.h"

#include <gtest/gtest.h>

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

TEST(PosixJournalFile, AppendsTruncatesAndRewritesInOneStepMakingItsFolder) {
  TempFolder folder;
  const std::string path = folder.path() + "/state/orvalis/orvalis.journal";
  PosixJournalFile file(path);
  EXPECT_EQ(file.length(), std::optional<std::uint64_t>(0));  // missing is empty
  ASSERT_TRUE(file.append("one\ntwo\n"));
  ASSERT_TRUE(file.sync());
  EXPECT_EQ(contentOf(path), "one\ntwo\n");
  char buffer[16];
  EXPECT_EQ(file.read(4, buffer, sizeof buffer), std::optional<std::size_t>(4));
  EXPECT_EQ(std::string(buffer, 4), "two\n");
  ASSERT_TRUE(file.truncate(4));
  ASSERT_TRUE(file.append("three\n"));
  EXPECT_EQ(contentOf(path), "one\nthree\n");
  ASSERT_TRUE(file.rewrite("head\n", 4));
  EXPECT_EQ(contentOf(path), "head\nthree\n");
  ASSERT_TRUE(file.append("four\n"));  // goes on in the new file
  EXPECT_EQ(contentOf(path), "head\nthree\nfour\n");
  EXPECT_EQ(file.length(), std::optional<std::uint64_t>(16));
}

TEST(PosixJournalFile, OneWriterAtATimeHoldsIt) {
  TempFolder folder;
  const std::string path = folder.path() + "/orvalis.journal";
  {
    PosixJournalFile first(path);
    PosixJournalFile second(path);
    ASSERT_TRUE(first.lock());
    EXPECT_FALSE(second.lock());
    EXPECT_FALSE(second.append("x\n"));
    std::optional<std::uint64_t> length = second.length();
    EXPECT_EQ(length, std::optional<std::uint64_t>(0));  // readers may still look
  }
  PosixJournalFile later(path);
  EXPECT_TRUE(later.lock());
}

TEST(PosixJournalFile, AFolderInTheWayMakesItUnwritable) {
  TempFolder folder;
  folder.addFile("blocker");
  PosixJournalFile file(folder.path() + "/blocker/orvalis.journal");
  EXPECT_FALSE(file.lock());
  EXPECT_FALSE(file.append("x\n"));
}

}  // namespace
}  // namespace orvalis::testing
