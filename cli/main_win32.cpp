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
  if (!path.empty() && volume.acceptsName(orvalis::fromWide(name))) {
    choice.file = std::make_unique<orvalis::Win32JournalFile>(path);
  }
  return choice;
}

// A folder relative to the working folder names another folder for an undo started elsewhere:
// the journal must record where the files really are. Only the working folder is put in front,
// so that a name the ordinary path form would change ("con", "photos.") is kept as typed;
// a path relative to a drive's own current folder ("D:photos") is left to the system.
orvalis::Text wholeFolder(const orvalis::Text& folder) {
  const std::wstring typed = orvalis::toWide(folder);
  if (typed.empty() || !PathIsRelativeW(typed.c_str())) return folder;
  const bool driveRelative = typed.size() >= 2 && typed[1] == L':';
  std::wstring whole;
  if (driveRelative) {
    whole.resize(GetFullPathNameW(typed.c_str(), 0, nullptr, nullptr));
    const DWORD length = GetFullPathNameW(typed.c_str(), static_cast<DWORD>(whole.size()), whole.data(), nullptr);
    if (length == 0 || length >= whole.size()) return folder;
    whole.resize(length);
  } else {
    whole.resize(GetCurrentDirectoryW(0, nullptr));
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(whole.size()), whole.data());
    if (length == 0 || length >= whole.size()) return folder;
    whole.resize(length);
    if (whole.back() != L'\\') whole.push_back(L'\\');
    whole += typed;
  }
  return orvalis::fromWide(whole);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<orvalis::Text> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(orvalis::fromWide(argv[i]));

  orvalis::Win32FileSystem fileSystem;
  const std::unique_ptr<orvalis::TextServices> textServices = orvalis::makePlatformTextServices();
  orvalis::cli::Platform platform{fileSystem, true, openJournal, &orvalis::cli::watchForStop(), textServices.get(),
                                  wholeFolder};
  const int status = orvalis::cli::runCommandLine(arguments, platform);
  orvalis::cli::runEnded();
  return status;
}
