// The platform's text services held to one table built from Unicode's own data, the same source
// on Linux (ICU) and on Windows (run under Wine). Where the platform decides otherwise than
// the data, the difference is listed here for that platform, and in the README.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/conversions.h"
#include "engine/text_services.h"
#include "platform_text_services.h"
#include "unicode_data.h"

#ifdef _WIN32
#include <windows.h>
#include <shlwapi.h>
#endif

namespace orvalis {
namespace {

using testing_support::codePointsOf;
using testing_support::normalizationLines;
using testing_support::textOf;
using testing_support::textOfCodePoints;
using testing_support::unicodeCharacters;

const TextServices& services() { return testing_support::platformTextServices(); }

// One line per case where the platform's answer differs from Unicode's.
using Differences = std::vector<std::string>;

// Where the platform decides otherwise than Unicode's data (the README lists the same).
#ifdef _WIN32
// Windows has no width for the backslash; a name cannot hold "\\" anyway, so the rules never ask.
const Differences kWidthDifferences = {
    "half U+FF3C gives U+FF3C, Unicode U+005C",
    "full U+005C gives U+005C, Unicode U+FF3C",
};
// Its case tables keep only the mappings that go both ways: titlecase digraphs, the Greek
// symbol variants, final sigma, the long s, dotless i, µ, the Kelvin, Ångström and Ohm signs and
// the capital sharp s stay as they are.
const Differences kCaseDifferences = {
    "upper U+00B5 gives U+00B5, Unicode U+039C",
    "lower U+0130 gives U+0130, Unicode U+0069",
    "upper U+0131 gives U+0131, Unicode U+0049",
    "upper U+017F gives U+017F, Unicode U+0053",
    "upper U+01C5 gives U+01C5, Unicode U+01C4",
    "lower U+01C5 gives U+01C5, Unicode U+01C6",
    "upper U+01C8 gives U+01C8, Unicode U+01C7",
    "lower U+01C8 gives U+01C8, Unicode U+01C9",
    "upper U+01CB gives U+01CB, Unicode U+01CA",
    "lower U+01CB gives U+01CB, Unicode U+01CC",
    "upper U+01F2 gives U+01F2, Unicode U+01F1",
    "lower U+01F2 gives U+01F2, Unicode U+01F3",
    "upper U+0345 gives U+0345, Unicode U+0399",
    "upper U+03C2 gives U+03C2, Unicode U+03A3",
    "upper U+03D0 gives U+03D0, Unicode U+0392",
    "upper U+03D1 gives U+03D1, Unicode U+0398",
    "upper U+03D5 gives U+03D5, Unicode U+03A6",
    "upper U+03D6 gives U+03D6, Unicode U+03A0",
    "upper U+03F0 gives U+03F0, Unicode U+039A",
    "upper U+03F1 gives U+03F1, Unicode U+03A1",
    "lower U+03F4 gives U+03F4, Unicode U+03B8",
    "upper U+03F5 gives U+03F5, Unicode U+0395",
    "upper U+1C80 gives U+1C80, Unicode U+0412",
    "upper U+1C81 gives U+1C81, Unicode U+0414",
    "upper U+1C82 gives U+1C82, Unicode U+041E",
    "upper U+1C83 gives U+1C83, Unicode U+0421",
    "upper U+1C84 gives U+1C84, Unicode U+0422",
    "upper U+1C85 gives U+1C85, Unicode U+0422",
    "upper U+1C86 gives U+1C86, Unicode U+042A",
    "upper U+1C87 gives U+1C87, Unicode U+0462",
    "upper U+1C88 gives U+1C88, Unicode U+A64A",
    "upper U+1E9B gives U+1E9B, Unicode U+1E60",
    "lower U+1E9E gives U+1E9E, Unicode U+00DF",
    "upper U+1FBE gives U+1FBE, Unicode U+0399",
    "lower U+2126 gives U+2126, Unicode U+03C9",
    "lower U+212A gives U+212A, Unicode U+006B",
    "lower U+212B gives U+212B, Unicode U+00E5",
};
const Differences kFoldDifferences = {
    "fold U+00B5 and U+039C differ",
    "fold U+0130 and U+0069 differ",
    "fold U+0131 and U+0049 differ",
    "fold U+017F and U+0053 differ",
    "fold U+01C5 and U+01C6 differ",
    "fold U+01C5 and U+01C4 differ",
    "fold U+01C8 and U+01C9 differ",
    "fold U+01C8 and U+01C7 differ",
    "fold U+01CB and U+01CC differ",
    "fold U+01CB and U+01CA differ",
    "fold U+01F2 and U+01F3 differ",
    "fold U+01F2 and U+01F1 differ",
    "fold U+0345 and U+0399 differ",
    "fold U+03C2 and U+03A3 differ",
    "fold U+03D0 and U+0392 differ",
    "fold U+03D1 and U+0398 differ",
    "fold U+03D5 and U+03A6 differ",
    "fold U+03D6 and U+03A0 differ",
    "fold U+03F0 and U+039A differ",
    "fold U+03F1 and U+03A1 differ",
    "fold U+03F4 and U+03B8 differ",
    "fold U+03F5 and U+0395 differ",
    "fold U+1C80 and U+0412 differ",
    "fold U+1C81 and U+0414 differ",
    "fold U+1C82 and U+041E differ",
    "fold U+1C83 and U+0421 differ",
    "fold U+1C84 and U+0422 differ",
    "fold U+1C85 and U+0422 differ",
    "fold U+1C86 and U+042A differ",
    "fold U+1C87 and U+0462 differ",
    "fold U+1C88 and U+A64A differ",
    "fold U+1E9B and U+1E60 differ",
    "fold U+1E9E and U+00DF differ",
    "fold U+1FBE and U+0399 differ",
    "fold U+2126 and U+03C9 differ",
    "fold U+212A and U+006B differ",
    "fold U+212B and U+00E5 differ",
};
// ² ³ ¹ are digits to Windows (and to \w there).
const Differences kLetterOrDigitDifferences = {"U+00B2 No", "U+00B3 No", "U+00B9 No"};
#else
const Differences kWidthDifferences = {};
const Differences kCaseDifferences = {};
// Unicode's simple case folding pairs neither İ with i nor ı with I (Turkish needs its own).
const Differences kFoldDifferences = {"fold U+0130 and U+0069 differ",
                                      "fold U+0131 and U+0049 differ"};
const Differences kLetterOrDigitDifferences = {};
#endif

void expectSame(Differences& differences, const char* what, TextView input, const Text& got,
                const Text& expected) {
  if (got != expected) {
    differences.push_back(std::string(what) + " " + codePointsOf(input) + " gives " +
                          codePointsOf(got) + ", Unicode " + codePointsOf(expected));
  }
}

std::string joined(const Differences& differences) {
  std::string out;
  for (const std::string& line : differences) out += line + "\n";
  return out;
}

// full-width form -> half-width form, from the <wide> and <narrow> mappings of one code point.
std::map<char32_t, char32_t> widthPairs() {
  std::map<char32_t, char32_t> pairs;
  for (const auto& character : unicodeCharacters()) {
    const bool wide = character.decomposition.rfind("<wide> ", 0) == 0;
    const bool narrow = character.decomposition.rfind("<narrow> ", 0) == 0;
    if (!wide && !narrow) continue;
    const Text other = textOfCodePoints(character.decomposition.substr(wide ? 7 : 9));
    if (other.size() != 1) continue;
    if (wide) {
      pairs[character.code] = other[0];
    } else {
      pairs[other[0]] = character.code;
    }
  }
  return pairs;
}

TEST(UnicodeDataTable, IsReadFromTheFilesUnicodePublishes) {
  EXPECT_GT(unicodeCharacters().size(), 30000u);
  EXPECT_GT(normalizationLines().size(), 15000u);
  EXPECT_EQ(widthPairs().size(), 226u);  // 104 <wide> and 122 <narrow> mappings
}

TEST(WidthConversion, FollowsTheWideAndNarrowMappingsOfEveryClassTheRulesConvert) {
  Differences differences;
  int checked = 0;
  for (const auto& [full, half] : widthPairs()) {
    if (widthClassOf(static_cast<char16_t>(full)) == WidthClass::None) continue;
    ++checked;
    expectSame(differences, "half", textOf(full), services().toHalfWidth(textOf(full)),
               textOf(half));
    expectSame(differences, "full", textOf(half), services().toFullWidth(textOf(half)),
               textOf(full));
  }
  EXPECT_EQ(checked, 165);
  EXPECT_EQ(joined(differences), joined(kWidthDifferences));
}

TEST(WidthConversion, JoinsAndPartsTheSoundMarkOfEveryVoicedKatakana) {
  const std::map<char32_t, char32_t> pairs = widthPairs();
  Differences differences;
  int checked = 0;
  for (const auto& line : normalizationLines()) {
    const Text& katakana = line.columns[0];
    const Text& decomposed = line.columns[2];
    if (katakana.size() != 1 || katakana[0] < 0x30A1 || katakana[0] > 0x30FA ||
        decomposed.size() != 2 || !pairs.count(decomposed[0]) || !pairs.count(decomposed[1])) {
      continue;
    }
    ++checked;
    const Text half{static_cast<char16_t>(pairs.at(decomposed[0])),
                    static_cast<char16_t>(pairs.at(decomposed[1]))};
    expectSame(differences, "half", katakana, services().toHalfWidth(katakana), half);
    expectSame(differences, "full", half, services().toFullWidth(half), katakana);
  }
  EXPECT_EQ(checked, 28);  // ヸヹ have no half-width forms
  EXPECT_EQ(joined(differences), "");
}

bool holdsKana(TextView text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0xFF61 && c <= 0xFF9F);
  });
}

TEST(Composition, ComposesEveryKanaLineOfTheNormalizationTest) {
  Differences differences;
  int checked = 0;
  for (const auto& line : normalizationLines()) {
    if (!holdsKana(line.columns[0])) continue;
    ++checked;
    expectSame(differences, "nfc", line.columns[0], services().composed(line.columns[0]),
               line.columns[1]);
    expectSame(differences, "nfc", line.columns[2], services().composed(line.columns[2]),
               line.columns[1]);
  }
  EXPECT_GT(checked, 100);
  EXPECT_EQ(joined(differences), "");
}

TEST(Composition, ComposesAroundHalfOfASurrogatePair) {
  EXPECT_EQ(services().composed(u"か\u3099\xD800か\u3099"), u"が\xD800が");
  EXPECT_EQ(services().composed(u""), u"");
}

TEST(KanaConversion, TurnsEachHiraganaIntoTheKatakanaOfTheSameName) {
  std::map<std::string, char32_t> katakanaByName;
  for (const auto& character : unicodeCharacters()) {
    if (character.name.rfind("KATAKANA ", 0) == 0) {
      katakanaByName[character.name.substr(9)] = character.code;
    }
  }
  Differences differences;
  int checked = 0;
  for (const auto& character : unicodeCharacters()) {
    if (character.name.rfind("HIRAGANA ", 0) != 0 || character.code > 0x30FF) continue;
    const auto twin = katakanaByName.find(character.name.substr(9));
    if (twin == katakanaByName.end()) continue;
    ++checked;
    const Text hiragana = textOf(character.code);
    const Text katakana = textOf(twin->second);
    expectSame(differences, "katakana", hiragana, services().toKatakana(hiragana), katakana);
    expectSame(differences, "hiragana", katakana, services().toHiragana(katakana), hiragana);
  }
  EXPECT_EQ(checked, 88);
  EXPECT_EQ(joined(differences), "");
}

TEST(KanaConversion, LeavesKatakanaWithoutATwinAndEverythingElse) {
  EXPECT_EQ(services().toHiragana(u"ヷヸヹヺヿ・ーAＡ漢"), u"ヷヸヹヺヿ・ーAＡ漢");
  EXPECT_EQ(services().toKatakana(u"ゟ・ーAＡ漢"), u"ゟ・ーAＡ漢");
}

TEST(CaseConversion, FollowsTheSimpleMappingsOfUnicodeData) {
  Differences differences;
  int checked = 0;
  for (const auto& character : unicodeCharacters()) {
    const Text one = textOf(character.code);
    if (character.upper != 0) {
      ++checked;
      expectSame(differences, "upper", one, services().toUpper(one), textOf(character.upper));
    }
    if (character.lower != 0) {
      ++checked;
      expectSame(differences, "lower", one, services().toLower(one), textOf(character.lower));
    }
  }
  EXPECT_GT(checked, 2500);
  EXPECT_EQ(joined(differences), joined(kCaseDifferences));
}

TEST(CaseConversion, MapsOneCharacterForOne) {
  EXPECT_EQ(services().toUpper(u"straße ŉ ǆ ａ"), u"STRAßE ŉ Ǆ Ａ");
  EXPECT_EQ(services().toLower(u"ÄÖÜ ＡＢ Ǆ"), u"äöü ａｂ ǆ");
}

TEST(CaseFolding, GivesBothLettersOfEverySimpleCasePairTheSameFold) {
  Differences differences;
  for (const auto& character : unicodeCharacters()) {
    for (const char32_t other : {character.lower, character.upper}) {
      if (other != 0 && services().foldCase(character.code) != services().foldCase(other)) {
        differences.push_back("fold " + codePointsOf(textOf(character.code)) + " and " +
                              codePointsOf(textOf(other)) + " differ");
      }
    }
  }
  EXPECT_EQ(joined(differences), joined(kFoldDifferences));
  // The one-to-one pairs the rules name, and letters that are no pair.
  EXPECT_EQ(services().foldCase(U'A'), services().foldCase(U'a'));
  EXPECT_EQ(services().foldCase(U'Ä'), services().foldCase(U'ä'));
  EXPECT_EQ(services().foldCase(U'Ａ'), services().foldCase(U'ａ'));
  EXPECT_EQ(services().foldCase(U'ß'), U'ß');
  EXPECT_NE(services().foldCase(U'a'), services().foldCase(U'b'));
  EXPECT_NE(services().foldCase(U'a'), services().foldCase(U'ａ'));
}

TEST(CharacterClass, LetterOrDigitIsEveryLetterLetterNumberAndDecimalDigitUpToUffff) {
  Differences differences;
  for (const auto& character : unicodeCharacters()) {
    if (character.code > 0xFFFF) break;
    const bool expected = character.category[0] == 'L' || character.category == "Nl" ||
                          character.category == "Nd";
    if (services().isLetterOrDigit(character.code) != expected) {
      differences.push_back(codePointsOf(textOf(character.code)) + " " + character.category);
    }
  }
  EXPECT_EQ(joined(differences), joined(kLetterOrDigitDifferences));
}

TEST(CharacterClass, SpaceIsEveryWhiteSpaceCharacter) {
  const auto& white = testing_support::whiteSpaceCharacters();
  Differences differences;
  for (const auto& character : unicodeCharacters()) {
    const bool expected = std::find(white.begin(), white.end(), character.code) != white.end();
    if (services().isSpace(character.code) != expected) {
      differences.push_back(codePointsOf(textOf(character.code)) + " " + character.category);
    }
  }
  EXPECT_EQ(joined(differences), "");
}

// GetStringTypeW classifies UTF-16 units, so on Windows a letter beyond U+FFFF (𠮷, 𝐀) is no
// letter; ICU reads code points.
TEST(CharacterClass, LettersBeyondUffffAreLettersOnlyWhereThePlatformReadsCodePoints) {
#ifdef _WIN32
  const bool expected = false;
#else
  const bool expected = true;
#endif
  EXPECT_EQ(services().isLetterOrDigit(U'\U00020BB7'), expected);  // 𠮷
  EXPECT_EQ(services().isLetterOrDigit(U'\U0001D400'), expected);  // 𝐀
  EXPECT_FALSE(services().isLetterOrDigit(U'\U0001F600'));        // an emoji
  EXPECT_TRUE(services().isLetterOrDigit(U'〇'));
  EXPECT_TRUE(services().isLetterOrDigit(U'７'));
  EXPECT_FALSE(services().isLetterOrDigit(U'_'));
  EXPECT_TRUE(services().isSpace(U'\u3000'));
}

// Explorer's order, as both platforms have it: digit runs by value and before any other
// character, letter case ignored, ties broken by code units.
const char16_t* const kNaturalOrder[] = {
    u"0",       u"001",        u"01",         u"1",           u"1a",
    u"2",       u"10",         u"A",          u"a",           u"a01",      // a01 and a1 tie
    u"a1",      u"a2",         u"a10",        u"a b",         u"ab",
    u"B",       u"b",          u"IMG_9.jpg",  u"IMG_10.jpg",  u"img_11.jpg",
    u"IMG_100.jpg", u"photo",  u"photo1",     u"photo 2",     u"x02y",
    u"x2y",     u"x10y",       u"x2147483647", u"z",          u"Ｚ",        // fits 31 bits
    u"ｚ",      u"かな",        u"写真2",       u"写真10",
};

TEST(NaturalOrder, OrdersNamesAsExplorerDoes) {
  const auto& order = kNaturalOrder;
  for (std::size_t i = 0; i < std::size(order); ++i) {
    EXPECT_EQ(services().compareNatural(order[i], order[i]), 0) << codePointsOf(order[i]);
    for (std::size_t j = i + 1; j < std::size(order); ++j) {
      EXPECT_LT(services().compareNatural(order[i], order[j]), 0)
          << codePointsOf(order[i]) << " before " << codePointsOf(order[j]);
      EXPECT_GT(services().compareNatural(order[j], order[i]), 0)
          << codePointsOf(order[j]) << " after " << codePointsOf(order[i]);
    }
  }
}

// A whole list ordered at once comes out as the comparisons order it; equal names keep their
// places.
TEST(NaturalOrder, OrdersAWholeListAsTheComparisonsDo) {
  const std::size_t count = std::size(kNaturalOrder);
  std::vector<TextView> shuffled;
  for (std::size_t i = 0; i < count; ++i) shuffled.push_back(kNaturalOrder[(i * 7 + 3) % count]);
  shuffled.push_back(u"a1");
  const std::vector<std::size_t> order = services().naturalOrder(shuffled);
  ASSERT_EQ(order.size(), count + 1);
  std::vector<TextView> sorted;
  for (const std::size_t position : order) sorted.push_back(shuffled[position]);
  std::vector<TextView> expected(std::begin(kNaturalOrder), std::end(kNaturalOrder));
  expected.insert(std::find(expected.begin(), expected.end(), TextView(u"a1")), u"a1");
  EXPECT_EQ(sorted, expected);
  // The two "a1" in the order they were given: the appended one second.
  const auto appended = std::find(order.begin(), order.end(), count);
  ASSERT_NE(appended, order.begin());
  EXPECT_EQ(shuffled[*(appended - 1)], u"a1");
  EXPECT_TRUE(services().naturalOrder({}).empty());
}

#ifdef _WIN32
// The same table read by StrCmpLogicalW itself: where it does not tie two names, it orders them
// as the table does.
TEST(NaturalOrder, AgreesWithStrCmpLogicalW) {
  const auto& order = kNaturalOrder;
  std::string ties;
  for (std::size_t i = 0; i < std::size(order); ++i) {
    for (std::size_t j = i + 1; j < std::size(order); ++j) {
      const int logical = StrCmpLogicalW(reinterpret_cast<const wchar_t*>(order[i]),
                                         reinterpret_cast<const wchar_t*>(order[j]));
      if (logical == 0) {
        ties += codePointsOf(order[i]) + " = " + codePointsOf(order[j]) + "\n";
        continue;
      }
      EXPECT_LT(logical, 0) << codePointsOf(order[i]) << " before " << codePointsOf(order[j]);
    }
  }
  // Only the names that differ in letter case or in leading zeros alone.
  EXPECT_EQ(ties,
            "U+0030 U+0030 U+0031 = U+0030 U+0031\n"
            "U+0030 U+0030 U+0031 = U+0031\n"
            "U+0030 U+0031 = U+0031\n"
            "U+0041 = U+0061\n"
            "U+0061 U+0030 U+0031 = U+0061 U+0031\n"
            "U+0042 = U+0062\n"
            "U+0078 U+0030 U+0032 U+0079 = U+0078 U+0032 U+0079\n"
            "U+FF3A = U+FF5A\n");
}

// Names that begin alike are compared from the last number both have at the same place: the
// order is still the one StrCmpLogicalW gives the whole names (its ties broken by code units).
TEST(NaturalOrder, OrdersNamesThatBeginAlikeAsTheWholeNamesAre) {
  const std::pair<const char16_t*, const char16_t*> pairs[] = {
      {u"IMG_20240101_0009.jpg", u"IMG_20240101_0010.jpg"},  // a number's digits shared in part
      {u"a19", u"a100"},                                     // a shorter number, larger digits
      {u"a_001", u"a_01"},                                   // tied by value, then by units
      {u"a_1", u"a_01"},
      {u"x_5a", u"x_5B"},                                    // letters after the shared number
      {u"photo 2", u"photo 10"},
      {u"写真_2", u"写真_10"},                                 // not ASCII before the cut
      {u"IMG_1.JPG", u"IMG_1.jpg"},                          // one text but for letter case
      {u"abcdefghPIC_050001.jpg", u"abcdefghPIC_050002.jpg"},
      {u"same", u"same"}};
  for (const auto& [a, b] : pairs) {
    const int whole = StrCmpLogicalW(reinterpret_cast<const wchar_t*>(a), reinterpret_cast<const wchar_t*>(b));
    const int units = TextView(a).compare(b);
    const int expected = whole != 0 ? (whole < 0 ? -1 : 1) : (units < 0 ? -1 : units > 0 ? 1 : 0);
    EXPECT_EQ(services().compareNatural(a, b), expected) << codePointsOf(a) << " against " << codePointsOf(b);
    EXPECT_EQ(services().compareNatural(b, a), -expected) << codePointsOf(b) << " against " << codePointsOf(a);
  }
}
#else
// Photo names hold digit runs longer than 32 bits, which Wine's StrCmpLogicalW cannot read.
TEST(NaturalOrder, ReadsDigitRunsOfAnyLength) {
  const char16_t* const order[] = {
      u"IMG_20231231_235959", u"IMG_20240101_000000", u"IMG_20240101_123045",
      u"IMG_20240101_123046", u"IMG_20240101_123046a", u"x9999999999", u"x10000000000",
      u"x18446744073709551616",  // beyond 64 bits
  };
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
    EXPECT_LT(services().compareNatural(order[i], order[i + 1]), 0)
        << codePointsOf(order[i]) << " before " << codePointsOf(order[i + 1]);
  }
  const std::vector<TextView> reversed(std::rbegin(order), std::rend(order));
  const std::vector<std::size_t> sorted = services().naturalOrder(reversed);
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    EXPECT_EQ(sorted[i], sorted.size() - 1 - i) << codePointsOf(order[i]);
  }
}

// ICU reads full-width digits by value; Wine's StrCmpLogicalW reads them as other characters.
TEST(NaturalOrder, ReadsFullWidthDigitsByValueOnLinux) {
  EXPECT_LT(services().compareNatural(u"ファイル２", u"ファイル１０"), 0);
  EXPECT_LT(services().compareNatural(u"ファイル9", u"ファイル１０"), 0);
}
#endif

}  // namespace
}  // namespace orvalis
