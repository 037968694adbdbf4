// The order of a folder's moves: each case plans a folder's renames, compares the steps with the
// ones a careful person would make, and, on the Windows-like fake volume, makes them, each of
// which must find its target free.
#include "engine/move_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <ostream>
#include <random>

#include "case_name.h"
#include "platform/posix/posix_file_system.h"
#include "support/fake_file_system.h"
#include "support/vector_listing.h"

namespace orvalis {
namespace {

using namespace testing;

const Text kFolder = u"C:\\d";
// Goes into each temporary name: a.txt becomes ~orvalis-m-a.txt, and when that is in use, the mark
// is followed by .2, then .3.
const Text kMark = u"m";

struct Rename {
  Text name;
  Text newName;
  // Decides how a taken new name is reported: Refused when set, NameTaken when not, as the two
  // chains ending at "keep" show.
  bool searchStillFinds = false;
};

// One folder, the renames asked of it and the complete plan expected. Renames are listed in
// request order, steps in the order they must be made, and the two often differ.
struct MoveCase {
  const char* description;
  bool caseBlind;  // the Windows-like fake volume; else POSIX names, matched exactly
  // The folder's entries: those the renames do not name stay; a name ending in "\" is a folder.
  std::vector<Text> entries;
  std::vector<Rename> renames;
  std::vector<Text> steps;  // "old>new", a temporary name written out
  // In request order, with each rename that does not move; a rename missing here is expected to
  // move.
  std::vector<Text> left;   // "name taken", "name refused", "name same"
  std::vector<Text> after;  // the folder's names once the steps are made, sorted (case-blind only)
  // "name>temporary": the names reserved for changes of letter case alone, in step order.
  std::vector<Text> reserved{};
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.description; }

// With no default, a compiler can warn when a new outcome lacks a word; a value outside the enum
// reads as "?" and fails the comparison.
Text outcomeWord(MoveOutcome outcome) {
  switch (outcome) {
    case MoveOutcome::Moves: return u"moves";
    case MoveOutcome::NameTaken: return u"taken";
    case MoveOutcome::Refused: return u"refused";
    case MoveOutcome::SameName: return u"same";
  }
  return u"?";
}

// Keeps the order of the renames, because the plan refers to files by their index here: step.file,
// change.file and the positions in outcomes.
std::vector<MoveRequest> requestsOf(const std::vector<Rename>& renames) {
  std::vector<MoveRequest> requests;
  for (const Rename& rename : renames) requests.push_back({rename.name, rename.newName, rename.searchStillFinds});
  return requests;
}

// The step's two names.
std::pair<Text, Text> namesOf(const MovePlan& plan, const std::vector<MoveRequest>& requests, const MoveStep& step) {
  // A cycle's first and last steps share one temporary name, kept with the cycle rather than the
  // step. For a swap of a and b this gives a to temporary, then b to a as a direct step, then
  // temporary to b.
  const MoveRequest& request = requests[step.file];
  switch (step.kind) {
    case StepKind::Direct: return {Text(request.name), Text(request.newName)};
    case StepKind::ToTemporary: return {Text(request.name), plan.cycleOfStep(step).temporaryName};
    case StepKind::FromTemporary: return {plan.cycleOfStep(step).temporaryName, Text(request.newName)};
  }
  return {};
}

// Writes each step as "old>new" so that a failure shows the whole order in readable form.
std::vector<Text> stepsOf(const MovePlan& plan, const std::vector<MoveRequest>& requests) {
  std::vector<Text> steps;
  for (const MoveStep& step : plan.steps) {
    const auto [from, to] = namesOf(plan, requests, step);
    steps.push_back(from + u">" + to);
  }
  return steps;
}

class MovePlanTest : public ::testing::TestWithParam<MoveCase> {};

// Checks the plan as text first, then its counts, and finally makes the moves on the fake volume,
// where a wrong order fails at the move that finds its target held.
TEST_P(MovePlanTest, PlansEachRenameOnceItsNewNameIsFree) {
  const MoveCase& c = GetParam();
  FakeFileSystem fake;
  PosixFileSystem posix;
  // Picks the naming rules the plan goes by. The cast gives both branches of the conditional a
  // common type, as the two file systems are unrelated except through their base. The entries are
  // added to the fake alone; under POSIX names the plan learns of them from the listed names.
  FileSystem& names = c.caseBlind ? static_cast<FileSystem&>(fake) : posix;

  fake.addFolder(kFolder);
  std::vector<TextView> listed;
  for (const Text& entry : c.entries) {
    // "p3\" is added as the folder p3; the planner gets the name without the mark and must treat
    // it as held.
    const bool folder = entry.ends_with(u'\\');
    const Text name = folder ? entry.substr(0, entry.size() - 1) : entry;
    if (folder) {
      fake.addFolder(kFolder + u"\\" + name);
    } else {
      fake.addFile(kFolder + u"\\" + name);
    }
    // The view is cut from the entry in the test case, not from name, which is destroyed at the
    // end of this pass while listed is still in use.
    listed.push_back(TextView(entry).substr(0, name.size()));
  }
  const std::vector<MoveRequest> requests = requestsOf(c.renames);
  ListedNameSet listedNames(names, listed);
  const MovePlan plan = planMoves(names, MoveRequestList(requests), listedNames, kMark);

  EXPECT_EQ(stepsOf(plan, requests), c.steps);
  std::vector<Text> left;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    // Walks the requests in order, so c.left must follow the order of c.renames and not the order
    // in which the planner decides.
    if (plan.outcomes[i] != MoveOutcome::Moves) left.push_back(c.renames[i].name + u" " + outcomeWord(plan.outcomes[i]));
  }
  EXPECT_EQ(left, c.left);
  std::vector<Text> reserved;
  // A change of case alone still appears as one direct step; its temporary name is only set aside,
  // so it is compared here and not among the steps.
  for (const CaseChange& change : plan.caseChanges) reserved.push_back(Text(requests[change.file].name) + u">" + change.temporaryName);
  EXPECT_EQ(reserved, c.reserved);
  // k files of a cycle take k + 1 renames; a chain's files one each.
  std::size_t cycled = 0;
  // With two cycles and a chain, seven files move: two and three in cycles, two in the chain. That
  // makes 7 + 2 = 9 steps, and 5 cycled files out of 7 moving.
  for (const MoveCycle& cycle : plan.cycles) cycled += cycle.files;
  EXPECT_EQ(plan.steps.size(), plan.moving() + plan.cycles.size());
  EXPECT_LE(cycled, plan.moving());

  // The fake ignores case, so it cannot stand in for a volume that tells case apart: a.txt to
  // B.txt would find b.txt in the way. Those cases check the plan only and leave after empty.
  if (!c.caseBlind) return;
  for (const MoveStep& step : plan.steps) {
    const auto [from, to] = namesOf(plan, requests, step);
    // Stops at the first failed move, as later steps count on the name this one frees. The volume
    // is printed to show what held the target.
    ASSERT_EQ(fake.move(kFolder + u"\\" + from, kFolder + u"\\" + to), MoveResult::Moved) << printable(from) << " > " << printable(to) << "\n" << fake;
  }
  std::vector<Text> after = fake.names(kFolder);
  // Sorts by code unit, so expected names go capitals first, then small letters, then "~": C, a,
  // b, ~ORVALIS-m-c, ~orvalis-m.2-c.
  std::ranges::sort(after);
  EXPECT_EQ(after, c.after) << fake;
}

// A chain starts at the file whose new name is free and works back: with f_5 to f_6 made first,
// f_4 can take f_5. A cycle has no free end, so its first file steps aside: for a to b, b to c, c
// to a, the steps are a to temporary, c to a, b to c, temporary to b. Where both occur, the
// chains' steps come before the cycles'. A file that stays keeps its name held, so whatever wants
// that name stays too, back along the chain.
INSTANTIATE_TEST_SUITE_P(
    Folders, MovePlanTest,
    ::testing::Values(
        MoveCase{"gaps closed in a shoot are chains made from their free ends",
                 true,
                 {u"DSC_001.jpg", u"DSC_002.jpg", u"DSC_004.jpg", u"DSC_007.jpg", u"DSC_009.jpg"},
                 {{u"DSC_001.jpg", u"001.jpg"}, {u"DSC_002.jpg", u"002.jpg"}, {u"DSC_004.jpg", u"003.jpg"},
                  {u"DSC_007.jpg", u"004.jpg"}, {u"DSC_009.jpg", u"005.jpg"}},
                 {u"DSC_001.jpg>001.jpg", u"DSC_002.jpg>002.jpg", u"DSC_004.jpg>003.jpg", u"DSC_007.jpg>004.jpg",
                  u"DSC_009.jpg>005.jpg"},
                 {},
                 {u"001.jpg", u"002.jpg", u"003.jpg", u"004.jpg", u"005.jpg"}},
        MoveCase{"gaps closed in place take the names the later files leave",
                 true,
                 {u"1.jpg", u"2.jpg", u"4.jpg", u"7.jpg", u"9.jpg"},
                 {{u"4.jpg", u"3.jpg"}, {u"7.jpg", u"4.jpg"}, {u"9.jpg", u"5.jpg"}},
                 {u"4.jpg>3.jpg", u"7.jpg>4.jpg", u"9.jpg>5.jpg"},
                 {},
                 {u"1.jpg", u"2.jpg", u"3.jpg", u"4.jpg", u"5.jpg"}},
        MoveCase{"a shift up starts with the last file",
                 true,
                 {u"f_1.jpg", u"f_2.jpg", u"f_3.jpg", u"f_4.jpg", u"f_5.jpg"},
                 {{u"f_1.jpg", u"f_2.jpg"}, {u"f_2.jpg", u"f_3.jpg"}, {u"f_3.jpg", u"f_4.jpg"},
                  {u"f_4.jpg", u"f_5.jpg"}, {u"f_5.jpg", u"f_6.jpg"}},
                 {u"f_5.jpg>f_6.jpg", u"f_4.jpg>f_5.jpg", u"f_3.jpg>f_4.jpg", u"f_2.jpg>f_3.jpg", u"f_1.jpg>f_2.jpg"},
                 {},
                 {u"f_2.jpg", u"f_3.jpg", u"f_4.jpg", u"f_5.jpg", u"f_6.jpg"}},
        MoveCase{"a shift down starts with the first file",
                 true,
                 {u"f_2.jpg", u"f_3.jpg", u"f_4.jpg"},
                 {{u"f_2.jpg", u"f_1.jpg"}, {u"f_3.jpg", u"f_2.jpg"}, {u"f_4.jpg", u"f_3.jpg"}},
                 {u"f_2.jpg>f_1.jpg", u"f_3.jpg>f_2.jpg", u"f_4.jpg>f_3.jpg"},
                 {},
                 {u"f_1.jpg", u"f_2.jpg", u"f_3.jpg"}},
        MoveCase{"a swap goes through one temporary name",
                 true,
                 {u"a.txt", u"b.txt", u"c.txt"},
                 {{u"a.txt", u"b.txt"}, {u"b.txt", u"a.txt"}},
                 {u"a.txt>~orvalis-m-a.txt", u"b.txt>a.txt", u"~orvalis-m-a.txt>b.txt"},
                 {},
                 {u"a.txt", u"b.txt", u"c.txt"}},
        MoveCase{"a rotation of three takes four renames",
                 true,
                 {u"a", u"b", u"c"},
                 {{u"a", u"b"}, {u"b", u"c"}, {u"c", u"a"}},
                 {u"a>~orvalis-m-a", u"c>a", u"b>c", u"~orvalis-m-a>b"},
                 {},
                 {u"a", u"b", u"c"}},
        MoveCase{"two cycles and a chain in one folder each keep to themselves",
                 true,
                 {u"a", u"b", u"c", u"d", u"e", u"x", u"y"},
                 {{u"a", u"b"}, {u"b", u"a"}, {u"x", u"z"}, {u"c", u"d"}, {u"d", u"e"}, {u"e", u"c"}, {u"y", u"x"}},
                 {u"x>z", u"y>x", u"a>~orvalis-m-a", u"b>a", u"~orvalis-m-a>b", u"c>~orvalis-m-c", u"e>c", u"d>e",
                  u"~orvalis-m-c>d"},
                 {},
                 {u"a", u"b", u"c", u"d", u"e", u"x", u"z"}},
        MoveCase{"a chain into a name a file outside the job holds is left alone, file by file",
                 true,
                 {u"a", u"b", u"c", u"keep", u"w"},
                 {{u"a", u"b"}, {u"b", u"c"}, {u"c", u"keep"}, {u"w", u"v"}},
                 {u"w>v"},
                 {u"a taken", u"b taken", u"c taken"},
                 {u"a", u"b", u"c", u"keep", u"v"}},
        MoveCase{"a chain into a taken name whose search still finds is refused",
                 true,
                 {u"a", u"b", u"keep"},
                 {{u"a", u"b", true}, {u"b", u"keep", true}},
                 {},
                 {u"a refused", u"b refused"},
                 {u"a", u"b", u"keep"}},
        MoveCase{"a file left alone for a folder keeps the name the file before it wanted",
                 true,
                 {u"p1", u"p2", u"p3\\", u"q1", u"q2"},
                 {{u"p1", u"p2"}, {u"p2", u"p3"}, {u"q1", u"q2"}, {u"q2", u"q1"}},
                 {u"q1>~orvalis-m-q1", u"q2>q1", u"~orvalis-m-q1>q2"},
                 {u"p1 taken", u"p2 taken"},
                 {u"p1", u"p2", u"p3", u"q1", u"q2"}},
        MoveCase{"two files ending with one name are the same name, and the file wanting one's name stays too",
                 true,
                 {u"a", u"b", u"c", u"d"},
                 {{u"a", u"X"}, {u"b", u"x"}, {u"c", u"a"}, {u"d", u"e"}},
                 {u"d>e"},
                 {u"a same", u"b same", u"c taken"},
                 {u"a", u"b", u"c", u"e"}},
        MoveCase{"a case swap is a cycle where the volume ignores case",
                 true,
                 {u"a.txt", u"b.txt"},
                 {{u"a.txt", u"B.txt"}, {u"b.txt", u"A.txt"}},
                 {u"a.txt>~orvalis-m-a.txt", u"b.txt>A.txt", u"~orvalis-m-a.txt>B.txt"},
                 {},
                 {u"A.txt", u"B.txt"}},
        MoveCase{"a case swap is two free renames where the volume tells case apart",
                 false,
                 {u"a.txt", u"b.txt"},
                 {{u"a.txt", u"B.txt"}, {u"b.txt", u"A.txt"}},
                 {u"a.txt>B.txt", u"b.txt>A.txt"},
                 {},
                 {}},
        MoveCase{"a change of case only is one step with a temporary name reserved for a volume that keeps the old spelling",
                 true,
                 {u"photo.JPG", u"other.jpg"},
                 {{u"photo.JPG", u"photo.jpg"}},
                 {u"photo.JPG>photo.jpg"},
                 {},
                 {u"other.jpg", u"photo.jpg"},
                 {u"photo.JPG>~orvalis-m-photo.JPG"}},
        MoveCase{"a change of case only reserves a temporary name no name of the folder, of the job or of a cycle has",
                 true,
                 {u"a", u"b", u"c", u"x", u"~ORVALIS-m-c"},
                 {{u"a", u"b"}, {u"b", u"a"}, {u"c", u"C"}, {u"x", u"~orvalis-m.2-c"}},
                 {u"c>C", u"x>~orvalis-m.2-c", u"a>~orvalis-m-a", u"b>a", u"~orvalis-m-a>b"},
                 {},
                 {u"C", u"a", u"b", u"~ORVALIS-m-c", u"~orvalis-m.2-c"},
                 {u"c>~orvalis-m.3-c"}},
        MoveCase{"a change of case only is a rename like any other where the volume tells case apart",
                 false,
                 {u"photo.JPG"},
                 {{u"photo.JPG", u"photo.jpg"}},
                 {u"photo.JPG>photo.jpg"},
                 {},
                 {}},
        MoveCase{"a temporary name differs from every name of the folder and of the job",
                 true,
                 {u"a", u"b", u"~orvalis-m-a"},
                 {{u"a", u"b"}, {u"b", u"a"}, {u"~orvalis-m-a", u"~ORVALIS-m.2-a"}},
                 {u"~orvalis-m-a>~ORVALIS-m.2-a", u"a>~orvalis-m.3-a", u"b>a", u"~orvalis-m.3-a>b"},
                 {},
                 {u"a", u"b", u"~ORVALIS-m.2-a"}}),
    testing_support::CaseName{});

// Checks the cut in the unit each volume counts by, UTF-16 units on Windows and bytes on POSIX,
// and that a short name is kept whole.
TEST(TemporaryNameTest, IsCutToTheVolumesLimitWithoutSplittingACharacterNorEndingInADotOrSpace) {
  FakeFileSystem windows;
  // 255 units on Windows: the mark's 11 units leave 244 of the name, and the cut there lands
  // after "x ." , which the volume would not keep.
  const Text name = Text(241, u'x') + u" .😀tail.jpg";
  // The 241 x's, the space and the dot make 243 units. The emoji needs units 244 and 245, so it is
  // dropped whole, and then the dot and the space go too, leaving 241. The extension gets no
  // special treatment.
  const Text temporary = temporaryNameFor(windows, kMark, name);
  EXPECT_EQ(temporary, u"~orvalis-m-" + Text(241, u'x'));

  // A character of two units that would straddle the limit goes whole.
  const Text pair = Text(243, u'y') + u"😀z";
  // The pair would take units 244 and 245 where 244 is the last allowed, so 243 y's remain and the
  // result is one unit short of the limit.
  EXPECT_EQ(temporaryNameFor(windows, kMark, pair), u"~orvalis-m-" + Text(243, u'y'));

  // 255 bytes on POSIX: "é" is two, so 122 of them fit beside the mark's 11 bytes.
  PosixFileSystem posix;
  const Text accented(200, u'é');
  // 122 × 2 + 11 = 255 bytes, which fills the limit exactly.
  EXPECT_EQ(temporaryNameFor(posix, kMark, accented), u"~orvalis-m-" + Text(122, u'é'));
  EXPECT_EQ(temporaryNameFor(posix, kMark, u"short.txt"), u"~orvalis-m-short.txt");
}

// A folder of 10,000 files put into a random order: planned, then made on the fake volume, where
// a move onto a name that is there fails; at the end every file has the name the plan gave it.
TEST(MovePlanPermutationTest, PutsTenThousandFilesIntoARandomOrderWithoutEverMovingOntoAName) {
  constexpr std::size_t kFiles = 10000;
  FakeFileSystem fake;
  fake.addFolder(kFolder);
  std::vector<Text> names;
  for (std::size_t i = 0; i < kFiles; ++i) {
    Text name = u"IMG_";
    // to_string gives char; its digits are ASCII, so widening each one yields the same character
    // in UTF-16.
    for (const char c : std::to_string(i)) name += static_cast<char16_t>(c);
    names.push_back(name + u".jpg");
    fake.addFile(kFolder + u"\\" + names.back());
  }
  std::vector<std::size_t> order(kFiles);
  // After the shuffle, order[i] is the index of the name that file i must end up with; being a
  // permutation, it gives each name to exactly one file.
  std::iota(order.begin(), order.end(), 0);
  // The fixed seed repeats the generator's sequence. How shuffle uses it is left to the standard
  // library, so the checks below hold for whatever order comes out.
  std::mt19937 random(20270103);
  std::shuffle(order.begin(), order.end(), random);

  // Identities recorded by name before the moves. The set of names is the same afterwards, so only
  // identities can tell whether the right file got each name.
  std::map<Text, FileIdentity> before;
  {
    auto listing = fake.openListing(kFolder);
    ListingEntry entry;
    while (listing->next(entry)) {
      // The listing includes the folder's own entries "." and "..", which would spoil the count
      // checked later.
      if (entry.name != u"." && entry.name != u"..") before[entry.name] = entry.identity;
    }
  }
  std::vector<MoveRequest> requests;
  for (std::size_t i = 0; i < kFiles; ++i) {
    // A file already in its place is not requested but stays in listed. No other file wants its
    // name, so each requested target belongs to a file that also moves.
    if (order[i] != i) requests.push_back({names[i], names[order[i]], true});
  }
  const std::vector<TextView> listed(names.begin(), names.end());
  ListedNameSet listedNames(fake, listed);
  const MovePlan plan = planMoves(fake, MoveRequestList(requests), listedNames, kMark);
  // Not one file may be left alone: each target is freed by another request. With names only
  // exchanged among the files there are no free ends, so each request belongs to a cycle, and each
  // cycle costs one step more.
  ASSERT_EQ(plan.moving(), requests.size());
  EXPECT_EQ(plan.steps.size(), requests.size() + plan.cycles.size());

  for (const MoveStep& step : plan.steps) {
    const auto [from, to] = namesOf(plan, requests, step);
    // A target still held stops the test here, before the final comparison could blame the wrong
    // file.
    ASSERT_EQ(fake.move(kFolder + u"\\" + from, kFolder + u"\\" + to), MoveResult::Moved) << printable(from) << " > " << printable(to);
  }
  std::map<Text, FileIdentity> after;
  {
    auto listing = fake.openListing(kFolder);
    ListingEntry entry;
    while (listing->next(entry)) {
      if (entry.name != u"." && entry.name != u"..") after[entry.name] = entry.identity;
    }
  }
  // The same count as at the start means that no file was lost and no temporary name was left
  // behind in addition.
  ASSERT_EQ(after.size(), kFiles);
  for (std::size_t i = 0; i < kFiles; ++i) {
    // Checked before the lookup, because operator[] on a map would insert an empty entry for a
    // missing name.
    ASSERT_TRUE(after.contains(names[order[i]])) << printable(names[order[i]]);
    // If order[0] is 5, the file now called IMG_5.jpg must have the identity IMG_0.jpg had before.
    EXPECT_EQ(after[names[order[i]]], before[names[i]]) << printable(names[i]);
  }
}

}  // namespace
}  // namespace orvalis
