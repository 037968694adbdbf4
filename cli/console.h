// The two standard streams as orvalis-cli writes to them, one implementation per platform:
// UTF-8 bytes on POSIX; on Windows UTF-16 through the console when the stream is one, UTF-8
// bytes when it is redirected. Also how an engine path is shown to the user.
#pragma once

#include <string_view>

#include "engine/text.h"

namespace orvalis::cli {

enum class Stream { Output, Error };

// Writes the text and then a line break.
void writeLine(Stream stream, TextView text);

// The path as the platform spells it: the engine's "\" separators are "/" on POSIX.
Text displayPath(TextView enginePath);

// Whether a lone surrogate in a shown path is one of a name's own UTF-16 units (Windows names
// may hold them), rather than the stand-in for a byte that is no UTF-8 (POSIX), which
// writeLine writes back as that byte.
extern const bool kLoneSurrogatesAreNameUnits;

// Whether the stream is a terminal (a console on Windows), where a line can be rewritten.
bool isTerminal(Stream stream);

// Writes the text over the current line of a terminal: back to its start, the text, no line
// break. The text must be as wide as the one it covers, or padded to be.
void writeOverLine(Stream stream, TextView text);

}  // namespace orvalis::cli
