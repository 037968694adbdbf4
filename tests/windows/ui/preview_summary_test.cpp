// What the workbench says without a window: the characters of a new name the rule changed, and
// the summary of a rule that cannot run or has nothing to rename.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/rename_plan.h"
#include "platform/win32/wide_text.h"
#include "ui/preview_text.h"

namespace orvalis::ui {
namespace {

struct RunCase {
  const char* edge;
  Text name, newName;
  std::size_t start, length;
  friend void PrintTo(const RunCase& c, std::ostream* out) { *out << c.edge; }
};

class ChangedCharacters : public ::testing::TestWithParam<RunCase> {};

TEST_P(ChangedCharacters, AreWhatIsLeftOnceTheSharedStartAndEndAreTakenOff) {
  const ChangedRun run = changedRun(GetParam().name, GetParam().newName);
  EXPECT_EQ(run.start, GetParam().start);
  EXPECT_EQ(run.length, GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ChangedCharacters,
    ::testing::Values(
        RunCase{"number_put_in_front", u"a.txt", u"01_a.txt", 0, 3},
        RunCase{"text_replaced", u"IMG_1.jpg", u"trip_1.jpg", 0, 4},
        RunCase{"extension_changed", u"a.txt", u"a.TXT", 2, 3},
        // a repeated letter is shared with the start first, not counted twice
        RunCase{"letter_doubled", u"ab.txt", u"abb.txt", 2, 1},
        // nothing of the new name is new
        RunCase{"characters_taken_out", u"a_b.txt", u"ab.txt", 0, 0},
        RunCase{"unchanged", u"a.txt", u"a.txt", 0, 0},
        // 😀 and 😁 share their first half: the run takes the whole pair
        RunCase{"one_of_a_surrogate_pair", u"a\U0001F600.txt", u"a\U0001F601.txt", 1, 2}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.edge); });

TEST(WorkbenchSummary, SaysTheReasonForAnInvalidRuleAndThatNothingChangesAndLetsNeitherRun) {
  const RenamePlan empty;
  const PreviewSummary invalid = previewSummary(empty, PlanOutcome::Invalid, u"正規表現が正しくありません（3 文字目）。");
  EXPECT_EQ(toWide(invalid.text), L"正規表現が正しくありません（3 文字目）。");
  EXPECT_FALSE(invalid.runnable);
  const PreviewSummary nothing = previewSummary(empty, PlanOutcome::Planned, u"");
  EXPECT_EQ(toWide(nothing.text), L"変更するファイルはありません。");
  EXPECT_FALSE(nothing.runnable);
}

}  // namespace
}  // namespace orvalis::ui
