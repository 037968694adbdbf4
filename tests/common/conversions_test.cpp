// What each conversion of a rename rule makes of a name, with the platform's own text services
// (the same table natively and under Wine): which characters each class takes, the fixed order script, width, case, the
// extension left alone, the sound marks joined and the forms a name cannot hold.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/conversions.h"
#include "platform_text_services.h"

namespace orvalis {
namespace {

const TextServices& testTextServices() { return testing_support::platformTextServices(); }

constexpr auto kHalf = WidthConversion::Half;
constexpr auto kFull = WidthConversion::Full;

struct ConversionCase {
  const char* label;
  const char16_t* name;
  Conversions conversions;
  const char16_t* expected;
  TextView cannotHold = kCharactersWindowsNamesCannotHold;
};

void PrintTo(const ConversionCase& row, std::ostream* out) { *out << row.label; }

class ConvertingAName : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConvertingAName, GivesTheExpectedName) {
  const ConversionCase& row = GetParam();
  EXPECT_EQ(convertName(row.name, row.conversions, testTextServices(), row.cannotHold),
            Text(row.expected));
}

const ConversionCase kConversionCases[] = {
    // Width, class by class: each class converts its own characters and nothing else.
    {"HalfAlnumTakesLettersAndDigitsOnly", u"ＩＭＧ＿００１　ｶﾞ.jpg", {.alnum = kHalf},
     u"IMG＿001　ｶﾞ.jpg"},
    {"FullAlnum", u"IMG_001.jpg", {.alnum = kFull}, u"ＩＭＧ_００１.jpg"},
    {"HalfSymbolTakesPunctuationAndSigns", u"Ａ＃（１）＿￥￠", {.symbol = kHalf}, u"Ａ#(１)_¥¢"},
    {"FullSymbol", u"a#(1)_¥", {.symbol = kFull}, u"a＃（1）＿￥"},
    {"HalfSpaceTakesTheIdeographicSpace", u"ａ　ｂ　ﾞ", {.space = kHalf}, u"ａ ｂ ﾞ"},
    {"FullSpace", u"a b", {.space = kFull}, u"a　b"},
    {"HalfKanaPartsTheSoundMarks", u"ガクセイ「パン」・ー。", {.kana = kHalf}, u"ｶﾞｸｾｲ｢ﾊﾟﾝ｣･ｰ｡"},
    {"FullKanaJoinsTheSoundMarks", u"ｶﾞｸｾｲ ﾊﾟﾝ", {.kana = kFull}, u"ガクセイ パン"},
    {"FullKanaLeavesHiraganaAndLetters", u"がｶAB", {.kana = kFull}, u"がカAB"},
    // The half forms a name cannot hold stay full-width: every one on Windows, \ and / on POSIX.
    {"HalfSymbolKeepsWhatWindowsNamesCannotHold", u"ａ＼／：＊？＂＜＞｜＃", {.symbol = kHalf},
     u"ａ＼／：＊？＂＜＞｜#"},
    {"HalfSymbolKeepsOnlySlashesOnPosix", u"＼／：＊？＂＜＞｜", {.symbol = kHalf},
     u"＼／:*?\"<>|", kCharactersPosixNamesCannotHold},
    // Script.
    {"KatakanaTakesHiragana", u"がくせい ゔ ゝ", {.script = ScriptConversion::Katakana},
     u"ガクセイ ヴ ヽ"},
    {"KatakanaLeavesTheDigraphYori", u"ゟ", {.script = ScriptConversion::Katakana}, u"ゟ"},
    {"HiraganaTakesFullWidthKatakana", u"ガクセイ ヴ", {.script = ScriptConversion::Hiragana},
     u"がくせい ゔ"},
    {"HiraganaTakesHalfWidthKatakanaWithTheirMarks", u"ｶﾞｸｾｲ ﾊﾟﾝ ｶｰﾄﾞ",
     {.script = ScriptConversion::Hiragana}, u"がくせい ぱん かーど"},
    {"HiraganaLeavesKatakanaWithoutATwin", u"ヷ ﾜﾞ ヿ ｶﾞ", {.script = ScriptConversion::Hiragana},
     u"ヷ ﾜﾞ ヿ が"},
    // Case: one character for one, every script.
    {"UpperLeavesSharpS", u"straße äｚ", {.letterCase = CaseConversion::Upper}, u"STRAßE ÄＺ"},
    {"Lower", u"ÄÖÜ ＡＢ IMG", {.letterCase = CaseConversion::Lower}, u"äöü ａｂ img"},
    // Title: words split at spaces, "_", "-" and "."; a word's first character upper, the rest lower.
    {"TitleOfEachWord", u"hello wORLD_foo-bar.baz ÄRGER ｓｈｏｐ", {.letterCase = CaseConversion::Title},
     u"Hello World_Foo-Bar.Baz Ärger Ｓｈｏｐ"},
    {"TitleSplitsWordsAtTheIdeographicSpace", u"abc　dEF.txt", {.letterCase = CaseConversion::Title},
     u"Abc　Def.txt"},
    {"TitleLeavesAWordThatStartsWithADigit", u"1st PLACE", {.letterCase = CaseConversion::Title}, u"1st Place"},
    // Capitalize: the first character upper, the rest as it is.
    {"CapitalizeOnlyTheFirst", u"ärger iM Büro", {.letterCase = CaseConversion::Capitalize}, u"Ärger iM Büro"},
    // The order is script, then width, then case, whatever the request asks for.
    {"HiraganaBeforeHalfKanaLeavesNoKatakana", u"がクｶ",
     {.script = ScriptConversion::Hiragana, .kana = kHalf}, u"がくか"},
    {"KatakanaBeforeHalfKana", u"がく", {.script = ScriptConversion::Katakana, .kana = kHalf},
     u"ｶﾞｸ"},
    {"WidthBeforeCase", u"ＩＭＧ_ａ", {.alnum = kHalf, .letterCase = CaseConversion::Lower},
     u"img_a"},
    // The extension.
    {"LeavesTheExtension", u"ｐｈｏｔｏ.ＪＰＧ", {.alnum = kHalf}, u"photo.ＪＰＧ"},
    {"ConvertsTheExtensionWhenAsked", u"ｐｈｏｔｏ.ＪＰＧ", {.alnum = kHalf, .scope = ConversionScope::Both},
     u"photo.JPG"},
    {"ConvertsOnlyTheExtensionAfterItsDot", u"ＩＭＧ_Paris.ＪＰＧ",
     {.alnum = kHalf, .letterCase = CaseConversion::Lower, .scope = ConversionScope::Extension}, u"ＩＭＧ_Paris.jpg"},
    {"ExtensionOnlyOfANameWithoutOne", u"README", {.letterCase = CaseConversion::Lower, .scope = ConversionScope::Extension},
     u"README"},
    {"ReadsOnlyTheLastDotsExtension", u"a.b.TXT", {.letterCase = CaseConversion::Lower},
     u"a.b.TXT"},
    {"NameThatIsAllExtensionStays", u".PROFILE", {.letterCase = CaseConversion::Lower},
     u".PROFILE"},
    {"NameWithoutExtensionConvertsWhole", u"A.B C", {.letterCase = CaseConversion::Lower},
     u"a.b c"},
    // Names outside every class, and broken text, come back as they were.
    {"LeavesKanjiAndHangul", u"写真ﾡ", {.alnum = kFull, .kana = kFull}, u"写真ﾡ"},
    {"LeavesAHalfOfASurrogatePair", u"\xD83D" u"ａ", {.alnum = kHalf,
     .letterCase = CaseConversion::Upper}, u"\xD83D" u"A"},
};

INSTANTIATE_TEST_SUITE_P(Rows, ConvertingAName, ::testing::ValuesIn(kConversionCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ComposingAName, ComposesADecomposedNameExtensionIncluded) {
  EXPECT_EQ(composedName(u"か\u3099く.ﾃ\u3099", testTextServices()), u"がく.ﾃ\u3099");
  EXPECT_EQ(composedName(u"Cafe\u0301.txt", testTextServices()), u"Café.txt");
  EXPECT_EQ(composedName(u"が", testTextServices()), u"が");
}

}  // namespace
}  // namespace orvalis
