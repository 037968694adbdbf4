#include <signal.h>

#include "stop_signal.h"

namespace orvalis::cli {

namespace {

std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void onStopSignal(int) { stopRequested.store(true); }

}  // namespace

const std::atomic<bool>& watchForStop() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a slow call in the middle of a run returns, and the run looks at the flag.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    return true;
  }();
  (void)installed;
  return stopRequested;
}

void runEnded() {}

}  // namespace orvalis::cli
