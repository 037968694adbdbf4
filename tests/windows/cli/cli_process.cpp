/*
 * Starts the command-line program as a child process and returns its exit status and what it wrote
 * on both streams. The program's path and the arguments are quoted into one command line, the
 * child writes to two files in a temporary folder, and these are read back after it has ended. The
 * path and quoting functions also serve a caller that starts the child itself.
 */
#include "cli_process.h"

#include <algorithm>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace orvalis::testing {

std::wstring orvalisCliPath() {
  const std::string built = ORVALIS_CLI_PATH;
  std::wstring path(built.begin(), built.end());
  // /build/x.exe becomes Z:\build\x.exe; a path without a leading slash is kept as it is.
  if (path.starts_with(L"/")) {
    std::replace(path.begin(), path.end(), L'/', L'\\');
    path = L"Z:" + path;
  }
  return path;
}

// Backslashes are doubled only before a quotation mark and at the end.
std::wstring quotedArgument(const std::wstring& argument) {
  std::wstring result = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Two backslashes before a quotation mark become five: two escaped pairs and one that escapes
    // the mark.
    result.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    result.push_back(c);
  }
  result.append(backslashes * 2, L'\\');
  result.push_back(L'"');
  return result;
}

namespace {

HANDLE inheritableFile(const std::wstring& path) {
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

}  // namespace

CliRun runOrvalisCli(const std::vector<std::wstring>& arguments) {
  CliRun result;
  const TempFolder capture;
  const std::wstring outFile = capture.at(L"out.txt"), errFile = capture.at(L"err.txt");
  const HANDLE out = inheritableFile(outFile);
  const HANDLE err = inheritableFile(errFile);
  const std::wstring application = orvalisCliPath();
  std::wstring commandLine = quotedArgument(application);
  for (const std::wstring& argument : arguments) commandLine += L" " + quotedArgument(argument);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  if (out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
      startChildProcess(application, commandLine, true, 0, nullptr, startup, process)) {
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
      result.finished = true;
      GetExitCodeProcess(process.hProcess, &result.exitStatus);
    } else {
      TerminateProcess(process.hProcess, 99);
      // Termination is asynchronous, so the child's end is awaited before its files are read.
      WaitForSingleObject(process.hProcess, 10000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
  result.output = readFile(outFile);
  result.error = readFile(errFile);
  return result;
}

}  // namespace orvalis::testing
