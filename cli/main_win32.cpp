// orvalis-cli on Windows: wide arguments, the Win32 adapter, Unicode output.
#include <windows.h>

#include <vector>

#include "cli_run.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_file_system.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<orvalis::Text> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(orvalis::fromWide(argv[i]));

  orvalis::Win32FileSystem fileSystem;
  orvalis::cli::Platform platform{fileSystem, true};
  return orvalis::cli::runCommandLine(arguments, platform);
}
