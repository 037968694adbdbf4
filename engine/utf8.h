// Strict crossing between the engine's UTF-16 text and UTF-8 bytes.
//
// The engine needs it on every platform: the run journal is UTF-8 text wherever it is written
// (with its own escaping of lone surrogates on top). It is the engine's own code rather than a
// platform converter's because the POSIX build writes its messages with it as well, and a
// converter that loads its tables from disk (glibc's iconv) cannot work once no file descriptor
// is free, which is just when a message must still reach the user. Nothing here allocates
// anything but the result, or touches a file.
//
// Both directions are strict, so that a name that cannot make the round trip is never taken
// for another: UTF-16 with a lone surrogate has no UTF-8 form, and bytes that are not
// well-formed UTF-8 (overlong forms, encoded surrogates, truncated sequences, code points above
// U+10FFFF, stray continuation bytes) have no text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text.h"

namespace orvalis {

constexpr bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A code point appended to UTF-16 text: one unit, or a surrogate pair above U+FFFF.
void appendCodePoint(Text& text, char32_t codePoint);

// nullopt when the text holds a lone surrogate.
std::optional<std::string> encodeUtf8(TextView text);

// The same, appended to bytes without a string of its own; false (what came before the lone
// surrogate appended) when the text holds one.
bool appendUtf8(std::string& bytes, TextView text);

// nullopt when the bytes are not well-formed UTF-8 from end to end.
std::optional<Text> decodeUtf8(std::string_view bytes);
// The same into text, whose room is used again; false (text then unspecified) when they are not.
bool decodeUtf8Into(std::string_view bytes, Text& text);
// The same, appended to text.
bool appendDecodedUtf8(std::string_view bytes, Text& text);

// For a caller that goes on past ill-formed bytes: the length of the well-formed sequence the
// bytes begin with, its code point stored in codePoint; 0 when they begin with none (or are
// empty), codePoint then unchanged.
std::size_t decodeUtf8Sequence(std::string_view bytes, char32_t& codePoint);

}  // namespace orvalis
