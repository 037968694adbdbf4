/*
 * Replaces chosen characters of a UTF-16 text with backslash sequences and passes the rest
 * through. isSpelled() decides for one position, and both holdsSpelled() and spellOut() go by it,
 * so the test and the output agree. spellOut() hands unchanged runs and sequences to two callbacks
 * in text order, from which the append functions build UTF-16 or UTF-8.
 */
#include "spelled_text.h"

#include "utf8.h"

namespace orvalis {

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

bool breaksARow(char16_t c) {
  return c == u'\u2028' || c == u'\u2029' || (c >= u'\u202A' && c <= u'\u202E') || (c >= u'\u2066' && c <= u'\u2069');
}

// Whether the unit at i is one half of a pair whose other half is not beside it.
bool isLoneSurrogate(TextView text, std::size_t i) {
  const char16_t c = text[i];
  if (isHighSurrogate(c)) return i + 1 >= text.size() || !isLowSurrogate(text[i + 1]);
  if (isLowSurrogate(c)) return i == 0 || !isHighSurrogate(text[i - 1]);
  return false;
}

// The first class that fits decides alone: a tab depends on controls, even though it has a short
// sequence of its own.
bool isSpelled(TextView text, std::size_t i, const Spelling& spelling) {
  const char16_t c = text[i];
  if (c < 0x20 || c == 0x7F) return spelling.controls;
  if (c >= 0x80 && c <= 0x9F) return spelling.c1Controls;
  if (c == u'\\') return spelling.backslash;
  if (c == u'"') return spelling.quote;
  if (breaksARow(c)) return spelling.rowBreakers;
  return spelling.loneSurrogates && isLoneSurrogate(text, i);
}

// Calls plain(start, end) for each run of characters kept as they are and spelled(sequence) for
// each character spelled out, in order, so that every output form spells alike.
template <typename Plain, typename Spelled>
void spellOut(TextView text, const Spelling& spelling, Plain plain, Spelled spelled) {
  std::size_t plainStart = 0;
  // Unit 0 stays the backslash throughout; the longest sequence fills six units. The buffer is
  // reused, so a callback must copy what it is given.
  char16_t sequence[7] = {u'\\'};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isSpelled(text, i, spelling)) continue;
    if (i > plainStart) plain(plainStart, i);
    plainStart = i + 1;
    const char16_t c = text[i];
    std::size_t length = 2;
    switch (c) {
      case u'\t': sequence[1] = u't'; break;
      case u'\n': sequence[1] = u'n'; break;
      case u'\r': sequence[1] = u'r'; break;
      case u'\\': sequence[1] = u'\\'; break;
      case u'"': sequence[1] = u'"'; break;
      default: {
        const int digits = c < 0x100 ? 2 : 4;
        sequence[1] = c < 0x100 ? u'x' : u'u';
        for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) sequence[length++] = kHexDigits[(c >> shift) & 0xF];
      }
    }
    spelled(TextView(sequence, length));
  }
  if (text.size() > plainStart) plain(plainStart, text.size());
}

}  // namespace

bool holdsSpelled(TextView text, const Spelling& spelling) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isSpelled(text, i, spelling)) return true;
  }
  return false;
}

void appendSpelledOut(Text& out, TextView text, const Spelling& spelling) {
  out.reserve(out.size() + text.size());
  spellOut(
      text, spelling, [&](std::size_t start, std::size_t end) { out.append(text.substr(start, end - start)); },
      [&](TextView sequence) { out.append(sequence); });
}

bool appendSpelledOutUtf8(std::string& out, TextView text, const Spelling& spelling) {
  bool whole = true;
  // The run is appended before whole is consulted, so text after a failed run is still written.
  spellOut(
      text, spelling,
      [&](std::size_t start, std::size_t end) { whole = appendUtf8(out, text.substr(start, end - start)) && whole; },
      [&](TextView sequence) {
        // Sequences are pure ASCII, so each unit is one UTF-8 byte.
        for (const char16_t c : sequence) out.push_back(static_cast<char>(c));
      });
  return whole;
}

}  // namespace orvalis
