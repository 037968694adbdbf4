// The rename rule on its own and at the start of a run: what it refuses, in which order, before
// anything of the tree is read, and the inputs no table row shows.
#include "engine/rename_rule.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/rename_run.h"
#include "support/fake_file_system.h"
#include "support/recording_notifier.h"
#include "support/test_text_services.h"

namespace orvalis {
namespace {

using namespace testing;

RenameRequest regexRequest(Text search, Text replacement) {
  RenameRequest request;
  request.folder = u"C:\\t";
  request.searchText = std::move(search);
  request.replacementText = std::move(replacement);
  request.regexOn = true;
  return request;
}

TEST(RenameRuleRefusals, ComeAfterTheFolderAndTheReplacementsCharactersAndBeforeTheTreeIsListed) {
  FakeFileSystem fs;
  fs.addFolder(u"C:\\t");
  fs.failListing(u"C:\\t");  // listing it would give the cannot-list warning instead
  RunControl control;
  control.textServices = &testTextServices();
  struct Case {
    Text folder;
    Text replacement;
    Text warning;
  };
  const Case cases[] = {
      {u"C:\\missing", u"x", u"warning: フォルダが見つかりません。"},
      {u"C:\\t", u"x:", u"warning: ファイル名に使えない文字が含まれます。"},
      {u"C:\\t", u"x", u"warning: 正規表現が正しくありません（3 文字目: ) がありません）。"},
  };
  for (const Case& c : cases) {
    RecordingNotifier notifier;
    RenameRequest request = regexRequest(u"a(", c.replacement);
    request.folder = c.folder;
    EXPECT_EQ(runRename(fs, notifier, request, control), RunOutcome::Refused);
    EXPECT_EQ(notifier.shown, std::vector<Text>{c.warning});
  }
}

TEST(RenameRule, ReadsBadInputAsTextOrRefusesItWithAPosition) {
  const TextServices& services = testTextServices();
  // Half of a surrogate pair is a character of its own, in the pattern as in the name.
  const RenameRule halfPair(regexRequest(u"\xD800(a)", u"$1"), &services);
  Text newName;
  EXPECT_EQ(halfPair.apply(u"x\xD800" u"a.txt", 0, newName), RuleMatch::Found);
  EXPECT_EQ(newName, u"xa.txt");
  // A character beyond U+FFFF is one character, never two halves that "." could split.
  const RenameRule oneCharacter(regexRequest(u"^.", u"_"), &services);
  EXPECT_EQ(oneCharacter.apply(u"\U00020BB7.txt", 0, newName), RuleMatch::Found);
  EXPECT_EQ(newName, u"_.txt");
  // Ten thousand open groups: Boost stops reading at its nesting limit, which is not a fault of
  // the pattern's, and says where.
  const RenameRule deep(regexRequest(Text(10000, u'('), u"x"), &services);
  EXPECT_EQ(deep.problem(), RuleProblem::PatternTooDeep);
  EXPECT_EQ(deep.problemMessage(), u"正規表現のかっこの入れ子が深すぎます（401 文字目）。");
  // A group number past every group, however many digits it has.
  const RenameRule farGroup(regexRequest(u"(a)", u"$99999999999999999999"), &services);
  EXPECT_EQ(farGroup.problem(), RuleProblem::MissingGroup);
  // ${n} and $+{name} read as Boost reads them; a lone "$" is itself.
  const RenameRule formats(regexRequest(u"(?<y>a)(b)", u"${2}$+{y}$"), &services);
  EXPECT_EQ(formats.problem(), RuleProblem::None);
  EXPECT_EQ(formats.apply(u"ab.txt", 0, newName), RuleMatch::Found);
  EXPECT_EQ(newName, u"ba$.txt");
}

// A regular expression's replacement is Boost's format: a group's name and an escaped brace are
// its own, and "{n}" outside them is the number.
TEST(RenameRule, NumbersAtEachNTypedNeverInsideAGroupsNameNorAfterAnEscapedBrace) {
  RenameRequest request = regexRequest(u"(?<n>\\d+)", u"$+{n}-{n}\\{n}");
  request.numbering = {.on = true, .start = 7, .width = 1};
  const RenameRule rule(request, &testTextServices());
  ASSERT_EQ(rule.problem(), RuleProblem::None);
  Text newName;
  EXPECT_EQ(rule.apply(u"0001.txt", 0, newName), RuleMatch::Found);
  EXPECT_EQ(newName, u"0001-7{n}.txt");
}

struct FaultCase {
  const char* title;
  Text pattern;
  Text replacement;
  Text message;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.title; }

class RenameRuleFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(RenameRuleFaults, SayWhereAndWhatIsWrong) {
  const RenameRule rule(regexRequest(GetParam().pattern, GetParam().replacement), &testTextServices());
  EXPECT_EQ(rule.problemMessage(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, RenameRuleFaults,
    ::testing::Values(
        // Boost gives an unclosed "(" and a stray ")" one kind: the character there tells them apart.
        FaultCase{"ParenNeverClosed", u"(\\d{4})-(\\d{2})-(\\d{2})(.*", u"x", u"正規表現が正しくありません（27 文字目: ) がありません）。"},
        FaultCase{"ParenNeverOpened", u"a)b", u"x", u"正規表現が正しくありません（2 文字目: 対応する ( がありません）。"},
        FaultCase{"BracketNeverClosed", u"[ab", u"x", u"正規表現が正しくありません（4 文字目: ] がありません）。"},
        FaultCase{"RepeatCountReversed", u"a{3,1}", u"x", u"正規表現が正しくありません（5 文字目: { } の中の回数が正しくありません）。"},
        FaultCase{"EscapeAtTheEnd", u"a\\", u"x", u"正規表現が正しくありません（3 文字目: \\ の後が正しくありません）。"},
        FaultCase{"UnknownClassName", u"[[:foo:]]", u"x", u"正規表現が正しくありません（4 文字目: 文字クラスの名前か文字の範囲が正しくありません）。"},
        FaultCase{"BackReferenceToNoGroup", u"(a)\\2", u"x", u"正規表現が正しくありません（6 文字目: 後方参照するグループがありません）。"},
        FaultCase{"NothingToRepeat", u"*a", u"x", u"正規表現が正しくありません（1 文字目: 繰り返すものがありません）。"},
        FaultCase{"UnknownGroupSyntax", u"(?z)", u"x", u"正規表現が正しくありません（1 文字目: (? の後が正しくありません）。"},
        // A group the replacement names: the first one missing, as typed, and how many there are.
        FaultCase{"BracedGroupPastTheLast", u"(a)(b)", u"$1${3}$4", u"置換文字列が正規表現にないグループを参照しています。（${3} に当たるグループがありません。グループは 2 個です。）"},
        FaultCase{"GroupOfAPatternWithNone", u"a", u"$1", u"置換文字列が正規表現にないグループを参照しています。（$1 に当たるグループがありません。グループは 0 個です。）"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.title); });

TEST(RenameRule, RefusesNumberingOutOfItsBoundsWhateverAsksForIt) {
  struct Case {
    std::uint64_t step;
    unsigned width;
    RuleProblem problem;
    Text message;
  };
  const Case cases[] = {
      {1, 1, RuleProblem::None, u""},
      {UINT64_MAX, kWidestNumber, RuleProblem::None, u""},
      {0, 3, RuleProblem::NumberStep, u"増分には 1 以上の整数を入れてください。"},
      {1, 0, RuleProblem::NumberWidth, u"桁数には 1 から 255 までの整数を入れてください。"},
      {1, kWidestNumber + 1, RuleProblem::NumberWidth, u"桁数には 1 から 255 までの整数を入れてください。"},
  };
  for (const Case& c : cases) {
    RenameRequest request = regexRequest(u"^", u"{n}_");
    request.numbering.on = true;
    request.numbering.step = c.step;
    request.numbering.width = c.width;
    EXPECT_EQ(numberingProblem(request.numbering), c.problem) << c.step << " " << c.width;
    const RenameRule rule(request, &testTextServices());
    EXPECT_EQ(rule.problem(), c.problem);
    EXPECT_EQ(rule.problemMessage(), c.message);
    // Without numbering its values mean nothing and refuse nothing.
    request.numbering.on = false;
    EXPECT_EQ(RenameRule(request, &testTextServices()).problem(), RuleProblem::None);
  }
}

// The characters of a new name the rule wrote, for the workbench to mark.
struct SpansCase {
  const char* title;
  RenameRequest request;
  Text name;
  std::uint64_t number;
  Text newName;
  NameSpans written;
};

void PrintTo(const SpansCase& c, std::ostream* out) { *out << c.title; }

RenameRequest ruleOf(Text search, Text replacement, void (*more)(RenameRequest&) = nullptr) {
  RenameRequest request;
  request.searchText = std::move(search);
  request.replacementText = std::move(replacement);
  if (more) more(request);
  return request;
}

class RenameRuleSpans : public ::testing::TestWithParam<SpansCase> {};

TEST_P(RenameRuleSpans, MarkWhatTheRuleWroteAndNothingElse) {
  const SpansCase& c = GetParam();
  const RenameRule rule(c.request, &testTextServices());
  ASSERT_EQ(rule.problem(), RuleProblem::None);
  Text newName;
  NameSpans written;
  ASSERT_EQ(rule.apply(c.name, c.number, newName, written), RuleMatch::Found);
  EXPECT_EQ(newName, c.newName);
  EXPECT_EQ(written, c.written);
  // The same from the plan's two names alone, without the number.
  EXPECT_EQ(rule.writtenSpans(c.name, c.newName), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RenameRuleSpans,
    ::testing::Values(
        // The number is the replacement's, its 9 as much as its zeros.
        SpansCase{"NumberedReplacement",
                  ruleOf(u"^DSC_\\d+", u"京都_{n}",
                         [](RenameRequest& r) {
                           r.regexOn = true;
                           r.numbering = {.on = true, .start = 9, .step = 1, .width = 3};
                         }),
                  u"DSC_9.jpg", 0, u"京都_009.jpg", {{0, 6}}},
        // A number wider than its width.
        SpansCase{"NumberPastItsWidth",
                  ruleOf(u"", u"{n}_", [](RenameRequest& r) { r.numbering = {.on = true, .start = 1000, .width = 2}; }),
                  u"a.txt", 0, u"1000_a.txt", {{0, 5}}},
        // Every replacement; what a group brings in is the replacement's too; a swap is all written.
        SpansCase{"EveryLiteralReplacement", ruleOf(u"a", u"xy", [](RenameRequest& r) { r.replaceAllOn = r.ignoreCaseOn = true; }),
                  u"A_b_a.txt", 0, u"xy_b_xy.txt", {{0, 2}, {5, 2}}},
        SpansCase{"SwapOfTwoGroups", ruleOf(u"^(\\w+?)_(\\w+)", u"$2_$1", [](RenameRequest& r) { r.regexOn = true; }),
                  u"2024_旅行.jpg", 0, u"旅行_2024.jpg", {{0, 7}}},
        SpansCase{"AdjacentMatchesAreOneSpan", ruleOf(u"\\d", u"#", [](RenameRequest& r) { r.regexOn = r.replaceAllOn = true; }),
                  u"a12b.txt", 0, u"a##b.txt", {{1, 2}}},
        // Converted characters, beside the replacement's; the extension is left as it was.
        SpansCase{"ReplacementAndConvertedCharacters",
                  ruleOf(u"IMG", u"ＰＩＣ",
                         [](RenameRequest& r) {
                           r.conversions.alnum = WidthConversion::Half;
                           r.conversions.letterCase = CaseConversion::Lower;
                         }),
                  u"IMG_ABC_1.JPG", 0, u"pic_abc_1.JPG", {{0, 3}, {4, 3}}},
        SpansCase{"ConvertedExtensionOnly",
                  ruleOf(u"", u"", [](RenameRequest& r) {
                    r.conversions.letterCase = CaseConversion::Lower;
                    r.conversions.scope = ConversionScope::Extension;
                  }),
                  u"IMG_1.JPG", 0, u"IMG_1.jpg", {{6, 3}}},
        // Kana that join their sound marks change the length: what changed is still found.
        SpansCase{"KanaJoinedWithTheirSoundMarks",
                  ruleOf(u"", u"", [](RenameRequest& r) { r.conversions.kana = WidthConversion::Full; }),
                  u"ab ｶﾞｸｾｲ.txt", 0, u"ab ガクセイ.txt", {{3, 4}}},
        SpansCase{"KanaJoinedAfterAReplacement",
                  ruleOf(u"x", u"ﾃﾞ", [](RenameRequest& r) { r.conversions.kana = WidthConversion::Full; }),
                  u"xｶﾞ_ab.txt", 0, u"デガ_ab.txt", {{0, 2}}},
        // A character beyond U+FFFF whose case changes only in its second half is marked whole.
        SpansCase{"CharacterBeyondTheBasicPlaneWhole",
                  ruleOf(u"", u"", [](RenameRequest& r) { r.conversions.letterCase = CaseConversion::Upper; }),
                  u"a\U00010428.txt", 0, u"A\U00010400.txt", {{0, 3}}},
        // The whole name before the extension.
        SpansCase{"WholeName",
                  ruleOf(u"", u"trip_{n}", [](RenameRequest& r) {
                    r.wholeNameOn = true;
                    r.numbering = {.on = true, .start = 12};
                  }),
                  u"IMG_0001.jpg", 0, u"trip_12.jpg", {{0, 7}}}),
    [](const ::testing::TestParamInfo<SpansCase>& info) { return std::string(info.param.title); });

TEST(RenameRuleSpans, EndWhereTheNameTheVolumeStoresEnds) {
  RenameRequest request = ruleOf(u"", u"x{n}.", [](RenameRequest& r) {
    r.wholeNameOn = true;
    r.numbering.on = true;
  });
  const RenameRule rule(request, &testTextServices());
  // "x1." is stored as "x1" where the volume drops a trailing dot.
  EXPECT_EQ(rule.writtenSpans(u"README", u"x1"), (NameSpans{{0, 2}}));
  // A name the rule does not find has nothing written.
  const RenameRule literal(ruleOf(u"zz", u"y", [](RenameRequest& r) { r.replaceAllOn = r.ignoreCaseOn = true; }),
                           &testTextServices());
  EXPECT_EQ(literal.writtenSpans(u"a.txt", u"a.txt"), NameSpans{});
}

TEST(RenameRule, WholeNameWithNothingToPutInItsPlaceIsRefused) {
  RenameRequest request = regexRequest(u"", u"");
  request.regexOn = false;
  request.wholeNameOn = true;
  const RenameRule rule(request, &testTextServices());
  EXPECT_EQ(rule.problem(), RuleProblem::WholeNameEmpty);
  EXPECT_EQ(rule.problemMessage(), u"名前全体を置き換えるには置換文字列を入れてください。");
}

TEST(RenameRule, ClassicRequestRewritesAsRewriteNameDoes) {
  RenameRequest request;
  request.searchText = u"a";
  request.replacementText = u"{n}";
  request.replaceAllOn = true;
  const RenameRule rule(request, nullptr);
  EXPECT_TRUE(rule.isClassic());
  Text newName;
  EXPECT_EQ(rule.apply(u"aba.txt", 7, newName), RuleMatch::Found);
  EXPECT_EQ(newName, u"{n}b{n}.txt");  // without numbering, {n} is plain text
}

TEST(RenameRuleStop, AStopBeforeTheCheckRenamesNothing) {
  FakeFileSystem fs;
  fs.addFolder(u"C:\\t");
  fs.addFolder(u"C:\\t\\sub");
  fs.addFile(u"C:\\t\\a.txt");
  fs.addFile(u"C:\\t\\sub\\b.txt");
  const std::atomic<bool> stop{true};
  RunControl control;
  control.textServices = &testTextServices();
  control.stop = &stop;
  RenameRequest request = regexRequest(u"^", u"{n}_");
  request.numbering.on = true;
  request.subfoldersOn = true;
  RecordingNotifier notifier;
  EXPECT_EQ(runRename(fs, notifier, request, control), RunOutcome::Stopped);
  EXPECT_TRUE(fs.moves().empty()) << fs;
}

}  // namespace
}  // namespace orvalis
