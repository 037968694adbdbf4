// The journal's file on Win32, on a real folder: appends, cuts back and replaces in one step, and
// one writer at a time holds it through a lock file that no replace touches.
#include "platform/win32/win32_journal_file.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace orvalis {
namespace {

using testing::TempFolder;

// What a reader sees, beside the writer that holds the file open.
std::string contentOf(const std::wstring& path) {
  Win32JournalFile reader(path);
  std::string content(256, '\0');
  const std::optional<std::size_t> got = reader.read(0, content.data(), content.size());
  content.resize(got.value_or(0));
  return content;
}

PieceSource pieces(std::vector<std::string> parts) {
  return [parts = std::move(parts), next = std::size_t{0}](std::string& piece) mutable {
    piece = next < parts.size() ? parts[next++] : std::string();
    return true;
  };
}

TEST(Win32JournalFile, AppendsTruncatesAndReplacesInOneStepOnlyForTheWriterThatHoldsIt) {
  TempFolder temp;
  const std::wstring path = temp.at(L"state\\orvalis.journal");
  Win32JournalFile file(path);
  EXPECT_EQ(file.length(), std::optional<std::uint64_t>(0));
  EXPECT_FALSE(file.append("x\n")) << "not taken yet";
  ASSERT_EQ(file.lock(), LockResult::Taken);
  ASSERT_TRUE(file.append("one\ntwo\n"));
  ASSERT_TRUE(file.sync());
  ASSERT_TRUE(file.truncate(4));
  ASSERT_TRUE(file.append("three\n"));
  EXPECT_EQ(contentOf(path), "one\nthree\n");
  ASSERT_TRUE(file.replace(pieces({"head\n", "three\n"})));
  ASSERT_TRUE(file.append("four\n"));
  EXPECT_EQ(contentOf(path), "head\nthree\nfour\n");
}

TEST(Win32JournalFile, OneWriterAtATimeHoldsItAcrossAReplace) {
  TempFolder temp;
  const std::wstring path = temp.at(L"orvalis.journal");
  {
    Win32JournalFile first(path);
    Win32JournalFile second(path);
    ASSERT_EQ(first.lock(), LockResult::Taken);
    EXPECT_EQ(second.lock(), LockResult::Busy);
    ASSERT_TRUE(first.replace(pieces({"new\n"})));
    Win32JournalFile third(path);
    EXPECT_EQ(third.lock(), LockResult::Busy);
    EXPECT_EQ(second.length(), std::optional<std::uint64_t>(4));  // readers may still look
  }
  Win32JournalFile later(path);
  EXPECT_EQ(later.lock(), LockResult::Taken);
}

TEST(Win32JournalFile, AJournalThatIsAFolderCannotBeTaken) {
  TempFolder temp;
  ASSERT_TRUE(testing::makeFolder(temp.at(L"orvalis.journal")));
  Win32JournalFile file(temp.at(L"orvalis.journal"));
  EXPECT_EQ(file.lock(), LockResult::Failed);
}

}  // namespace
}  // namespace orvalis
