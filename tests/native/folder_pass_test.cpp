// The folder pass on an in-memory Windows-like volume: what is selected, what is refused, and
// the order in which the rename step acts.
#include "engine/folder_pass.h"

#include <gtest/gtest.h>

#include "case_name.h"
#include "engine/messages.h"
#include "support/classic_pass.h"
#include "support/fake_file_system.h"
#include "support/recording_notifier.h"
#include "support/shown_messages.h"

namespace orvalis {
namespace {

using namespace testing;
using Names = std::vector<Text>;

// The tests describe a folder, run the passes on it, then look at the messages, the names left
// behind and the moves made. One volume and one notifier serve a whole test, so the messages of
// several calls add up.
class FolderPassTest : public ::testing::Test {
 protected:
  FolderPassTest() { fs.addFolder(u"C:\\t"); }

  // Makes a new FolderPass for each call, so nothing is carried from the check to the rename but
  // the state of the volume. The message behind a false result is found in notifier.shown.
  bool pass(PassMode mode, const ClassicJob& job, const Text& folder = u"C:\\t") {
    return FolderPass(fs, notifier, passOptionsFor(job)).run(folder, mode) == PassResult::Passed;
  }
  // Both passes as a run makes them: the rename pass only after a successful check.
  bool checkThenRename(const ClassicJob& options) {
    // The && keeps the rename pass from starting after a failed check, which is why tests of a
    // refusal can expect no moves at all.
    return pass(PassMode::CheckOnly, options) && pass(PassMode::Rename, options);
  }

  FakeFileSystem fs;
  RecordingNotifier notifier;
};

TEST_F(FolderPassTest, EmptyFolderPassesBothModesWithoutAWord) {
  EXPECT_TRUE(checkThenRename({.searchText = u"a", .replacementText = u"b"}));
  EXPECT_EQ(notifier.shown, Messages{});
  EXPECT_TRUE(fs.moves().empty());
}

TEST_F(FolderPassTest, CheckOnlyRenamesNothing) {
  fs.addFile(u"C:\\t\\a.txt");
  EXPECT_TRUE(pass(PassMode::CheckOnly, {.searchText = u"a", .replacementText = u"b"}));
  EXPECT_EQ(fs.names(u"C:\\t"), Names{u"a.txt"});
}

// The attributes mean different things for files and folders. A hidden or system file keeps its
// name, while a folder with both attributes is walked and the file inside renamed. The folder's
// own name holds "a_" too and stays, because the pass renames files alone.
TEST_F(FolderPassTest, HiddenAndSystemFilesAreNeverSelectedButHiddenFoldersAreEntered) {
  fs.addFile(u"C:\\t\\a_hidden.txt", kAttributeHidden);
  fs.addFile(u"C:\\t\\a_system.txt", kAttributeSystem);
  fs.addFile(u"C:\\t\\a_plain.txt");
  fs.addFolder(u"C:\\t\\a_folder", kAttributeHidden | kAttributeSystem);
  fs.addFile(u"C:\\t\\a_folder\\a_inner.txt");

  EXPECT_TRUE(checkThenRename({.searchText = u"a_", .replacementText = u"b_", .subfoldersOn = true}));
  EXPECT_EQ(fs.names(u"C:\\t"), (Names{u"a_hidden.txt", u"a_system.txt", u"b_plain.txt", u"a_folder"})) << fs;
  EXPECT_EQ(fs.names(u"C:\\t\\a_folder"), Names{u"b_inner.txt"}) << fs;
}

TEST_F(FolderPassTest, SubfoldersAreEnteredOnlyWhenAskedAndKeepTheirNames) {
  fs.addFolder(u"C:\\t\\old");
  fs.addFile(u"C:\\t\\old\\old.txt");
  fs.addFile(u"C:\\t\\old.txt");

  EXPECT_TRUE(checkThenRename({.searchText = u"old", .replacementText = u"new"}));
  EXPECT_EQ(fs.names(u"C:\\t"), (Names{u"old", u"new.txt"})) << fs;
  EXPECT_EQ(fs.names(u"C:\\t\\old"), Names{u"old.txt"}) << fs;

  // The first run left old\old.txt alone, so the same job with subfolders on still has that file
  // to rename. At the top nothing matches any more: new.txt no longer holds "old".
  EXPECT_TRUE(checkThenRename({.searchText = u"old", .replacementText = u"new", .subfoldersOn = true}));
  EXPECT_EQ(fs.names(u"C:\\t"), (Names{u"old", u"new.txt"})) << fs;
  EXPECT_EQ(fs.names(u"C:\\t\\old"), Names{u"new.txt"}) << fs;
}

struct FilterCase {
  const char* description;
  const char16_t* filter;  // as the run hands it over: empty or beginning with "."
  Names renamed;           // of a.jpg, x.tar.gz, README, b.JPG, c.jpeg
};

// Runs the filter rows on the same folder fixture, so pass and checkThenRename are at hand beside
// GetParam.
class ExtensionFilterTest : public FolderPassTest, public ::testing::WithParamInterface<FilterCase> {};

void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.description; }

TEST_P(ExtensionFilterTest, SelectsByTheExtensionFromTheLastDotIgnoringAsciiCase) {
  for (const char16_t* name : {u"a.jpg", u"x.tar.gz", u"README", u"b.JPG", u"c.jpeg"}) {
    fs.addFile(Text(u"C:\\t\\") + name);
  }
  // An empty search text is found at the start of a name, so the replacement goes in front: a.jpg
  // becomes _a.jpg. The underscore then marks the files the filter let through.
  EXPECT_TRUE(checkThenRename({.extensionFilter = GetParam().filter, .searchText = u"", .replacementText = u"_"}));
  Names renamed;
  // Taking the underscore off again gives the old names in the order they were added, which is the
  // order the rows list them in.
  for (const Text& name : fs.names(u"C:\\t")) {
    if (name.starts_with(u"_")) renamed.push_back(name.substr(1));
  }
  EXPECT_EQ(renamed, GetParam().renamed) << fs;
}

// The part compared begins at the last dot and must match in full. For x.tar.gz that is ".gz", so
// ".tar.gz" selects nothing; README has no such part, so even "." does not match it; ".jpe" is not
// enough for c.jpeg.
INSTANTIATE_TEST_SUITE_P(Filters, ExtensionFilterTest, ::testing::Values(
  FilterCase{"no filter", u"", {u"a.jpg", u"x.tar.gz", u"README", u"b.JPG", u"c.jpeg"}},
  FilterCase{"ASCII case ignored", u".JPG", {u"a.jpg", u"b.JPG"}},
  FilterCase{"only the last dot", u".gz", {u"x.tar.gz"}},
  FilterCase{"never two dots", u".tar.gz", {}},
  FilterCase{"a lone dot matches no name without an extension", u".", {}},
  FilterCase{"a prefix is no match", u".jpe", {}}
), testing_support::CaseName{});

// b1.txt does not match the search, but its name still counts in the check. a1.txt would become
// b1.txt, so the job is refused before a file is moved.
TEST_F(FolderPassTest, ANewNameEqualToAnUnchangedSiblingIsRefused) {
  fs.addFile(u"C:\\t\\a1.txt");
  fs.addFile(u"C:\\t\\b1.txt");
  EXPECT_FALSE(checkThenRename({.searchText = u"a", .replacementText = u"b"}));
  EXPECT_EQ(notifier.shown, Messages{kSameName});
  EXPECT_TRUE(fs.moves().empty());
}

// The check compares the names exactly, so B1.txt and b1.txt pass as different. The volume is
// blind to case, so the rename step finds the name held and leaves a1.txt where it is, without a
// message.
TEST_F(FolderPassTest, NewNamesDifferingOnlyInCasePassTheCheckAndTheTakenOneIsLeftAlone) {
  fs.addFile(u"C:\\t\\a1.txt");
  fs.addFile(u"C:\\t\\b1.txt");
  EXPECT_TRUE(checkThenRename({.searchText = u"a", .replacementText = u"B"}));
  EXPECT_EQ(notifier.shown, Messages{});
  EXPECT_EQ(fs.names(u"C:\\t"), (Names{u"a1.txt", u"b1.txt"})) << fs;
}

// The hidden file is not selected, so the check does not weigh it against the new names and
// passes. The rename step sees that b1.txt is in use and makes no move, so the job succeeds with
// nothing changed.
TEST_F(FolderPassTest, AHiddenFileHoldingTheNewNameLeavesTheFileAloneSilently) {
  fs.addFile(u"C:\\t\\a1.txt");
  fs.addFile(u"C:\\t\\b1.txt", kAttributeHidden);
  EXPECT_TRUE(checkThenRename({.searchText = u"a", .replacementText = u"b"}));
  EXPECT_EQ(notifier.shown, Messages{});
  EXPECT_TRUE(fs.moves().empty());
}

// Each row is a folder and a replacement that must be refused with its files left as they were.
struct TakenCase {
  const char* description;
  Names files;
  const char16_t* search;
  const char16_t* replacement;
  bool replaceAll;
};

class ExistenceCheckTest : public FolderPassTest, public ::testing::WithParamInterface<TakenCase> {};

void PrintTo(const TakenCase& c, std::ostream* out) { *out << c.description; }

// A new name that still holds the search text is looked up on the volume during the check. With
// "a" to "b" and the first match alone replaced, aXa.txt becomes bXa.txt, which still holds an "a"
// and is there already, so the job is refused with kNameTaken.
TEST_P(ExistenceCheckTest, ANewNameStillHoldingTheSearchTextMustBeFree) {
  for (const Text& name : GetParam().files) fs.addFile(u"C:\\t\\" + name);
  EXPECT_FALSE(checkThenRename({.searchText = GetParam().search, .replacementText = GetParam().replacement,
                                .replaceAllOn = GetParam().replaceAll}));
  EXPECT_EQ(notifier.shown, Messages{kNameTaken});
  EXPECT_EQ(fs.names(u"C:\\t"), GetParam().files) << fs;
}

INSTANTIATE_TEST_SUITE_P(Cases, ExistenceCheckTest, ::testing::Values(
  // bXa.txt still holds "a" and is there.
  TakenCase{"taken by a sibling", {u"aXa.txt", u"bXa.txt"}, u"a", u"b", false},
  // aa.txt -> ba.txt is taken whichever file the listing gives first.
  TakenCase{"taken by a sibling listed after", {u"aa.txt", u"ba.txt"}, u"a", u"b", false},
  TakenCase{"taken by a sibling listed before", {u"ba.txt", u"aa.txt"}, u"a", u"b", false},
  // ABC_abc.txt is the file itself on a case-blind volume.
  TakenCase{"taken by the file itself in other case", {u"abc_abc.txt"}, u"abc", u"ABC", false},
  // A replacement equal to the search text leaves the name as it is, which then exists.
  TakenCase{"replacement equal to the search text", {u"x.txt", u"abc.txt"}, u"abc", u"abc", true},
  // Both texts empty: every name holds the empty text and is its own new name.
  TakenCase{"both texts empty", {u"x.txt"}, u"", u"", false}
), testing_support::CaseName{});

// ABC.txt no longer holds "abc", so it escapes the lookup that refuses abc_abc.txt above. The
// rename step must then see that the name in its way belongs to the file itself, and go ahead.
TEST_F(FolderPassTest, ACaseOnlyChangeRenamesTheFileItself) {
  fs.addFile(u"C:\\t\\abc.txt");
  EXPECT_TRUE(checkThenRename({.searchText = u"abc", .replacementText = u"ABC"}));
  EXPECT_EQ(notifier.shown, Messages{});
  EXPECT_EQ(fs.names(u"C:\\t"), Names{u"ABC.txt"}) << fs;
}

// The counterpart of the test above. Where the letters that change case are outside ASCII, the
// file is left alone, and the job still passes without a message.
TEST_F(FolderPassTest, ACaseChangeInNonAsciiLettersOnlyIsSkippedSilently) {
  fs.addFile(u"C:\\t\\ａbc.txt");  // full-width a
  fs.addFile(u"C:\\t\\é.txt");
  EXPECT_TRUE(checkThenRename({.searchText = u"ａ", .replacementText = u"Ａ"}));
  EXPECT_TRUE(checkThenRename({.searchText = u"é", .replacementText = u"É"}));
  EXPECT_EQ(notifier.shown, Messages{});
  EXPECT_EQ(fs.names(u"C:\\t"), (Names{u"ａbc.txt", u"é.txt"})) << fs;
}

// The list of moves, rather than the names left, is compared here: a pointless move of keep.txt to
// its own name would leave the folder looking the same.
TEST_F(FolderPassTest, AFileWhoseNameDoesNotChangeTakesNoRenameCall) {
  fs.addFile(u"C:\\t\\keep.txt");
  fs.addFile(u"C:\\t\\old.txt");
  EXPECT_TRUE(checkThenRename({.searchText = u"old", .replacementText = u"new"}));
  EXPECT_EQ(fs.moves(), (std::vector<std::pair<Text, Text>>{{u"C:\\t\\old.txt", u"C:\\t\\new.txt"}}));
}

// The folder that fails is two levels down, and its failure must reach the top as one message. As
// it happens in the check, a.txt at the top is not renamed either, although nothing was wrong with
// it.
TEST_F(FolderPassTest, ASubfolderThatCannotBeListedFailsThePassAtEveryLevel) {
  fs.addFile(u"C:\\t\\a.txt");
  fs.addFolder(u"C:\\t\\s");
  fs.addFolder(u"C:\\t\\s\\locked");
  fs.failListing(u"C:\\t\\s\\locked");
  EXPECT_FALSE(checkThenRename({.searchText = u"a", .replacementText = u"b", .subfoldersOn = true}));
  EXPECT_EQ(notifier.shown, Messages{kCannotList});
  EXPECT_TRUE(fs.moves().empty());
}

// The listing stops after one file. Unlike a folder that cannot be listed, this is no failure:
// x1.txt was read and is renamed, x2.txt was not seen and keeps its name.
TEST_F(FolderPassTest, AListingThatEndsEarlyIsCheckedAndRenamedOnWhatWasRead) {
  fs.addFile(u"C:\\t\\x1.txt");
  fs.addFile(u"C:\\t\\x2.txt");
  fs.endListingAfter(u"C:\\t", 1);
  EXPECT_TRUE(checkThenRename({.searchText = u"x", .replacementText = u"y"}));
  EXPECT_EQ(notifier.shown, Messages{});
  EXPECT_EQ(fs.names(u"C:\\t"), (Names{u"y1.txt", u"x2.txt"})) << fs;
}

// Files and folders are added in a mixed order on purpose. x1.txt comes before x2.txt though it
// was added later, the files of a folder come before its subfolders, and s1 is finished down to
// s1\deep before s2 begins.
TEST_F(FolderPassTest, AFoldersOwnFilesAreRenamedInNaturalOrderBeforeEachSubfolderInFullInTurn) {
  fs.addFile(u"C:\\t\\x2.txt");
  fs.addFolder(u"C:\\t\\s1");
  fs.addFile(u"C:\\t\\s1\\x.txt");
  fs.addFolder(u"C:\\t\\s1\\deep");
  fs.addFile(u"C:\\t\\s1\\deep\\x.txt");
  fs.addFile(u"C:\\t\\x1.txt");
  fs.addFolder(u"C:\\t\\s2");
  fs.addFile(u"C:\\t\\s2\\x.txt");

  EXPECT_TRUE(checkThenRename({.searchText = u"x", .replacementText = u"y", .subfoldersOn = true}));
  std::vector<Text> sources;
  for (const auto& [source, target] : fs.moves()) sources.push_back(source);
  EXPECT_EQ(sources, (std::vector<Text>{u"C:\\t\\x1.txt", u"C:\\t\\x2.txt", u"C:\\t\\s1\\x.txt",
                                        u"C:\\t\\s1\\deep\\x.txt", u"C:\\t\\s2\\x.txt"}));
}

// Renames already made are not undone when a later folder fails. What the test fixes is how far
// the pass got by then.
TEST_F(FolderPassTest, AFailureDuringRenamingKeepsOnlyTheFoldersAlreadyFinished) {
  for (const char16_t* folder : {u"C:\\t\\done", u"C:\\t\\mid", u"C:\\t\\mid\\bad", u"C:\\t\\later"}) {
    fs.addFolder(folder);
    fs.addFile(Text(folder) + u"\\x.txt");
  }
  fs.addFile(u"C:\\t\\x.txt");
  const ClassicJob options{.searchText = u"x", .replacementText = u"y", .subfoldersOn = true};
  ASSERT_TRUE(pass(PassMode::CheckOnly, options));

  // Set after the check has passed, so the failure first shows in the rename pass, which lists the
  // folders anew.
  fs.failListing(u"C:\\t\\mid\\bad");
  EXPECT_FALSE(pass(PassMode::Rename, options));
  EXPECT_EQ(notifier.shown, Messages{kCannotList});
  // In the walk's order the top folder, done, later and mid's own file come before mid\\bad.
  EXPECT_EQ(fs.moves(), (std::vector<std::pair<Text, Text>>{{u"C:\\t\\x.txt", u"C:\\t\\y.txt"},
                                                            {u"C:\\t\\done\\x.txt", u"C:\\t\\done\\y.txt"},
                                                            {u"C:\\t\\later\\x.txt", u"C:\\t\\later\\y.txt"},
                                                            {u"C:\\t\\mid\\x.txt", u"C:\\t\\mid\\y.txt"}}))
      << fs;
}

// Folders are told apart by what they are, not by the path that leads to them, so the link up to
// the top ends the walk there and does not loop. One move for each of the two real files is the
// whole of the work.
TEST_F(FolderPassTest, ALinkBackToAFolderAlreadyWalkedIsNotWalkedAgain) {
  fs.addFolder(u"C:\\t\\a");
  fs.addFile(u"C:\\t\\a\\x.txt");
  fs.addLink(u"C:\\t\\a\\up", u"C:\\t");        // loops back to a folder being walked
  fs.addLink(u"C:\\t\\again", u"C:\\t\\a");     // leads to a folder walked before
  fs.addFile(u"C:\\t\\x.txt");

  // With "x" -> "xx" a second walk of either folder would rename its file a second time.
  EXPECT_TRUE(checkThenRename({.searchText = u"x", .replacementText = u"xx", .subfoldersOn = true}));
  EXPECT_EQ(notifier.shown, Messages{});
  EXPECT_EQ(fs.moves().size(), 2u) << fs;
  EXPECT_EQ(fs.names(u"C:\\t\\a"), (Names{u"xx.txt", u"up"})) << fs;
  EXPECT_EQ(fs.names(u"C:\\t"), (Names{u"a", u"again", u"xx.txt"})) << fs;
}

// The link is the one way into C:\other from the folder of the job, so the walk must follow it.
// The move is made through the alias and shows under the folder's real path.
TEST_F(FolderPassTest, ALinkToAFolderNotWalkedYetIsWalkedOnce) {
  fs.addFolder(u"C:\\other");
  fs.addFile(u"C:\\other\\x.txt");
  fs.addLink(u"C:\\t\\alias", u"C:\\other");
  EXPECT_TRUE(checkThenRename({.searchText = u"x", .replacementText = u"y", .subfoldersOn = true}));
  EXPECT_EQ(fs.names(u"C:\\other"), Names{u"y.txt"}) << fs;
}

}  // namespace
}  // namespace orvalis

namespace orvalis {
namespace {

// Tests the decisions by themselves, with names and plan filled by hand and no files on the
// volume, which just supplies the rules for comparing names. The result depends on the order of
// the rows: taken first, "a" to "b" would find "b" still in use.
TEST(FolderDecisions, ANameFreedByAnEarlierRenameIsFreeForALaterOneAndANameTakenIsHeldForTheRest) {
  testing::FakeFileSystem fs;
  FolderNames names(fs.names());
  FolderPlan plan(u"C:\\t");
  const struct {
    const char16_t* name;
    const char16_t* newName;
  } files[] = {
      {u"b", u"c"},   // c is free
      {u"a", u"b"},   // b was freed by the rename before
      {u"x", u"B"},   // b is taken by the rename before, whatever the case
      {u"c2", u"a"},  // a was freed
      {u"y", u"c"},   // c is taken by the first rename
  };
  // Every old name is entered before any decision is made, so a name counts as held until the
  // rename that frees it.
  for (const auto& [name, newName] : files) {
    names.add(name);
    plan.setNewName(plan.add(name, {}), newName);
  }
  // Works through the files in the order they were added, keeping names up to date as it goes. Of
  // the two that want "c", the first gets it and y is left with NameTaken.
  decideRenames(plan, names);
  std::vector<FileDecision> decisions;
  for (std::size_t file = 0; file < plan.size(); ++file) decisions.push_back(plan.decision(file));
  EXPECT_EQ(decisions, (std::vector<FileDecision>{FileDecision::Rename, FileDecision::Rename, FileDecision::NameTaken,
                                                  FileDecision::Rename, FileDecision::NameTaken}));
}

}  // namespace
}  // namespace orvalis

namespace orvalis {
namespace {

// Past a couple of dozen files the check looks new names up in a table rather than pair by pair.
TEST(FolderDecisions, InAFolderOfManyFilesEveryFileThatWouldShareANameIsFound) {
  // Forty files a0 to a39 would become b0 to b39, and b7 is there already, so exactly one pair
  // collides.
  testing::FakeFileSystem fs;
  fs.addFolder(u"C:\\t");
  for (int i = 0; i < 40; ++i) fs.addFile(u"C:\\t\\a" + messages::countText(static_cast<std::size_t>(i)));
  fs.addFile(u"C:\\t\\b7");  // a7 would become b7, which stays
  // Collects the path of each problem reported, as the notifier's message does not tell which
  // files were meant.
  struct Problems final : PassListener {
    std::vector<Text> paths;
    void onProblem(const Problem& problem) override { paths.push_back(problem.path); }
  } problems;
  testing::RecordingNotifier notifier;
  FolderPass pass(fs, notifier, passOptionsFor({.searchText = u"a", .replacementText = u"b"}));
  pass.setListener(&problems);
  // Asks for the full list of problems. Both sides of the collision are then reported, a7 that
  // would move and b7 that stays, while the user still sees a single message.
  pass.findAllProblems(true);
  EXPECT_EQ(pass.run(u"C:\\t", PassMode::CheckOnly), PassResult::Refused);
  EXPECT_EQ(problems.paths, (std::vector<Text>{u"C:\\t\\a7", u"C:\\t\\b7"}));
  EXPECT_EQ(notifier.shown, testing::Messages{testing::kSameName});
}

}  // namespace
}  // namespace orvalis
