// The POSIX adapter on a real temporary folder: names cross between UTF-8 on disk and UTF-16 in
// the engine unchanged, names it cannot represent reach the engine marked as such, and a
// rename never replaces.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/temp_folder.h"
#include "engine/rename_run.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/utf8_text.h"
#include "support/fake_file_system.h"
#include "support/recording_notifier.h"
#include "support/test_text_services.h"

namespace orvalis::testing {
namespace {

Text engineText(const std::string& utf8) { return fromUtf8(utf8).value_or(u"<not UTF-8>"); }

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    result.push_back(text.substr(start, end - start));
  }
  result.push_back(text.substr(start));
  return result;
}

struct Listed {
  std::string name;  // the bytes again, for readable failures
  std::uint32_t attributes;
  bool representable = true;
  friend bool operator==(const Listed&, const Listed&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Listed& listed) {
    return out << listed.name << " " << listed.attributes << (listed.representable ? "" : " unrepresentable");
  }
};

std::vector<Listed> listAll(PosixFileSystem& fileSystem, const Text& folder) {
  std::vector<Listed> listed;
  std::unique_ptr<FolderListing> listing = fileSystem.openListing(folder);
  if (!listing) return listed;
  ListingEntry entry;
  while (listing->next(entry)) {
    if (entry.name == u"." || entry.name == u"..") continue;
    listed.push_back({bytesOf(entry.name), entry.attributes, entry.representable});
  }
  std::sort(listed.begin(), listed.end(),
            [](const Listed& a, const Listed& b) { return a.name < b.name; });
  return listed;
}

TEST(Utf8Text, ConvertsWellFormedTextBothWaysAndRefusesEverythingElse) {
  EXPECT_EQ(fromUtf8("写真 😀.jpg"), Text(u"写真 😀.jpg"));
  EXPECT_EQ(toUtf8(u"写真 😀.jpg"), std::string("写真 😀.jpg"));
  EXPECT_EQ(fromUtf8(""), Text());
  for (const char* illFormed : {"\xff", "a\xe3\x81", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"}) {
    EXPECT_EQ(fromUtf8(illFormed), std::nullopt) << "bytes: " << illFormed;
  }
  EXPECT_EQ(toUtf8(Text(u"a") + char16_t(0xD83D) + u"b"), std::nullopt);  // lone high surrogate
  EXPECT_EQ(toUtf8(Text(1, char16_t(0xDE00))), std::nullopt);             // lone low surrogate
  EXPECT_EQ(toPosixPath(u"/tmp/x\\写真.jpg"), std::string("/tmp/x/写真.jpg"));
}

TEST(Utf8Text, ADisplayFormReadsAsTheNameDoesEscapesOnlyWhatIsNotUtf8AndGivesBackTheBytes) {
  const auto escaped = [](unsigned char byte) { return Text(1, static_cast<char16_t>(0xDC00 + byte)); };
  struct Case {
    std::string bytes;
    Text display;
  };
  const Case cases[] = {
      {"IMG_\xff.jpg", u"IMG_" + escaped(0xFF) + u".jpg"},
      {"写真_\xff.jpg", u"写真_" + escaped(0xFF) + u".jpg"},  // the readable part reads as text
      {"back\\slash", u"back" + escaped('\\') + u"slash"},     // "\" would split an engine path
      {"\xe5\x86" "x", escaped(0xE5) + escaped(0x86) + u"x"},  // a sequence cut short
      {"\xed\xa0\x80", escaped(0xED) + escaped(0xA0) + escaped(0x80)},  // an encoded surrogate
      {"\xc0\xaf", escaped(0xC0) + escaped(0xAF)},                      // an overlong "/"
      {"😀\xff", u"😀" + escaped(0xFF)},
      // The low half of U+2000B's pair is U+DC0B, inside the range of the escapes: the pair
      // is still the character, not an escaped byte.
      {"\xf0\xa0\x80\x8b\xff", u"\U0002000b" + escaped(0xFF)},
      {"写真.jpg", u"写真.jpg"},  // nothing to escape: the name's own text
      {"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(displayFormOf(c.bytes), c.display) << c.bytes;
    EXPECT_EQ(bytesOf(c.display), c.bytes) << c.bytes;
  }
  // A lone surrogate no display form holds has no bytes to give back: it is written as U+FFFD.
  EXPECT_EQ(bytesOf(u"a" + Text(1, char16_t(0xD83D)) + u"b"), "a\xef\xbf\xbd" "b");
  EXPECT_EQ(bytesOf(Text(1, char16_t(0xDC41))), "\xef\xbf\xbd");  // "A" is never escaped
}

TEST(PosixFileSystem, ListsNamesAsTheEngineSeesThemAndMarksThoseItCannotRepresent) {
  TempFolder folder;
  folder.addFile("写真.jpg");
  folder.addFile("😀.txt");
  folder.addFile(".hidden");
  folder.addFolder("フォルダ");
  folder.addFile("bad\xff.jpg");
  folder.addFile("back\\slash.jpg");
  folder.addFolder("bad\xfe");
  std::filesystem::create_directory_symlink("フォルダ", folder.path() + "/link");

  PosixFileSystem fileSystem;
  const Text root = engineText(folder.path());
  EXPECT_EQ(listAll(fileSystem, root), (std::vector<Listed>{
                                           {".hidden", kAttributeHidden},
                                           {"back\\slash.jpg", 0, false},
                                           {"bad\xfe", kAttributeDirectory, false},
                                           {"bad\xff.jpg", 0, false},
                                           {"link", kAttributeDirectory | kAttributeReparsePoint},
                                           {"フォルダ", kAttributeDirectory},
                                           {"写真.jpg", 0},
                                           {"😀.txt", 0},
                                       }));

  EXPECT_TRUE(fileSystem.exists(root + u"\\写真.jpg"));
  EXPECT_FALSE(fileSystem.exists(root + u"\\写真.JPG"));  // the volume matches names exactly
  EXPECT_TRUE(fileSystem.isDirectory(root + u"\\link"));
  EXPECT_FALSE(fileSystem.isDirectory(root + u"\\😀.txt"));
  const auto identityOf = [&fileSystem](const Text& folder) { return fileSystem.openListing(folder)->folderIdentity(); };
  EXPECT_EQ(identityOf(root + u"\\link"), identityOf(root + u"\\フォルダ"));
  EXPECT_NE(identityOf(root), identityOf(root + u"\\フォルダ"));
  EXPECT_TRUE(identityOf(root).has_value());
  EXPECT_EQ(fileSystem.openListing(root + u"\\missing"), nullptr);
}

TEST(PosixFileSystem, MovesBetweenUnicodeNamesButNeverOntoAnExistingEntry) {
  TempFolder folder;
  folder.addFile("写真.jpg");
  folder.addFile("taken.jpg");
  folder.addFolder("TAKEN.jpg");
  std::filesystem::create_symlink("nowhere", folder.path() + "/dangling");
  PosixFileSystem fileSystem;
  const Text root = engineText(folder.path());

  EXPECT_EQ(fileSystem.move(root + u"\\写真.jpg", root + u"\\😀旅行.jpg"), MoveResult::Moved);
  EXPECT_EQ(fileSystem.move(root + u"\\😀旅行.jpg", root + u"\\taken.jpg"), MoveResult::TargetExists);
  EXPECT_EQ(fileSystem.move(root + u"\\taken.jpg", root + u"\\TAKEN.jpg"), MoveResult::TargetExists);
  EXPECT_EQ(fileSystem.move(root + u"\\taken.jpg", root + u"\\dangling"), MoveResult::TargetExists);
  EXPECT_EQ(fileSystem.move(root + u"\\missing.jpg", root + u"\\other.jpg"), MoveResult::Failed);
  // Between two folders, and back: neither is the folder the adapter keeps open for the other.
  EXPECT_EQ(fileSystem.move(root + u"\\taken.jpg", root + u"\\TAKEN.jpg\\中.jpg"), MoveResult::Moved);
  EXPECT_EQ(fileSystem.move(root + u"\\😀旅行.jpg", root + u"\\TAKEN.jpg\\中.jpg"), MoveResult::TargetExists);
  EXPECT_EQ(fileSystem.move(root + u"\\TAKEN.jpg\\中.jpg", root + u"\\taken.jpg"), MoveResult::Moved);
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{"TAKEN.jpg/", "dangling", "taken.jpg", "😀旅行.jpg"}));
}

TEST(PosixFileSystem, AWholeRunLeavesNamesItCannotRepresentAloneWithAWarningAndWalksALinkedFolderOnce) {
  TempFolder folder;
  folder.addFile("IMG_1.jpg");
  folder.addFile("IMG_\xff.jpg");
  folder.addFile("IMG_\\2.jpg");
  folder.addFile("sub/IMG_3.jpg");
  folder.addFile("bad\xfe/IMG_4.jpg");
  std::filesystem::create_directory_symlink("..", folder.path() + "/sub/up");  // leads back

  PosixFileSystem fileSystem;
  RecordingNotifier notifier;
  RenameRequest request{engineText(folder.path()), u"", u"IMG_", u"写真_", true, false};
  EXPECT_EQ(runRename(fileSystem, notifier, request), RunOutcome::CompletedWithFailures);
  ASSERT_EQ(notifier.shown.size(), 2u);
  // One warning for all of them, in listing order, which the volume decides.
  std::vector<std::string> warning;
  for (const std::string& line : lines(bytesOf(notifier.shown[0]))) warning.push_back(line);
  std::sort(warning.begin() + 1, warning.end());
  EXPECT_EQ(warning, (std::vector<std::string>{"warning: 名前を扱えないため、名前を変えなかったファイルがあります。",
                                               folder.path() + "\\IMG_\\2.jpg", folder.path() + "\\IMG_\xff.jpg",
                                               folder.path() + "\\bad\xfe"}));
  EXPECT_EQ(notifier.shown[1], u"completion: リネームが完了しました。\n2 件のファイル名を変更しました。");
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{"IMG_\\2.jpg", "IMG_\xff.jpg", "bad\xfe/",
                                                     "bad\xfe/IMG_4.jpg", "sub/", "sub/up",
                                                     "sub/写真_3.jpg", "写真_1.jpg"}));
}

// t/x1.txt, t/x2.txt, t/b/x1.txt, t/b/x2.txt and the symbolic link t/a -> b: the walk reaches b
// first as a, after t's own files, and numbers its files on from them.
TEST(PosixFileSystem, NumbersAFolderReachedThroughASymbolicLinkOnceAfterTheFilesBeforeIt) {
  TempFolder folder;
  for (const char* name : {"x1.txt", "x2.txt", "b/x1.txt", "b/x2.txt"}) folder.addFile(name);
  std::filesystem::create_directory_symlink("b", folder.path() + "/a");

  PosixFileSystem fileSystem;
  RecordingNotifier notifier;
  RenameRequest request{.folder = engineText(folder.path()), .searchText = u"x", .replacementText = u"{n}_",
                        .subfoldersOn = true};
  request.numbering.on = true;
  RunControl control;
  control.textServices = &testTextServices();
  EXPECT_EQ(runRename(fileSystem, notifier, request, control), RunOutcome::Completed);
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{"1_1.txt", "2_2.txt", "a", "b/", "b/3_1.txt", "b/4_2.txt"}));
}

}  // namespace
}  // namespace orvalis::testing
