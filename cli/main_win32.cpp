// orvalis-cli on Windows: wide arguments, the Win32 adapter, Unicode output, the journal under
// %LOCALAPPDATA%.
#include <windows.h>
#include <shlwapi.h>

#include <vector>

#include "cli_run.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_text_services.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_journal_file.h"
#include "platform/win32/win32_local_time.h"
#include "stop_signal.h"

namespace {

orvalis::cli::JournalChoice openJournal(const std::optional<orvalis::Text>& given) {
  const std::wstring path = given ? orvalis::toWide(*given) : orvalis::defaultJournalPath();
  orvalis::cli::JournalChoice choice;
  choice.path = orvalis::fromWide(path);
  // A name no file can have ("nul", "con.journal") would write the journal to a device, or to a
  // file that other programs cannot open: such a path is no journal, and the run is told so.
  const std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);  // the whole path when it has no folder
  orvalis::Win32FileSystem volume;
  if (!path.empty() && volume.names().acceptsName(orvalis::fromWide(name))) {
    choice.file = std::make_unique<orvalis::Win32JournalFile>(path);
  }
  return choice;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<orvalis::Text> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(orvalis::fromWide(argv[i]));

  orvalis::Win32FileSystem fileSystem;
  const std::unique_ptr<orvalis::TextServices> textServices = orvalis::makePlatformTextServices();
  orvalis::cli::Platform platform{fileSystem, true, openJournal, &orvalis::cli::watchForStop(), textServices.get(),
                                  orvalis::win32LocalTime};
  const int status = orvalis::cli::runCommandLine(arguments, platform);
  orvalis::cli::runEnded();
  return status;
}
