#include "utf8.h"

#include <algorithm>

namespace orvalis {

namespace {

std::size_t asciiPrefix(std::string_view bytes) {
  std::size_t length = 0;
  while (length < bytes.size() && static_cast<unsigned char>(bytes[length]) < 0x80) ++length;
  return length;
}

void appendCodePointUtf8(std::string& bytes, char32_t c) {
  if (c < 0x80) {
    bytes.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
    bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
    bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    bytes.push_back(static_cast<char>(0xF0 | (c >> 18)));
    bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

void appendCodePoint(Text& text, char32_t c) {
  if (c < 0x10000) {
    text.push_back(static_cast<char16_t>(c));
    return;
  }
  c -= 0x10000;
  text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
  text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

std::size_t decodeUtf8Sequence(std::string_view bytes, char32_t& codePoint) {
  if (bytes.empty()) return 0;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  // The well-formed sequences, byte by byte, as the Unicode standard tabulates them (table
  // 3-7). The narrowed range of the second byte after E0, ED, F0 and F4 is what shuts out the
  // overlong forms, the encoded surrogates and everything above U+10FFFF; C0, C1 and F5 to FF
  // begin nothing, nor does a continuation byte.
  std::size_t length = 0;
  char32_t value = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if (next < low || next > high) return 0;
    value = (value << 6) | (next & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  codePoint = value;
  return length;
}

bool decodeUtf8Into(std::string_view bytes, Text& text) {
  text.clear();
  return appendDecodedUtf8(bytes, text);
}

bool appendDecodedUtf8(std::string_view bytes, Text& text) {
  // Most names are ASCII throughout: such a name is copied as it stands, widened unit by unit
  // into room made first (append() from bytes would build a copy first).
  const std::size_t ascii = asciiPrefix(bytes);
  const std::size_t at = text.size();
  text.resize(at + ascii);
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(ascii), text.begin() + static_cast<std::ptrdiff_t>(at));
  if (ascii == bytes.size()) return true;
  text.reserve(at + bytes.size());
  bytes.remove_prefix(ascii);
  while (!bytes.empty()) {
    char32_t c = 0;
    const std::size_t length = decodeUtf8Sequence(bytes, c);
    if (length == 0) return false;
    appendCodePoint(text, c);
    bytes.remove_prefix(length);
  }
  return true;
}

std::optional<Text> decodeUtf8(std::string_view bytes) {
  Text text;
  if (!decodeUtf8Into(bytes, text)) return std::nullopt;
  return text;
}

bool appendUtf8(std::string& bytes, TextView text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c < 0x80) {
      // Names are mostly ASCII: a whole run of it is copied at once.
      std::size_t end = i + 1;
      while (end < text.size() && text[end] < 0x80) ++end;
      const std::size_t at = bytes.size();
      bytes.resize(at + (end - i));
      for (std::size_t j = i; j < end; ++j) bytes[at + (j - i)] = static_cast<char>(text[j]);
      i = end - 1;
      continue;
    }
    if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
      return false;
    }
    appendCodePointUtf8(bytes, c);
  }
  return true;
}

std::optional<std::string> encodeUtf8(TextView text) {
  std::string bytes;
  bytes.reserve(text.size());
  if (!appendUtf8(bytes, text)) return std::nullopt;
  return bytes;
}

}  // namespace orvalis
