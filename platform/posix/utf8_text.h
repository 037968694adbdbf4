// Crossing between the engine's UTF-16 text and the UTF-8 bytes of POSIX names, arguments and
// output, through the engine's own codec (engine/utf8.h), which opens no file: the messages
// still reach the user when no file descriptor is free.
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

// The on-disk form of an engine path: "\" becomes "/", UTF-16 becomes UTF-8. Empty when the
// path holds a lone surrogate.
std::optional<std::string> toPosixPath(TextView enginePath);

// A name that has no engine form, kept byte for byte in text the user can read: its well-formed
// UTF-8 is decoded as usual, so a search text can match it and the user sees it; each byte that
// is not part of well-formed UTF-8, and each "\", becomes the lone surrogate U+DC00 + byte,
// which no decoded name holds. bytesOf is the exact inverse, for writing such text out: those
// lone surrogates become their bytes again, everything else UTF-8 (and any other lone
// surrogate U+FFFD).
Text displayFormOf(std::string_view bytes);
std::string bytesOf(TextView text);

}  // namespace orvalis
