// The one check every job starts from: the folder made clean by its letters alone, and the
// request's folder replaced by it for the plan, the run and the journal.
#include "engine/checked_request.h"

#include <gtest/gtest.h>

#include "case_name.h"
#include "engine/rename_plan.h"
#include "support/fake_file_system.h"
#include "support/recording_notifier.h"
#include "support/shown_messages.h"

namespace orvalis {
namespace {

using namespace testing;

struct CleanCase {
  const char* name;
  const char16_t* typed;
  const char16_t* clean;
};

// GoogleTest finds this overload through the argument's namespace and prints a failing case by its
// name instead of its bytes.
void PrintTo(const CleanCase& c, std::ostream* out) { *out << c.name; }

class CleanPathTest : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanPathTest, ResolvesDotsAndSeparatorsByTheLettersAlone) {
  EXPECT_EQ(cleanPath(GetParam().typed), GetParam().clean);
}

// A ".." takes the nearest name still standing, and is kept only where a relative path has none
// left: in "..\a\..\..\b" the first stays, the second removes "a" and the third stays, giving
// "..\..\b". Under a root it is dropped instead.
const CleanCase kCleanCases[] = {
    {"AlreadyClean", u"C:\\photos\\2024", u"C:\\photos\\2024"},
    {"TrailingSeparatorDropped", u"C:\\photos\\", u"C:\\photos"},
    {"DotNamesDropped", u"C:\\photos\\.\\2024\\.", u"C:\\photos\\2024"},
    {"DoubledSeparatorsJoined", u"C:\\photos\\\\2024//x", u"C:\\photos\\2024\\x"},
    {"DotDotTakesTheNameBefore", u"C:\\photos\\2023\\..\\2024", u"C:\\photos\\2024"},
    {"NothingAboveTheDriveRoot", u"C:\\..\\..\\photos", u"C:\\photos"},
    {"TheDriveRootKeepsItsSeparator", u"C:\\photos\\..\\", u"C:\\"},
    {"ForwardSlashesOnADriveBecomeBackslashes", u"C:/photos/./2024/", u"C:\\photos\\2024"},
    {"AShareIsItsRoot", u"\\\\server\\share\\..\\photos\\.", u"\\\\server\\share\\photos"},
    {"APosixPathKeepsItsSlashes", u"/home/a/./d//", u"/home/a/d"},
    {"NothingAboveThePosixRoot", u"/../tmp/..", u"/"},
    {"ARelativePathMayBeginAbove", u"..\\a\\..\\..\\b", u"..\\..\\b"},
    {"ARelativePathThatComesToNothingIsItsFolder", u"a\\..", u"."},
    {"NamesTheOrdinaryFormWouldChangeStayAsTyped", u"C:\\con\\photos. \\x", u"C:\\con\\photos. \\x"},
    {"TheLongFormIsKeptAsItIs", u"\\\\?\\C:\\a\\.\\b\\", u"\\\\?\\C:\\a\\.\\b\\"},
};

INSTANTIATE_TEST_SUITE_P(Paths, CleanPathTest, ::testing::ValuesIn(kCleanCases), testing_support::CaseName{});

// The typed folder comes down to "C:\t": ".." takes "sub", then "." and the last separator go.
TEST(CheckedRequest, PlansTheFolderAsItsCleanPathAndKeepsNoneOfWhatWasTyped) {
  FakeFileSystem fs;
  fs.addFolder(u"C:\\t");
  // Left empty, so a planned row can come only from "C:\t".
  fs.addFolder(u"C:\\t\\sub");
  fs.addFile(u"C:\\t\\a.txt");
  RecordingNotifier notifier;
  RenamePlan plan;
  ASSERT_EQ(planRename(fs, notifier, {.folder = u"C:\\t\\sub\\..\\.\\", .searchText = u"a", .replacementText = u"b"},
                       plan),
            PlanOutcome::Planned);
  // An assertion that ends the test, since the next lines index the first row.
  ASSERT_EQ(plan.rows().size(), 1u);
  // Rows are built on the clean folder; the typed one would leave "sub\..\." in the path.
  EXPECT_EQ(plan.path(plan.rows()[0]), u"C:\\t\\a.txt");
  EXPECT_EQ(plan.newPath(plan.rows()[0]), u"C:\\t\\b.txt");
  EXPECT_EQ(notifier.shown, Messages{});
}

TEST(CheckedRequest, AFolderThatIsNotThereAfterCleaningIsNotFound) {
  FakeFileSystem fs;
  fs.addFolder(u"C:\\t");
  fs.addFile(u"C:\\t\\a.txt");
  RecordingNotifier notifier;
  // By the letters alone, as GetFullPathNameW reads it: "a.txt\.." is "C:\t".
  EXPECT_TRUE(checkedFolder(fs, notifier, u"C:\\t\\a.txt\\.."));
  // The path exists but names a file, which is refused just as a missing folder is.
  EXPECT_FALSE(checkedFolder(fs, notifier, u"C:\\t\\a.txt"));
  EXPECT_FALSE(checkedFolder(fs, notifier, u""));
  // Two messages for three calls: the accepted folder shows none, each refusal one. The
  // parentheses keep the macro from splitting the list at its comma.
  EXPECT_EQ(notifier.shown, (Messages{kFolderNotFound, kFolderNotFound}));
}

}  // namespace
}  // namespace orvalis
