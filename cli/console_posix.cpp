#include <cstdio>
#include <optional>
#include <string>

#include "console.h"
#include "platform/posix/utf8_text.h"

namespace orvalis::cli {

const bool kLoneSurrogatesAreNameUnits = false;

void writeLine(Stream stream, TextView text) {
  std::FILE* file = stream == Stream::Output ? stdout : stderr;
  // A name the engine could not handle is written back as the bytes it has on disk.
  const std::string bytes = bytesOf(text);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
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
