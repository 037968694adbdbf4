/*
 * Calls CreateProcessW up to four times, going round again only after ERROR_INTERNAL_ERROR, and
 * leaves the last error set for the caller.
 */
#include "child_process.h"

namespace orvalis::testing {

bool startChildProcess(const std::wstring& application, const std::wstring& commandLine,
                       bool inheritHandles, DWORD creationFlags, const wchar_t* workingFolder,
                       STARTUPINFOW& startup, PROCESS_INFORMATION& process) {
  constexpr int kAttempts = 4;
  for (int attempt = 1;; ++attempt) {
    // CreateProcessW may write into the command line, so each attempt gets a fresh copy.
    std::wstring line = commandLine;
    if (CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, inheritHandles,
                       creationFlags, nullptr, workingFolder, &startup, &process)) {
      return true;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_INTERNAL_ERROR || attempt == kAttempts) {
      // A failed start hands back null handles and zero ids.
      process = PROCESS_INFORMATION{};
      SetLastError(error);
      return false;
    }
    // Waits 100, 200 and then 300 ms, so a start that keeps failing costs 600 ms of sleep.
    Sleep(100 * attempt);
  }
}

}  // namespace orvalis::testing
