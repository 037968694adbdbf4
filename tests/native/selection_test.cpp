// Which files a job chooses: the extension list, the engine's wildcards matched as the volume
// compares names, include and exclude together, hidden files, the folders a walk never enters,
// and the depth field.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/selection/selection.h"
#include "engine/selection/wildcard.h"
#include "support/fake_volume_names.h"

namespace orvalis {
namespace {

using testing::exactNames;
using testing::windowsMatchingNames;

// Each row checks two steps apart: extensions is what the field is split into, with a dot put in
// front where missing and the letters kept as written; chosen is which of the fixed names match,
// in their order.
struct ExtensionCase {
  const char* label;
  const char16_t* field;
  std::vector<Text> extensions;
  std::vector<Text> chosen;     // of a.jpg, b.JPEG, c.heic, d.png, README, e.tar.gz, f.
};

void PrintTo(const ExtensionCase& row, std::ostream* out) { *out << row.label; }

class FilteringByExtension : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(FilteringByExtension, ChoosesTheFilesOfTheListedExtensions) {
  const ExtensionCase& row = GetParam();
  const ExtensionFilter filter(row.field);
  EXPECT_EQ(filter.extensions(), row.extensions);
  std::vector<Text> chosen;
  for (const TextView name : {u"a.jpg", u"b.JPEG", u"c.heic", u"d.png", u"README", u"e.tar.gz", u"f."}) {
    if (filter.matches(name)) chosen.emplace_back(name);
  }
  EXPECT_EQ(chosen, row.chosen);
}

// An extension runs from the last dot of the name: e.tar.gz has .gz, so .tar.gz matches nothing.
// ASCII letters match in either case, though the filter keeps .JPG as typed. An empty field and
// one of separators alone choose every file, README included, while a single dot is a real
// extension and chooses only f.
const ExtensionCase kExtensionCases[] = {
    {"EmptyChoosesEveryFile", u"", {}, {u"a.jpg", u"b.JPEG", u"c.heic", u"d.png", u"README", u"e.tar.gz", u"f."}},
    {"OneWithoutADot", u"jpg", {u".jpg"}, {u"a.jpg"}},
    {"OneWithADotInOtherLetters", u".JPG", {u".JPG"}, {u"a.jpg"}},
    {"TwoDotsStayAndMatchNothing", u"..jpg", {u"..jpg"}, {}},
    {"OnlyTheLastDotCounts", u"tar.gz", {u".tar.gz"}, {}},
    {"TheLastDotAlone", u".", {u"."}, {u"f."}},
    {"SeveralBySemicolons", u"jpg;JPEG;.heic", {u".jpg", u".JPEG", u".heic"}, {u"a.jpg", u"b.JPEG", u"c.heic"}},
    {"SeveralByCommasAndSpaces", u"jpg, png gz", {u".jpg", u".png", u".gz"}, {u"a.jpg", u"d.png", u"e.tar.gz"}},
    {"EmptyPartsIgnored", u";;jpg;;", {u".jpg"}, {u"a.jpg"}},
    {"SeparatorsOnlyChooseEveryFile", u";;;", {}, {u"a.jpg", u"b.JPEG", u"c.heic", u"d.png", u"README", u"e.tar.gz", u"f."}},
    {"FullWidthLettersCompareExactly", u"ＪＰＧ", {u".ＪＰＧ"}, {}},
};

// The label becomes part of the test's name, so each has to be unique in its table and made of
// ASCII letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Selection, FilteringByExtension, ::testing::ValuesIn(kExtensionCases),
                         [](const auto& info) { return std::string(info.param.label); });

struct WildcardCase {
  const char* label;
  const char16_t* pattern;
  const char16_t* name;
  bool matches;
};

void PrintTo(const WildcardCase& row, std::ostream* out) { *out << row.label; }

class MatchingAWildcard : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(MatchingAWildcard, MatchesTheWholeNameAsTheVolumeComparesIt) {
  const WildcardCase& row = GetParam();
  const VolumeNames& names = windowsMatchingNames();
  // Pattern and name are both turned into the volume's keys before matching, so that img_*.JPG
  // fits IMG_1.jpg. With only one side keyed, the two could miss each other over letter case
  // alone.
  EXPECT_EQ(WildcardPattern(names.nameKey(row.pattern)).matches(names.nameKey(row.name)), row.matches);
}

// Text before the first star is held to the start of the name, text after the last star to its
// end, and the two must not share letters: ab*ba needs four, so aba fails and abba fits. Parts
// between stars take their leftmost place: in xaybzab a, *a*b*a finds a at index 1, b at 3 and the
// closing a at 8. The character in the surrogate rows is two UTF-16 units, which one question mark
// takes together.
const WildcardCase kWildcardCases[] = {
    {"StarPrefix", u"IMG_*", u"IMG_0001.jpg", true},
    {"StarPrefixNeedsItsStart", u"IMG_*", u"xIMG_0001.jpg", false},
    {"StarTakesNothing", u"IMG_*", u"IMG_", true},
    {"StarSuffix", u"*.jpg", u"a.jpg", true},
    {"StarSuffixNeedsItsEnd", u"*.jpg", u"a.jpg.bak", false},
    {"StarInside", u"*_old*", u"a_old_b.jpg", true},
    {"StarInsideMissing", u"*_old*", u"a_new.jpg", false},
    {"WholeNameNotPart", u"old", u"a_old_b", false},
    {"ExactName", u"a.jpg", u"a.jpg", true},
    {"LetterCaseAsTheVolume", u"img_*.JPG", u"IMG_1.jpg", true},
    {"FullWidthLetterCaseAsTheVolume", u"ＩＭＧ*", u"ｉｍｇ1", true},
    {"QuestionIsOneCharacter", u"IMG_????.jpg", u"IMG_0001.jpg", true},
    {"QuestionIsNotZeroCharacters", u"IMG_????.jpg", u"IMG_001.jpg", false},
    {"QuestionIsNotTwoCharacters", u"a?c", u"abbc", false},
    {"QuestionTakesASurrogatePairWhole", u"?.txt", u"𠀋.txt", true},
    {"TwoQuestionsAreNotOnePair", u"??.txt", u"𠀋.txt", false},
    {"QuestionAtTheEndTakesAPair", u"*?", u"a𠀋", true},
    {"QuestionBeforeAStarAtTheEnd", u"a?*", u"a", false},
    {"BracketIsItself", u"[a].jpg", u"[a].jpg", true},
    {"BracketIsNoClass", u"[ab].jpg", u"a.jpg", false},
    {"DoubleStarIsOneStar", u"**.jpg", u"a.jpg", true},
    {"StarsOnlyMatchEverything", u"***", u"anything", true},
    {"StarMatchesAnEmptyName", u"*", u"", true},
    {"EmptyPatternMatchesOnlyAnEmptyName", u"", u"a", false},
    {"LeftmostPlaceLeavesRoomForTheRest", u"*a*b*a", u"xaybzab a", true},
    {"OverlappingPrefixAndSuffix", u"ab*ba", u"aba", false},
    {"PrefixAndSuffixMeet", u"ab*ba", u"abba", true},
    {"RepeatedPartsNeedRoomEach", u"*aa*aa*", u"aaa", false},
    {"RepeatedPartsFit", u"*aa*aa*", u"aaaa", true},
    {"LongerThanTheName", u"*a*a*a*a*a*", u"aaaa", false},
};

INSTANTIATE_TEST_SUITE_P(Selection, MatchingAWildcard, ::testing::ValuesIn(kWildcardCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(MatchingAWildcard, TakesNoLongerForAPatternBuiltToBacktrack) {
  // A matcher that tries every way of placing each star takes longer than a test run for these;
  // this one takes one pass per part.
  const Text name(250, u'a');
  Text stars;
  for (int i = 0; i < 5000; ++i) stars += u"*a";
  // 5000 parts against 250 letters: the name runs out long before the pattern does.
  EXPECT_FALSE(WildcardPattern(stars + u"b").matches(name));
  Text fewer;
  for (int i = 0; i < 100; ++i) fewer += u"a*";
  // Here all 100 parts fit into the 250 letters and only the closing b is missing, which would
  // send a backtracking matcher through every placement. No time is measured, so a slow matcher
  // shows up as a test that does not end.
  EXPECT_FALSE(WildcardPattern(fewer + u"b").matches(name));
  EXPECT_TRUE(WildcardPattern(fewer).matches(name));
  EXPECT_FALSE(WildcardPattern(Text(10000, u'?')).matches(name));
  EXPECT_TRUE(WildcardPattern(Text(10000, u'*')).matches(name));
}

// The three pattern fields are given as typed, several parts split by semicolons. chosen has to
// follow the order of kEntries, since the lists are compared in sequence.
struct SelectionCase {
  const char* label;
  const char16_t* extensions;
  const char16_t* include;
  const char16_t* exclude;
  bool hidden;
  std::vector<Text> chosen;
};

void PrintTo(const SelectionCase& row, std::ostream* out) { *out << row.label; }

class ChoosingFiles : public ::testing::TestWithParam<SelectionCase> {};

struct Entry {
  const char16_t* name;
  std::uint32_t attributes;
};

// Five plain files come first, then five carrying attributes. Asking for hidden files adds
// secret.jpg, boot.jpg and .profile, but not desktop.ini and Thumbs.db.
constexpr Entry kEntries[] = {
    {u"IMG_0001.jpg", 0},
    {u"IMG_0002_old.JPEG", 0},
    {u"img_0003.heic", 0},
    {u"DSC_0004.jpg", 0},
    {u"notes.txt", 0},
    {u"secret.jpg", kAttributeHidden},
    {u"boot.jpg", kAttributeSystem},
    {u"desktop.ini", kAttributeHidden | kAttributeSystem},
    {u"Thumbs.db", kAttributeHidden | kAttributeSystem},
    {u".profile", kAttributeHidden},
};

TEST_P(ChoosingFiles, TakesTheFilesEveryPartOfTheSelectionAllows) {
  const SelectionCase& row = GetParam();
  const VolumeNames& names = windowsMatchingNames();
  // Starts at an error value, so the check for None below proves that make sets it on success too.
  SelectionProblem problem = SelectionProblem::PatternWithSeparator;
  const std::optional<Selection> selection =
      Selection::make(row.extensions, row.include, row.exclude, row.hidden, names, problem);
  ASSERT_TRUE(selection);
  EXPECT_EQ(problem, SelectionProblem::None);
  std::vector<Text> chosen;
  Text scratch;
  for (const Entry& entry : kEntries) {
    if (selection->chooses(entry.name, entry.attributes, names, scratch)) chosen.emplace_back(entry.name);
  }
  EXPECT_EQ(chosen, row.chosen);
}

const SelectionCase kSelectionCases[] = {
    {"NothingGivenTakesTheVisibleFiles", u"", u"", u"", false,
     {u"IMG_0001.jpg", u"IMG_0002_old.JPEG", u"img_0003.heic", u"DSC_0004.jpg", u"notes.txt"}},
    {"ExtensionsIncludeAndExclude", u"jpg;jpeg;heic", u"IMG_*", u"*_old*", false, {u"IMG_0001.jpg", u"img_0003.heic"}},
    {"AnyIncludePatternIsEnough", u"", u"DSC_*;*.txt", u"", false, {u"DSC_0004.jpg", u"notes.txt"}},
    {"AnyExcludePatternLeavesAFileOut", u"", u"", u"*.txt;IMG_*", false, {u"DSC_0004.jpg"}},
    {"EmptyPatternPartsIgnored", u"", u";;;", u";", false,
     {u"IMG_0001.jpg", u"IMG_0002_old.JPEG", u"img_0003.heic", u"DSC_0004.jpg", u"notes.txt"}},
    {"HiddenAddsHiddenAndSystemFilesButNotExplorersOwn", u"", u"", u"", true,
     {u"IMG_0001.jpg", u"IMG_0002_old.JPEG", u"img_0003.heic", u"DSC_0004.jpg", u"notes.txt", u"secret.jpg",
      u"boot.jpg", u".profile"}},
    {"HiddenFilesMeetTheOtherRulesToo", u"jpg", u"", u"boot*", true,
     {u"IMG_0001.jpg", u"DSC_0004.jpg", u"secret.jpg"}},
    {"ExplorersOwnStayOutWhateverIsIncluded", u"", u"*", u"", true,
     {u"IMG_0001.jpg", u"IMG_0002_old.JPEG", u"img_0003.heic", u"DSC_0004.jpg", u"notes.txt", u"secret.jpg",
      u"boot.jpg", u".profile"}},
};

INSTANTIATE_TEST_SUITE_P(Selection, ChoosingFiles, ::testing::ValuesIn(kSelectionCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Asked for hidden files, a job still never takes Explorer's own, whatever their attributes and
// as the volume compares names; without them they are left out only as hidden files are.
TEST(ChoosingFiles, WithHiddenFilesNeverTakesExplorersOwnFilesMarkedOrNot) {
  // The rows try name and attributes apart. THUMBS.DB is caught where the volume ignores letter
  // case, while thumbs.db under exact names is another file and is chosen. With hidden false the
  // name alone excludes nothing: an unmarked desktop.ini is taken, a hidden one is not.
  const struct {
    const char* label;
    const VolumeNames& names;
    bool hidden;
    const char16_t* name;
    std::uint32_t attributes;
    bool chosen;
  } cases[] = {
      {"UnmarkedOnWindows", windowsMatchingNames(), true, u"desktop.ini", 0, false},
      {"InOtherLettersOnWindows", windowsMatchingNames(), true, u"THUMBS.DB", 0, false},
      {"MarkedOnWindows", windowsMatchingNames(), true, u"Thumbs.db", kAttributeHidden | kAttributeSystem, false},
      {"OnPosixWhichMarksNothing", exactNames(), true, u"Thumbs.db", 0, false},
      {"OnPosixAnotherNameInOtherLetters", exactNames(), true, u"thumbs.db", 0, true},
      {"WithoutHiddenFilesUnmarkedAsAnyFile", windowsMatchingNames(), false, u"desktop.ini", 0, true},
      {"WithoutHiddenFilesMarkedLeftOut", windowsMatchingNames(), false, u"desktop.ini", kAttributeHidden, false},
  };
  for (const auto& row : cases) {
    SelectionProblem problem;
    const std::optional<Selection> selection = Selection::make(u"", u"", u"", row.hidden, row.names, problem);
    ASSERT_TRUE(selection);
    Text scratch;
    EXPECT_EQ(selection->chooses(row.name, row.attributes, row.names, scratch), row.chosen) << row.label;
  }
}

TEST(ChoosingFiles, RefusesAPatternWithAPathSeparator) {
  const VolumeNames& names = windowsMatchingNames();
  for (const auto& [include, exclude] : {std::pair{u"sub\\*.jpg", u""}, std::pair{u"", u"a;*/b"}}) {
    SelectionProblem problem = SelectionProblem::None;
    EXPECT_FALSE(Selection::make(u"", include, exclude, false, names, problem));
    EXPECT_EQ(problem, SelectionProblem::PatternWithSeparator);
  }
}

// Letter case does not matter, but the whole name does: $Recycle.Bin is kept out, while
// RECYCLE.BIN without the dollar sign is an ordinary folder. A leading dot, as in .git, keeps no
// folder out.
TEST(WalkingFolders, NeverEntersTheRecycleBinOrTheSystemsRestorePoints) {
  EXPECT_FALSE(entersFolder(u"$RECYCLE.BIN"));
  EXPECT_FALSE(entersFolder(u"$Recycle.Bin"));
  EXPECT_FALSE(entersFolder(u"System Volume Information"));
  EXPECT_TRUE(entersFolder(u".git"));
  EXPECT_TRUE(entersFolder(u"RECYCLE.BIN"));
}

TEST(ReadingADepth, TakesDigitsOnly) {
  EXPECT_EQ(parseDepth(u"0"), 0u);
  EXPECT_EQ(parseDepth(u"3"), 3u);
  EXPECT_EQ(parseDepth(u"007"), 7u);
  // Too large for 32 bits, the number is held at the highest such value, 4294967295, instead of
  // being refused or wrapping round.
  EXPECT_EQ(parseDepth(u"99999999999999999999"), 4294967295u);
  // An empty field is refused as well, blanks are not trimmed, and the full-width digit does not
  // count as a digit.
  for (const TextView bad : {u"", u"-1", u"+1", u"1.5", u"x", u" 1", u"１"}) EXPECT_FALSE(parseDepth(bad)) << "bad";
}

}  // namespace
}  // namespace orvalis
