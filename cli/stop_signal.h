// What ends orvalis-cli from outside (Ctrl+C, SIGTERM; on Windows the console's Ctrl+C, Break,
// close, logoff and shutdown events) asks the run to stop at its next safe point instead: after
// the file being renamed, with the journal complete. One implementation per platform.
#pragma once

#include <atomic>

namespace orvalis::cli {

// Installs the handlers (once) and gives the flag they set.
const std::atomic<bool>& watchForStop();

// The run has ended: a handler that waits for it (a console being closed) may let the process
// go.
void runEnded();

}  // namespace orvalis::cli
