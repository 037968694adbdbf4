#include <cstdio>
#include <optional>
#include <string>

#include "console.h"
#include "platform/posix/utf8_text.h"

namespace orvalis::cli {

void writeLine(Stream stream, TextView text) {
  std::FILE* file = stream == Stream::Output ? stdout : stderr;
  // Everything written here began as UTF-8 arguments or as the program's own texts, so it
  // always converts; the check only keeps a broken text from being written half.
  const std::optional<std::string> bytes = toUtf8(text);
  if (bytes) std::fwrite(bytes->data(), 1, bytes->size(), file);
  std::fputc('\n', file);
}

Text displayPath(TextView enginePath) {
  Text path(enginePath);
  for (char16_t& c : path) {
    if (c == u'\\') c = u'/';
  }
  return path;
}

}  // namespace orvalis::cli
