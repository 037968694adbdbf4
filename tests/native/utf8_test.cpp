// The engine's UTF-8 codec: every well-formed sequence both ways, and nothing else accepted.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/utf8.h"

namespace orvalis {
namespace {

std::string hex(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const auto value = static_cast<unsigned char>(c);
    out += {'\\', 'x', kDigits[value >> 4], kDigits[value & 0xF]};
  }
  return out;
}

TEST(Utf8Codec, CarriesEveryWellFormedSequenceBothWaysUnchanged) {
  struct Case {
    std::string bytes;
    Text text;
  };
  const Case cases[] = {
      {"", u""},
      {"IMG_0001.jpg", u"IMG_0001.jpg"},  // ASCII throughout
      {std::string("a\0b", 3), Text(u"a\0b", 3)},
      {"\x7f", u"\u007f"},                      // the last one-byte form
      {"\xc2\x80", u"\u0080"},                  // the first two-byte form
      {"\xdf\xbf", u"\u07ff"},                  // the last two-byte form
      {"\xe0\xa0\x80", u"\u0800"},              // the first three-byte form
      {"\xed\x9f\xbf", u"\ud7ff"},              // just below the surrogates
      {"\xee\x80\x80", u"\ue000"},              // just above them
      {"\xef\xbf\xbd", u"\ufffd"},
      {"\xef\xbf\xbf", u"\uffff"},              // the last three-byte form
      {"\xf0\x90\x80\x80", u"\U00010000"},      // the first four-byte form: a surrogate pair
      {"\xf0\xa0\x80\x8b", u"\U0002000b"},      // a low half below U+DD00, as an escaped byte's
      {"\xf4\x8f\xbf\xbf", u"\U0010ffff"},      // the last code point
      {"写真_😀旅行.jpg", u"写真_😀旅行.jpg"},  // every length mixed
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeUtf8(c.bytes), c.text) << hex(c.bytes);
    EXPECT_EQ(encodeUtf8(c.text), c.bytes) << hex(c.bytes);
  }
}

TEST(Utf8Codec, RefusesBytesThatAreNotWellFormedUtf8) {
  const std::string illFormed[] = {
      "\x80",                  // a continuation byte alone
      "a\xbf",                 // ... after ASCII
      "\xc0\xaf",              // an overlong "/"
      "\xc1\xbf",              // the last overlong two-byte form
      "\xe0\x9f\xbf",          // an overlong three-byte form
      "\xf0\x8f\xbf\xbf",      // an overlong four-byte form
      "\xed\xa0\x80",          // an encoded high surrogate
      "\xed\xbf\xbf",          // an encoded low surrogate
      "\xed\xa0\xbd\xed\xb8\x80",  // a surrogate pair encoded half by half
      "\xf4\x90\x80\x80",      // U+110000
      "\xf5\x80\x80\x80",      // a lead byte no sequence begins with
      "\xff",
      "\xfe",
      "\xc3",                  // truncated at the end
      "\xe3\x81",
      "\xf0\x9f\x98",
      "\xe3\x81" "a",          // cut short by ASCII
      "\xc3\xa9\xc3",          // well-formed, then truncated
      "\xe3\x81\x82\x82",      // one continuation byte too many
  };
  for (const std::string& bytes : illFormed) {
    EXPECT_EQ(decodeUtf8(bytes), std::nullopt) << hex(bytes);
  }
}

TEST(Utf8Codec, RefusesTextWithALoneSurrogate) {
  const Text withLoneSurrogate[] = {
      Text(1, char16_t(0xD83D)),                 // a high half alone
      Text(1, char16_t(0xDE00)),                 // a low half alone
      Text(u"a") + char16_t(0xD83D) + u"b",      // a high half before something else
      Text(u"a") + char16_t(0xDCFF),             // a low half after something else
      Text(2, char16_t(0xDE00)),                 // two low halves
      Text{char16_t(0xDE00), char16_t(0xD83D)},  // a pair the wrong way round
  };
  for (const Text& text : withLoneSurrogate) {
    EXPECT_EQ(encodeUtf8(text), std::nullopt) << text.size() << " units";
  }
}

TEST(Utf8Codec, TellsTheLengthOfTheSequenceAtTheStartOrNone) {
  struct Case {
    std::string bytes;
    std::size_t length;
    char32_t codePoint;  // when length is not 0
  };
  const Case cases[] = {
      {"a\xff", 1, U'a'},
      {"\xc3\xa9\xff", 2, U'é'},
      {"\xe5\x86\x99\x80", 3, U'写'},  // a stray continuation byte after is not its business
      {"\xf0\x9f\x98\x80", 4, U'😀'},
      {"\xe3\x81", 0, 0},              // truncated
      {"\xed\xa0\x80", 0, 0},          // an encoded surrogate
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    char32_t codePoint = 0;
    EXPECT_EQ(decodeUtf8Sequence(c.bytes, codePoint), c.length) << hex(c.bytes);
    if (c.length != 0) {
      EXPECT_EQ(codePoint, c.codePoint) << hex(c.bytes);
    }
  }
}

}  // namespace
}  // namespace orvalis
