// Crossing between the engine's UTF-16 text and the UTF-8 bytes of POSIX names, arguments and
// output, through glibc's iconv.
//
// Both directions are strict: bytes that are not well-formed UTF-8 (overlong forms, encoded
// surrogates, truncated sequences) and UTF-16 with a lone surrogate give no result rather than a
// lossy one, so a name that cannot make the round trip is never mistaken for another.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/text.h"

namespace orvalis {

std::optional<Text> fromUtf8(std::string_view bytes);
std::optional<std::string> toUtf8(TextView text);

// A name that has no engine form, kept byte for byte in text: each byte of 0x80 and above, and
// "\", becomes the lone surrogate U+DC00 + byte, which no real engine name holds. bytesOf turns
// such text back into the bytes, and everything else into UTF-8, for writing it out.
Text displayFormOf(std::string_view bytes);
std::string bytesOf(TextView text);

}  // namespace orvalis
