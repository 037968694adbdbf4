#include <unistd.h>

#include <cstdio>
#include <string>

#include "console.h"
#include "engine/utf8.h"

namespace orvalis::cli {

bool isTerminal(Stream stream) { return isatty(stream == Stream::Output ? STDOUT_FILENO : STDERR_FILENO) == 1; }

void writeOverLine(Stream stream, TextView text) {
  std::FILE* file = stream == Stream::Output ? stdout : stderr;
  const std::string bytes = "\r" + encodeUtf8(text).value_or("");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fflush(file);
}

}  // namespace orvalis::cli
