// The one way of spelling out characters, as each reader asks for it.
#include "engine/spelled_text.h"

#include <gtest/gtest.h>

#include "case_name.h"
#include "support/fake_file_system.h"

namespace orvalis {
namespace {

struct SpelledCase {
  const char* description;
  Text text;
  Spelling spelling;
  Text expected;
};

void PrintTo(const SpelledCase& c, std::ostream* out) { *out << c.description; }

class SpelledText : public ::testing::TestWithParam<SpelledCase> {};

TEST_P(SpelledText, SpellsOutExactlyWhatItIsAskedTo) {
  Text out = u"<";
  appendSpelledOut(out, GetParam().text, GetParam().spelling);
  EXPECT_EQ(out, u"<" + GetParam().expected) << testing::printable(out);
  EXPECT_EQ(holdsSpelled(GetParam().text, GetParam().spelling), GetParam().text != GetParam().expected);
}

constexpr Spelling kControls{.controls = true};
constexpr Spelling kQuoted{.controls = true, .loneSurrogates = true, .backslash = true, .quote = true};
constexpr Spelling kCells{.controls = true, .c1Controls = true, .rowBreakers = true};

INSTANTIATE_TEST_SUITE_P(Table, SpelledText, ::testing::Values(
  SpelledCase{"nothing to spell", u"IMG_0001.jpg", kQuoted, u"IMG_0001.jpg"},
  SpelledCase{"tab line feed and return by name", u"a\tb\nc\rd", kControls, u"a\\tb\\nc\\rd"},
  SpelledCase{"other controls and DEL in hex", Text(u"\0\x1F\x7F", 3), kControls, u"\\x00\\x1F\\x7F"},
  // The backslash and quote only where asked: orvalis-cli's quoted fields ask, cells do not.
  SpelledCase{"backslash and quote left", u"C:\\a\"b", kControls, u"C:\\a\"b"},
  SpelledCase{"backslash and quote spelled", u"C:\\a\"b", kQuoted, u"C:\\\\a\\\"b"},
  SpelledCase{"C1 controls in hex for cells", u"a\u0085b", kCells, u"a\\x85b"},
  SpelledCase{"C1 controls left for fields", u"a\u0085b", kQuoted, u"a\u0085b"},
  SpelledCase{"row breakers as code points", u"a\u2028b\u202Ec", kCells, u"a\\u2028b\\u202Ec"},
  // A pair stays; a high half at the end, a low half at the start or after another low one do not.
  SpelledCase{"a surrogate pair stays", u"a\U0001F600", kQuoted, u"a\U0001F600"},
  SpelledCase{"lone halves", Text(u"\xDC00" u"a\xD800", 3), kQuoted, u"\\uDC00a\\uD800"},
  SpelledCase{"a low half after a pair", Text(u"\xD83D\xDE00\xDE00", 3), kQuoted, Text(u"\xD83D\xDE00", 2) + u"\\uDE00"},
  SpelledCase{"lone halves left for cells", Text(u"a\xD800", 2), kCells, Text(u"a\xD800", 2)}
), testing_support::CaseName{});

}  // namespace
}  // namespace orvalis
