// The Win32 adapter on real folders: what a listing yields, what the path tests answer, and
// that a rename happens, refuses to replace and fails when the file is held open.
#include "platform/win32/win32_file_system.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "platform/win32/wide_text.h"
#include "support/temp_folder.h"

namespace orvalis {
namespace {

using testing::TempFolder;
using testing::readFile;
using testing::writeFile;

// GoogleTest builds a new fixture object for each test, so each one works with its own folder and
// adapter. Several tests compare the complete contents of that folder, which holds only while it
// starts out empty.
class Win32FileSystemTest : public ::testing::Test {
 protected:
  // Gives a path as the engine's text, the form the adapter's methods take. The Win32 calls and
  // the file helpers take the wide string from temp.at directly.
  Text at(std::wstring_view relative) const { return fromWide(temp.at(relative)); }

  TempFolder temp;
  Win32FileSystem fs;
};

TEST_F(Win32FileSystemTest, ListingYieldsEveryEntryWithItsAttributeBits) {
  ASSERT_TRUE(writeFile(temp.at(L"plain.txt"), "p"));
  ASSERT_TRUE(writeFile(temp.at(L"hidden.txt"), "h", FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(writeFile(temp.at(L"system.txt"), "s"));
  // This call replaces the whole attribute set instead of adding one bit, so the archive bit a new
  // file usually carries is gone here.
  ASSERT_TRUE(SetFileAttributesW(temp.at(L"system.txt").c_str(), FILE_ATTRIBUTE_SYSTEM));
  ASSERT_TRUE(testing::makeFolder(temp.at(L"sub")));

  std::unique_ptr<FolderListing> listing = fs.openListing(fromWide(temp.path()));
  ASSERT_NE(listing, nullptr);
  // Keyed by name, because Windows promises no listing order that holds on every file system.
  std::map<Text, std::uint32_t> entries;
  ListingEntry entry;
  while (listing->next(entry)) entries[entry.name] = entry.attributes;
  EXPECT_FALSE(listing->next(entry)) << "a listing stays ended";

  // Bits outside these three, such as the archive bit, depend on the file system and how the file
  // was made. Masking them off is what lets plain.txt compare equal to 0.
  const std::uint32_t kNameBits = kAttributeHidden | kAttributeSystem | kAttributeDirectory;
  std::map<Text, std::uint32_t> bits;
  for (const auto& [name, attributes] : entries) bits[name] = attributes & kNameBits;
  // "." and ".." come as the platform gives them; the engine passes over them itself.
  EXPECT_EQ(bits, (std::map<Text, std::uint32_t>{{u".", kAttributeDirectory},
                                                 {u"..", kAttributeDirectory},
                                                 {u"hidden.txt", kAttributeHidden},
                                                 {u"plain.txt", 0},
                                                 {u"sub", kAttributeDirectory},
                                                 {u"system.txt", kAttributeSystem}}));
}

TEST_F(Win32FileSystemTest, AFolderThatIsNotThereCannotBeListed) {
  EXPECT_EQ(fs.openListing(at(L"missing")), nullptr);
  // With the parent missing too, Windows reports a path error where the case above gives a file
  // error. Both have to end in a null listing.
  EXPECT_EQ(fs.openListing(at(L"missing\\deeper")), nullptr);
}

TEST_F(Win32FileSystemTest, PathTestsTellFilesFoldersAndNothing) {
  ASSERT_TRUE(writeFile(temp.at(L"a.txt"), "a"));
  ASSERT_TRUE(testing::makeFolder(temp.at(L"sub")));
  // One path with both expected answers. The table covers the case where exists is true and
  // isDirectory false, and expects both false when nothing is there, including for a path that
  // runs through a file and for an empty one.
  struct Case {
    Text path;
    bool exists;
    bool isDirectory;
  };
  const Case cases[] = {
      {at(L"a.txt"), true, false},
      {at(L"A.TXT"), true, false},  // names match as the file system matches them
      {at(L"sub"), true, true},
      {fromWide(temp.path()), true, true},
      {at(L"missing.txt"), false, false},
      {at(L"a.txt\\below"), false, false},
      {u"", false, false},
  };
  for (const Case& c : cases) {
    // The path goes into the message because the loop shares these two checks, and a failure would
    // not otherwise tell which case it came from.
    EXPECT_EQ(fs.exists(c.path), c.exists) << ::testing::PrintToString(toWide(c.path));
    EXPECT_EQ(fs.isDirectory(c.path), c.isDirectory) << ::testing::PrintToString(toWide(c.path));
  }
}

TEST_F(Win32FileSystemTest, MoveRenamesTheFile) {
  ASSERT_TRUE(writeFile(temp.at(L"a.txt"), "content of a"));
  EXPECT_EQ(fs.move(at(L"a.txt"), at(L"b.txt")), MoveResult::Moved);
  // Comparing the full list of names shows that a.txt is gone as well as that b.txt is there,
  // which a copy would not satisfy.
  EXPECT_EQ(testing::namesIn(temp.path()), std::vector<std::wstring>{L"b.txt"});
  EXPECT_EQ(readFile(temp.at(L"b.txt")), "content of a");
}

TEST_F(Win32FileSystemTest, AStoredNameReadsBackAsTheFolderListsItWhicheverSpellingAsksAndNothingForNoFile) {
  ASSERT_TRUE(writeFile(temp.at(L"MiXed.Txt"), "m"));
  // The asked spelling differs from the stored one in case, so handing back the last part of the
  // given path would fail here. The next check alone could not tell the two apart.
  EXPECT_EQ(fs.storedName(at(L"mixed.TXT")), std::optional<Text>(u"MiXed.Txt"));
  EXPECT_EQ(fs.storedName(at(L"MiXed.Txt")), std::optional<Text>(u"MiXed.Txt"));
  EXPECT_EQ(fs.storedName(at(L"missing.txt")), std::nullopt);
}

TEST_F(Win32FileSystemTest, MoveNeverReplacesAnExistingEntryAndSaysTheNameIsTaken) {
  ASSERT_TRUE(writeFile(temp.at(L"a.txt"), "content of a"));
  ASSERT_TRUE(writeFile(temp.at(L"b.txt"), "content of b"));
  ASSERT_TRUE(testing::makeFolder(temp.at(L"folder")));
  EXPECT_EQ(fs.move(at(L"a.txt"), at(L"b.txt")), MoveResult::TargetExists);
  // Differs from b.txt only in case, yet the name counts as taken, since names match without
  // regard to case.
  EXPECT_EQ(fs.move(at(L"a.txt"), at(L"B.TXT")), MoveResult::TargetExists);
  // A folder blocks the name as a file does. The source is still a.txt in all three attempts, so
  // each refusal has to leave it in place for the next.
  EXPECT_EQ(fs.move(at(L"a.txt"), at(L"folder")), MoveResult::TargetExists);
  EXPECT_EQ(readFile(temp.at(L"a.txt")), "content of a");
  EXPECT_EQ(readFile(temp.at(L"b.txt")), "content of b");
}

TEST_F(Win32FileSystemTest, MoveFailsWhileTheFileIsHeldOpenWithoutDeleteSharing) {
  ASSERT_TRUE(writeFile(temp.at(L"held.txt"), "held"));
  // Renaming needs delete access to the file. This handle shares reading and writing but not
  // deleting, so it blocks the rename for as long as it stays open.
  const HANDLE held = CreateFileW(temp.at(L"held.txt").c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(fs.move(at(L"held.txt"), at(L"moved.txt")), MoveResult::Failed);
  // The move has to leave the thread's last error as the failed rename set it, so any cleanup
  // inside it must not overwrite the code. Read it before making another Win32 call, CloseHandle
  // included.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(held);
  EXPECT_EQ(testing::namesIn(temp.path()), std::vector<std::wstring>{L"held.txt"});
}

TEST_F(Win32FileSystemTest, FolderIdentityIsTheSameForEverySpellingOfOneFolder) {
  ASSERT_TRUE(testing::makeFolder(temp.at(L"one")));
  ASSERT_TRUE(testing::makeFolder(temp.at(L"two")));
  // Opens a listing just long enough to take the identity, which is returned by value and outlives
  // it. The folder must exist, as the listing is used at once.
  const auto identityOf = [this](const wchar_t* folder) { return fs.openListing(at(folder))->folderIdentity(); };
  const std::optional<FolderIdentity> one = identityOf(L"one");
  // Two empty optionals compare equal, so without this check the spellings below could match while
  // no identity had been read at all.
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(identityOf(L"ONE"), one);
  EXPECT_EQ(identityOf(L"two\\..\\one"), one);
  EXPECT_NE(identityOf(L"two"), one);
}

}  // namespace
}  // namespace orvalis
