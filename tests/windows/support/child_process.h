// Starting a child program from a test, the way CreateProcessW does, but patient with Wine.
//
// Under load Wine now and then fails a start with ERROR_INTERNAL_ERROR: the new process died
// while Wine was still setting it up, before any of its own code ran. Nothing of the child
// happened, so trying again is safe, and a test should not fail on the platform's hiccup.
#pragma once

#include <windows.h>

#include <string>

namespace orvalis::testing {

// CreateProcessW with the same arguments, tried a few times while it fails with
// ERROR_INTERNAL_ERROR. GetLastError() tells why when it gives false.
bool startChildProcess(const std::wstring& application, const std::wstring& commandLine,
                       bool inheritHandles, DWORD creationFlags, const wchar_t* workingFolder,
                       STARTUPINFOW& startup, PROCESS_INFORMATION& process);

}  // namespace orvalis::testing
