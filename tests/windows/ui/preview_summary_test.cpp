// What the workbench says without a window: the characters of a new name the rule wrote, and
// the summary of a rule that cannot run or has nothing to rename.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <memory>
#include <vector>

#include "engine/conversions.h"
#include "engine/rename_plan.h"
#include "engine/rename_rule.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_text_services.h"
#include "ui/preview_text.h"

namespace orvalis::ui {

void PrintTo(const NamePiece& piece, std::ostream* out) {
  *out << (piece.written ? "written " : "kept ") << ::testing::PrintToString(toWide(piece.text));
}

namespace {

using Pieces = std::vector<NamePiece>;

// The pieces a new name is drawn in, for the characters a rule says it wrote.
TEST(NewNamePieces, AreTheWrittenAndKeptRunsOfTheNameEachSpelledOut) {
  EXPECT_EQ(newNamePieces(u"trip_1.jpg", {{0, 5}}), (Pieces{{u"trip_", true}, {u"1.jpg", false}}));
  EXPECT_EQ(newNamePieces(u"a_01_b.txt", {{2, 2}, {5, 1}}),
            (Pieces{{u"a_", false}, {u"01", true}, {u"_", false}, {u"b", true}, {u".txt", false}}));
  EXPECT_EQ(newNamePieces(u"a.txt", {}), (Pieces{{u"a.txt", false}}));
  EXPECT_EQ(newNamePieces(u"ab", {{0, 2}}), (Pieces{{u"ab", true}}));
  // A tab the rule wrote is spelled out within its piece.
  EXPECT_EQ(newNamePieces(u"x\ty", {{1, 1}}), (Pieces{{u"x", false}, {u"\\t", true}, {u"y", false}}));
  // A span past the end of a name stored shorter is cut to it.
  EXPECT_EQ(newNamePieces(u"abc", {{1, 5}}), (Pieces{{u"a", false}, {u"bc", true}}));
  EXPECT_EQ(newNamePieces(u"", {}), Pieces{});
}

// What the workbench highlights in a new name is what the rule wrote, not what differs from the
// old name: all of 京都_009 where DSC_9 and 京都_009 share their last character.
struct HighlightCase {
  const char* edge;
  RenameRequest rule;
  Text name, newName;
  Pieces pieces;
  friend void PrintTo(const HighlightCase& c, std::ostream* out) { *out << c.edge; }
};

class WrittenCharacters : public ::testing::TestWithParam<HighlightCase> {};

TEST_P(WrittenCharacters, AreTheOnesTheRuleWrote) {
  const std::unique_ptr<TextServices> services = makePlatformTextServices();
  const HighlightCase& c = GetParam();
  const RenameRule rule(c.rule, services.get(), kCharactersWindowsNamesCannotHold);
  ASSERT_EQ(rule.problem(), RuleProblem::None);
  Text newName;
  ASSERT_EQ(rule.apply(c.name, 0, newName), RuleMatch::Found);
  ASSERT_EQ(toWide(newName), toWide(c.newName));
  EXPECT_EQ(newNamePieces(newName, rule.writtenSpans(c.name, newName)), c.pieces);
}

RenameRequest numbered() {
  RenameRequest request{.searchText = u"DSC_\\d+", .replacementText = u"京都_{n}", .regexOn = true};
  request.numbering = {.on = true, .start = 9, .step = 1, .width = 3};
  return request;
}

RenameRequest fullKana() {
  RenameRequest request;
  request.conversions.kana = WidthConversion::Full;
  return request;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, WrittenCharacters,
    ::testing::Values(
        HighlightCase{"number_written_after_a_word", numbered(), u"DSC_9.jpg", u"京都_009.jpg",
                      {{u"京都_009", true}, {u".jpg", false}}},
        HighlightCase{"kana_made_full_width", fullKana(), u"ｶﾞｸｾｲ.txt", u"ガクセイ.txt",
                      {{u"ガクセイ", true}, {u".txt", false}}},
        HighlightCase{"two_parts_swapped",
                      {.searchText = u"^(\\w+)-(\\w+)", .replacementText = u"$2-$1", .regexOn = true},
                      u"kyoto-2024.jpg", u"2024-kyoto.jpg", {{u"2024-kyoto", true}, {u".jpg", false}}}),
    [](const ::testing::TestParamInfo<HighlightCase>& info) { return std::string(info.param.edge); });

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
