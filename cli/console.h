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

}  // namespace orvalis::cli
