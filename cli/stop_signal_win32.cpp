#include <windows.h>

#include "stop_signal.h"

namespace orvalis::cli {

namespace {

std::atomic<bool> stopRequested{false};
HANDLE ended = nullptr;

// The console's own thread calls this. Ctrl+C and Break only ask; a console being closed, or
// the user's session ending, ends the process once this returns, so it waits (within the few
// seconds Windows allows) for the run to reach its safe point first.
BOOL WINAPI onConsoleEvent(DWORD event) {
  stopRequested.store(true);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  WaitForSingleObject(ended, 4000);
  return FALSE;
}

}  // namespace

const std::atomic<bool>& watchForStop() {
  static const bool installed = [] {
    ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    return true;
  }();
  (void)installed;
  return stopRequested;
}

void runEnded() {
  if (ended) SetEvent(ended);
}

}  // namespace orvalis::cli
