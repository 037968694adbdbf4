// orvalis-cli.exe started from a test the way a Windows script starts it: CreateProcessW with
// standard output and standard error redirected to files (so it writes UTF-8), ended by its
// process id if it overruns a minute.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace orvalis::testing {

struct CliRun {
  bool finished = false;  // false: it did not start, or overran its time-out and was ended
  DWORD exitStatus = 0xFFFFFFFF;
  std::string output;  // standard output, UTF-8
  std::string error;   // standard error, UTF-8
};

// ORVALIS_CLI_PATH (the build's host path) names the program; each argument reaches it unchanged.
CliRun runOrvalisCli(const std::vector<std::wstring>& arguments);

// The program's path as Wine names the build's host path (its Z: drive is the host's root).
std::wstring orvalisCliPath();
// One argument quoted so that the C runtime's parser gives it back unchanged.
std::wstring quotedArgument(const std::wstring& argument);

}  // namespace orvalis::testing
