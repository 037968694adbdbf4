// orvalis-cli on POSIX: arguments and output are UTF-8, names on disk go through the POSIX
// adapter.
#include <optional>
#include <vector>

#include "cli_run.h"
#include "console.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/utf8_text.h"

using orvalis::Text;

int main(int argc, char** argv) {
  std::vector<Text> arguments;
  for (int i = 1; i < argc; ++i) {
    std::optional<Text> argument = orvalis::fromUtf8(argv[i]);
    if (!argument) {
      orvalis::cli::writeLine(orvalis::cli::Stream::Error, u"引数が UTF-8 ではありません。");
      return orvalis::cli::kExitUsage;
    }
    arguments.push_back(std::move(*argument));
  }

  orvalis::PosixFileSystem fileSystem;
  orvalis::cli::Platform platform{fileSystem, false};
  return orvalis::cli::runCommandLine(arguments, platform);
}
