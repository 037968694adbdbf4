// orvalis-cli on POSIX: arguments and output are UTF-8, names on disk go through the POSIX
// adapter.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_run.h"
#include "console.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/utf8_text.h"

namespace {

using orvalis::Text;

// A name the adapter cannot give the engine stays as it is; the plan says so, with the name's
// own bytes, so a script can still find it. Hidden names would never be selected anyway.
void printSkippedName(const orvalis::RenameRequest& request, const Text& folder,
                      const std::string& name, bool isDirectory) {
  if (name.starts_with('.')) return;
  if (isDirectory && !request.subfoldersOn) return;
  const std::optional<std::string> folderPath = orvalis::toPosixPath(folder);
  if (!folderPath) return;
  std::string line = "skipped\t" + *folderPath + "/" + name + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace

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
  orvalis::cli::Platform platform{fileSystem, false, false, {}};
  platform.beforePlan = [&fileSystem](const orvalis::RenameRequest& request) {
    fileSystem.setSkippedNameSink(
        [&request](const Text& folder, const std::string& name, bool isDirectory) {
          printSkippedName(request, folder, name, isDirectory);
        });
  };
  return orvalis::cli::runCommandLine(arguments, platform);
}
