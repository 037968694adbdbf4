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

bool isSpelled(TextView text, std::size_t i, const Spelling& spelling) {
  const char16_t c = text[i];
  if (c < 0x20 || c == 0x7F) return spelling.controls;
  if (c >= 0x80 && c <= 0x9F) return spelling.c1Controls;
  if (c == u'\\' || c == u'"') return spelling.backslashAndQuote;
  if (breaksARow(c)) return spelling.rowBreakers;
  return spelling.loneSurrogates && isLoneSurrogate(text, i);
}

void appendHex(Text& out, char16_t c, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHexDigits[(c >> shift) & 0xF];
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
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (!isSpelled(text, i, spelling)) {
      out += c;
      continue;
    }
    switch (c) {
      case u'\t': out += u"\\t"; break;
      case u'\n': out += u"\\n"; break;
      case u'\r': out += u"\\r"; break;
      case u'\\': out += u"\\\\"; break;
      case u'"': out += u"\\\""; break;
      default:
        out += c < 0x100 ? u"\\x" : u"\\u";
        appendHex(out, c, c < 0x100 ? 2 : 4);
    }
  }
}

}  // namespace orvalis
