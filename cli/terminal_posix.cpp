/*
 * Detects a terminal with isatty and rewrites its current line through stdio, in UTF-8.
 */
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console.h"
#include "engine/utf8.h"

namespace orvalis::cli {

bool isTerminal(Stream stream) { return isatty(stream == Stream::Output ? STDOUT_FILENO : STDERR_FILENO) == 1; }

void writeOverLine(Stream stream, TextView text) {
  std::FILE* file = stream == Stream::Output ? stdout : stderr;
  // The carriage return goes first, so the text lands on top of the old line. Nothing is erased:
  // the caller pads a text that is shorter than the last.
  std::string bytes(1, '\r');
  appendUtf8(bytes, text);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  // The text has no line end, so without the flush it could wait in the stdio buffer instead of
  // appearing at once.
  std::fflush(file);
}

}  // namespace orvalis::cli
