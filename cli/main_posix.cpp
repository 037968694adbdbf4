// orvalis-cli on POSIX: arguments and output are UTF-8, names on disk go through the POSIX
// adapter, the journal lives under $XDG_STATE_HOME.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "cli_run.h"
#include "console.h"
#include "platform/posix/icu_text_services.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_journal_file.h"
#include "platform/posix/posix_local_time.h"
#include "platform/posix/utf8_text.h"
#include "stop_signal.h"

using orvalis::Text;

namespace {

orvalis::cli::JournalChoice openJournal(const std::optional<Text>& given) {
  std::string path;
  if (given) {
    path = orvalis::toUtf8(*given).value_or("");
  } else {
    path = orvalis::defaultJournalPath();
  }
  orvalis::cli::JournalChoice choice;
  choice.path = orvalis::fromUtf8(path).value_or(given.value_or(u""));
  if (!path.empty()) choice.file = std::make_unique<orvalis::PosixJournalFile>(path);
  return choice;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) must be a journal write that fails, reported and stopped on
  // like a full disk, not a signal that kills the run between two of its renames.
  signal(SIGXFSZ, SIG_IGN);
  std::vector<Text> arguments;
  for (int i = 1; i < argc; ++i) {
    std::optional<Text> argument = orvalis::fromUtf8(argv[i]);
    if (!argument) {
      orvalis::cli::writeLine(orvalis::cli::Stream::Error, u"orvalis-cli: 引数が UTF-8 ではありません。");
      orvalis::cli::writeLine(orvalis::cli::Stream::Error, u"詳しくは orvalis-cli --help");
      return orvalis::cli::kExitUsage;
    }
    arguments.push_back(std::move(*argument));
  }

  orvalis::PosixFileSystem fileSystem;
  const std::unique_ptr<orvalis::TextServices> textServices = orvalis::makePlatformTextServices();
  orvalis::cli::Platform platform{fileSystem, false, openJournal, &orvalis::cli::watchForStop(), textServices.get(),
                                  orvalis::posixLocalTime};
  return orvalis::cli::runCommandLine(arguments, platform);
}
