// Without a main window nothing would ever end the message loop; the program must end at once.
#include <windows.h>

#include <gtest/gtest.h>

#include "orvalis_process.h"
#include "support/child_process.h"

namespace orvalis::e2e {
namespace {

TEST(ProgramWithoutWindow, EndsAtOnceWithANonZeroExitCodeWhenTheWindowCannotBeCreated) {
  const std::wstring probe = hostPathToWindows(NO_WINDOW_PROBE_EXE);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Quoted so that a path containing spaces still reads as one argument.
  std::wstring commandLine = L"\"" + probe + L"\"";
  ASSERT_TRUE(
      orvalis::testing::startChildProcess(probe, commandLine, false, 0, nullptr, startup, process));
  const DWORD waited = WaitForSingleObject(process.hProcess, 20000);
  // TerminateProcess only starts the ending, so a second wait gives the killed probe up to 5
  // seconds to be gone.
  if (waited != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 255);
    WaitForSingleObject(process.hProcess, 5000);
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Checked only after both handles are closed, since a failed ASSERT leaves the test at once.
  // waited still holds the first wait's result, so a probe killed with 255 fails here.
  ASSERT_EQ(waited, WAIT_OBJECT_0) << "the program waited for a window that never came";
  EXPECT_EQ(code, 1u);
}

}  // namespace
}  // namespace orvalis::e2e
