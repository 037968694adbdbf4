#include "utf8_text.h"

#include "engine/utf8.h"

namespace orvalis {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// The only bytes displayFormOf escapes: those of 0x80 and above that are not part of
// well-formed UTF-8, and "\\".
constexpr bool isEscapedByte(char16_t c) {
  return (c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF) || c == kEscapeBase + u'\\';
}

}  // namespace

std::optional<Text> fromUtf8(std::string_view bytes) { return decodeUtf8(bytes); }

std::optional<std::string> toUtf8(TextView text) { return encodeUtf8(text); }

std::optional<std::string> toPosixPath(TextView enginePath) {
  std::optional<std::string> path = encodeUtf8(enginePath);
  if (path) {
    for (char& c : *path) {
      if (c == '\\') c = '/';
    }
  }
  return path;
}

Text displayFormOf(std::string_view bytes) {
  Text text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    char32_t c = 0;
    std::size_t length = decodeUtf8Sequence(bytes, c);
    if (length == 0 || c == u'\\') {
      // Well-formed UTF-8 never decodes to a lone surrogate, so these cannot be read as text.
      c = kEscapeBase + static_cast<unsigned char>(bytes[0]);
      length = 1;
    }
    appendCodePoint(text, c);
    bytes.remove_prefix(length);
  }
  return text;
}

std::string bytesOf(TextView text) {
  std::string bytes;
  bytes.reserve(text.size());
  std::size_t plainStart = 0;
  auto flushPlain = [&](std::size_t end) {
    if (end > plainStart) bytes += encodeUtf8(text.substr(plainStart, end - plainStart)).value_or("");
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      ++i;  // a pair, whatever its low half: part of the text
      continue;
    }
    if (!isHighSurrogate(c) && !isLowSurrogate(c)) continue;
    flushPlain(i);
    // A lone surrogate no display form holds has no bytes of its own: it is shown as U+FFFD.
    if (isEscapedByte(c)) {
      bytes.push_back(static_cast<char>(c - kEscapeBase));
    } else {
      bytes += "\xEF\xBF\xBD";
    }
    plainStart = i + 1;
  }
  flushPlain(text.size());
  return bytes;
}

}  // namespace orvalis
