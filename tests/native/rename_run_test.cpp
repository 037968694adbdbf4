// Whole runs on an in-memory Windows-like volume: validation, the check over the whole tree
// before anything changes, and what the user is told.
#include "engine/rename_run.h"

#include <gtest/gtest.h>

#include "case_name.h"
#include "support/fake_file_system.h"
#include "support/recording_notifier.h"
#include "support/shown_messages.h"

namespace orvalis {
namespace {

using namespace testing;
using Names = std::vector<Text>;

// googletest builds this fixture anew for each test, so each starts with no messages and a volume
// holding C:\t with the one file a.txt. Tests add files and failures, run, then compare the names
// left and notifier.shown, which keeps growing over several runs.
class RenameRunTest : public ::testing::Test {
 protected:
  RenameRunTest() {
    fs.addFolder(u"C:\\t");
    fs.addFile(u"C:\\t\\a.txt");
  }
  // A refusal gives false, while a run with failed renames gives true even when no file was
  // renamed. Tests that need the exact outcome call runRename themselves.
  bool run(const RenameRequest& request) { return reachedCompletion(runRename(fs, notifier, request)); }

  FakeFileSystem fs;
  RecordingNotifier notifier;
};

// Only two entries pass: jpg also takes .JPG, while the .png, the hidden file and, with subfolders
// off, IMG_sub and its content stay. Renamed files keep their place in fs.names, so the expected
// names are not sorted.
TEST_F(RenameRunTest, OneRequestFromFolderToCompletion) {
  fs.addFolder(u"C:\\photos");
  fs.addFile(u"C:\\photos\\IMG_0001.jpg");
  fs.addFile(u"C:\\photos\\IMG_0002.JPG");
  fs.addFile(u"C:\\photos\\IMG_0003.png");
  fs.addFile(u"C:\\photos\\IMG_0004.jpg", kAttributeHidden);
  fs.addFolder(u"C:\\photos\\IMG_sub");
  fs.addFile(u"C:\\photos\\IMG_sub\\IMG_0005.jpg");

  EXPECT_TRUE(run({.folder = u"C:\\photos", .extensionFilter = u"jpg", .searchText = u"IMG_",
                   .replacementText = u"trip_", .replaceAllOn = true}));
  EXPECT_EQ(notifier.shown, Messages{completed(2)});
  EXPECT_EQ(fs.names(u"C:\\photos"),
            (Names{u"trip_0001.jpg", u"trip_0002.JPG", u"IMG_0003.png", u"IMG_0004.jpg", u"IMG_sub"})) << fs;
  EXPECT_EQ(fs.names(u"C:\\photos\\IMG_sub"), Names{u"IMG_0005.jpg"}) << fs;
}

struct RefusedCase {
  const char* description;
  const char16_t* folder;
  const char16_t* replacement;
  const char16_t* message;
};

// Deriving from RenameRunTest gives every row C:\t\a.txt, which the row that passes a file as the
// folder relies on.
class RefusedRequestTest : public RenameRunTest, public ::testing::WithParamInterface<RefusedCase> {};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusedCase; a failing row is then shown by its description.
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.description; }

TEST_P(RefusedRequestTest, ShowsOneMessageAndChangesNothing) {
  const std::string before = fs.toString();
  EXPECT_FALSE(run({.folder = GetParam().folder, .searchText = u"a", .replacementText = GetParam().replacement}));
  EXPECT_EQ(notifier.shown, Messages{Text(u"warning: ") + GetParam().message});
  EXPECT_EQ(fs.toString(), before);
}

// The first four rows fail on the folder, the others on the replacement, with one row for each of
// the nine characters Windows forbids in a file name.
INSTANTIATE_TEST_SUITE_P(Validation, RefusedRequestTest, ::testing::Values(
  RefusedCase{"missing folder", u"C:\\missing", u"b", u"フォルダが見つかりません。"},
  RefusedCase{"empty folder text", u"", u"b", u"フォルダが見つかりません。"},
  RefusedCase{"a file is not a folder", u"C:\\t\\a.txt", u"b", u"フォルダが見つかりません。"},
  // Only the folder is reported when both are wrong.
  RefusedCase{"missing folder and a reserved character", u"C:\\missing", u"a:b", u"フォルダが見つかりません。"},
  RefusedCase{"backslash", u"C:\\t", u"a\\b", u"ファイル名に使えない文字が含まれます。"},
  RefusedCase{"slash", u"C:\\t", u"a/b", u"ファイル名に使えない文字が含まれます。"},
  RefusedCase{"colon", u"C:\\t", u"a:b", u"ファイル名に使えない文字が含まれます。"},
  RefusedCase{"asterisk", u"C:\\t", u"a*b", u"ファイル名に使えない文字が含まれます。"},
  RefusedCase{"question mark", u"C:\\t", u"a?b", u"ファイル名に使えない文字が含まれます。"},
  RefusedCase{"double quote", u"C:\\t", u"a\"b", u"ファイル名に使えない文字が含まれます。"},
  RefusedCase{"less than", u"C:\\t", u"a<b", u"ファイル名に使えない文字が含まれます。"},
  RefusedCase{"greater than", u"C:\\t", u"a>b", u"ファイル名に使えない文字が含まれます。"},
  RefusedCase{"vertical bar", u"C:\\t", u"a|b", u"ファイル名に使えない文字が含まれます。"},
  // One message however many reserved characters there are.
  RefusedCase{"several reserved characters", u"C:\\t", u"..\\..\\x:*?", u"ファイル名に使えない文字が含まれます。"}
), testing_support::CaseName{});

// Reserved characters are refused in the replacement only. The first run turns a.txt into a;b.txt,
// so the second meets that name, and not finding x:y in it still counts as completion.
TEST_F(RenameRunTest, ASemicolonAndASearchTextWithReservedCharactersAreAccepted) {
  EXPECT_TRUE(run({.folder = u"C:\\t", .searchText = u"a", .replacementText = u"a;b"}));
  EXPECT_TRUE(run({.folder = u"C:\\t", .searchText = u"x:y", .replacementText = u"z"}));
  // The second finds no name that holds its search text.
  EXPECT_EQ(notifier.shown, (Messages{completed(1), kNothingChanged}));
  EXPECT_EQ(fs.names(u"C:\\t"), Names{u"a;b.txt"});
}

// The first character alone decides: j.pg has a dot further on and still gets one, ..jpg gets no
// third. Empty stays empty instead of turning into a lone dot.
TEST(ExtensionFilterNormalisation, PutsOneDotInFrontOnlyWhenTheFirstCharacterIsNotOne) {
  EXPECT_EQ(normalizeExtensionFilter(u"jpg"), u".jpg");
  EXPECT_EQ(normalizeExtensionFilter(u".jpg"), u".jpg");
  EXPECT_EQ(normalizeExtensionFilter(u"..jpg"), u"..jpg");
  EXPECT_EQ(normalizeExtensionFilter(u"j.pg"), u".j.pg");
  EXPECT_EQ(normalizeExtensionFilter(u""), u"");
}

// The one clash is two levels down, where a1.txt would become b1.txt beside the b1.txt already
// there. Each a.txt in C:\t, first and last has a free new name, so their staying put shows that
// the check covers every folder before the first move.
TEST_F(RenameRunTest, ACollisionInAnySubfolderRenamesNothingAnywhere) {
  fs.addFolder(u"C:\\t\\first");
  fs.addFile(u"C:\\t\\first\\a.txt");
  fs.addFolder(u"C:\\t\\first\\deep");
  fs.addFile(u"C:\\t\\first\\deep\\a1.txt");
  fs.addFile(u"C:\\t\\first\\deep\\b1.txt");
  fs.addFolder(u"C:\\t\\last");
  fs.addFile(u"C:\\t\\last\\a.txt");

  const std::string before = fs.toString();
  EXPECT_FALSE(run({.folder = u"C:\\t", .searchText = u"a", .replacementText = u"b", .subfoldersOn = true}));
  // The first of the files it names, and how many more.
  EXPECT_EQ(notifier.shown, Messages{kSameName + u"\na1.txt → b1.txt ほか 1 件"});
  EXPECT_EQ(fs.toString(), before);
}

TEST_F(RenameRunTest, NoMatchingFileStillCompletes) {
  EXPECT_TRUE(run({.folder = u"C:\\t", .extensionFilter = u"doc", .searchText = u"a", .replacementText = u"b"}));
  EXPECT_EQ(notifier.shown, Messages{kNothingChanged});
  EXPECT_EQ(fs.names(u"C:\\t"), Names{u"a.txt"});
}

TEST_F(RenameRunTest, ATrailingBackslashOnTheFolderWorksLikeNone) {
  EXPECT_TRUE(run({.folder = u"C:\\t\\", .searchText = u"a", .replacementText = u"b"}));
  EXPECT_EQ(fs.names(u"C:\\t"), Names{u"b.txt"});
}

// Replace-all must not insert the text between all the letters, though an empty search text fits
// everywhere. The second run starts from the first one's result: a.txt becomes x_a.txt, then
// y_x_a.txt.
TEST_F(RenameRunTest, AnEmptySearchTextPutsTheReplacementInFrontOnceWithOrWithoutReplaceAll) {
  EXPECT_TRUE(run({.folder = u"C:\\t", .searchText = u"", .replacementText = u"x_"}));
  EXPECT_TRUE(run({.folder = u"C:\\t", .searchText = u"", .replacementText = u"y_", .replaceAllOn = true}));
  EXPECT_EQ(fs.names(u"C:\\t"), Names{u"y_x_a.txt"});
  EXPECT_EQ(notifier.shown, (Messages{completed(1), completed(1)}));
}

// With both texts empty the new name equals the old one, which is reported as a taken name, unlike
// a search text that is not found, where the run completes.
TEST_F(RenameRunTest, EmptySearchAndReplacementStopAtTheFirstFile) {
  EXPECT_FALSE(run({.folder = u"C:\\t", .searchText = u"", .replacementText = u"", .replaceAllOn = true}));
  EXPECT_EQ(notifier.shown, Messages{kNameTaken + u"\na.txt → a.txt"});
}

TEST_F(RenameRunTest, AFolderThatCannotBeListedIsRefused) {
  fs.failListing(u"C:\\t");
  EXPECT_FALSE(run({.folder = u"C:\\t", .searchText = u"a", .replacementText = u"b"}));
  // The refusal names the folder by its path.
  EXPECT_EQ(notifier.shown, Messages{kCannotList + u"\nC:\\t"});
}

TEST_F(RenameRunTest, ARefusalOfTheRenamePassIsTheRunsLastWord) {
  fs.addFolder(u"C:\\t\\s1");
  fs.addFile(u"C:\\t\\s1\\a.txt");
  fs.addFolder(u"C:\\t\\s2");
  int listingsOpened = 0;
  // The check pass lists C:\t, s1 and s2; in the rename pass s2 has become unreadable.
  fs.beforeListing = [&](const Text& folder) {
    // Listings one to three belong to the check; in the rename pass C:\t is the fourth, s1 the
    // fifth and s2 the sixth, the only one this makes fail.
    if (++listingsOpened > 3 && folder == u"C:\\t\\s2") fs.failListing(folder);
  };

  EXPECT_EQ(runRename(fs, notifier, {.folder = u"C:\\t", .searchText = u"a", .replacementText = u"b", .subfoldersOn = true}),
            RunOutcome::Refused);
  // Unlike a refusal by the check, this one carries no path. Files already renamed are not moved
  // back, and no count of them is shown.
  EXPECT_EQ(notifier.shown, (Messages{kCannotList}));
  // The top folder's own file and s1 had their turns before s2's.
  EXPECT_EQ(fs.names(u"C:\\t\\s1"), Names{u"b.txt"}) << fs;
  EXPECT_EQ(fs.names(u"C:\\t"), (Names{u"b.txt", u"s1", u"s2"})) << fs;
}

TEST_F(RenameRunTest, AFileCreatedAfterTheCheckThatTheRenamePassRefusesEndsTheRunWithTheRefusal) {
  fs.addFile(u"C:\\t\\a1.txt");
  int listingsOpened = 0;
  // Between the passes someone adds b1.txt, the name a1.txt would get: a duplicate now.
  fs.beforeListing = [&](const Text&) {
    if (++listingsOpened == 2) fs.addFile(u"C:\\t\\b1.txt");
  };
  EXPECT_EQ(runRename(fs, notifier, {.folder = u"C:\\t", .searchText = u"a", .replacementText = u"b"}),
            RunOutcome::Refused);
  EXPECT_EQ(notifier.shown, Messages{kSameName});
  // a.txt could have become b.txt, yet it was not moved either: one duplicate stops the folder's
  // renames before the first.
  EXPECT_TRUE(fs.moves().empty()) << fs;
}

TEST_F(RenameRunTest, ANameTakenAfterTheCheckLeavesTheFileAloneSilently) {
  int listingsOpened = 0;
  fs.beforeListing = [&](const Text&) {
    // A folder takes the name here. A file added at this moment makes the pass refuse, as in the
    // test before; the folder only makes it skip a.txt.
    if (++listingsOpened == 2) fs.addFolder(u"C:\\t\\b.txt");
  };
  EXPECT_TRUE(run({.folder = u"C:\\t", .searchText = u"a", .replacementText = u"b"}));
  // It renamed nothing, and nothing failed.
  EXPECT_EQ(notifier.shown, Messages{kNothingChanged});
  EXPECT_EQ(fs.names(u"C:\\t"), (Names{u"a.txt", u"b.txt"})) << fs;
}

TEST_F(RenameRunTest, FailedRenamesAreListedBeforeTheCompletionMessage) {
  fs.addFile(u"C:\\t\\a2.txt");
  fs.addFile(u"C:\\t\\a3.txt");
  // The failures stand on either side of a2.txt, which shows that the pass goes on after a failed
  // move. completed(1) counts a2.txt alone.
  fs.failMove(u"C:\\t\\a.txt");
  fs.failMove(u"C:\\t\\a3.txt");

  EXPECT_TRUE(run({.folder = u"C:\\t", .searchText = u"a", .replacementText = u"b"}));
  EXPECT_EQ(notifier.shown,
            (Messages{u"warning: リネームできなかったファイルがあります。\nC:\\t\\a.txt\nC:\\t\\a3.txt", completed(1)}));
  EXPECT_EQ(fs.names(u"C:\\t"), (Names{u"a.txt", u"b2.txt", u"a3.txt"})) << fs;
}

TEST_F(RenameRunTest, ARunWhoseEveryRenameFailedEndsWithItsFailuresAlone) {
  fs.addFile(u"C:\\t\\a2.txt");
  fs.failMove(u"C:\\t\\a.txt");
  fs.failMove(u"C:\\t\\a2.txt");

  // run would hide the outcome checked here. With no file renamed, neither a count nor
  // kNothingChanged follows the list of failures.
  EXPECT_EQ(runRename(fs, notifier, {.folder = u"C:\\t", .searchText = u"a", .replacementText = u"b"}),
            RunOutcome::CompletedWithFailures);
  EXPECT_EQ(notifier.shown, (Messages{u"warning: リネームできなかったファイルがあります。\nC:\\t\\a.txt\nC:\\t\\a2.txt"}));
}

TEST_F(RenameRunTest, MoreThanTenFailedRenamesAreCountedAfterTheFirstTen) {
  Text expected = u"warning: リネームできなかったファイルがあります。";
  fs.failMove(u"C:\\t\\a.txt");
  expected += u"\nC:\\t\\a.txt";
  // Eleven files, ab.txt to al.txt, join a.txt to make twelve failures. The message lists a.txt
  // and the nine up to aj.txt, which leaves ak.txt and al.txt for the count of 2.
  for (char16_t c = u'b'; c <= u'l'; ++c) {
    const Text path = Text(u"C:\\t\\a") + c + u".txt";
    fs.addFile(path);
    fs.failMove(path);
    if (c <= u'j') expected += u"\n" + path;
  }
  expected += u"\nほか 2 件";

  EXPECT_TRUE(run({.folder = u"C:\\t", .searchText = u"a", .replacementText = u"z"}));
  // Every rename failed: the failures are the run's last word.
  EXPECT_EQ(notifier.shown, (Messages{expected}));
}

}  // namespace
}  // namespace orvalis
