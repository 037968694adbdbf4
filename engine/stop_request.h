// Whether the caller has asked a job to stop. The flag may be set from anywhere (another thread,
// a signal handler); every job reads it between two files, never in the middle of a rename, and
// a relaxed read is enough: nothing else is handed over through it.
#pragma once

#include <atomic>

namespace orvalis {

inline bool stopRequested(const std::atomic<bool>* stop) {
  return stop != nullptr && stop->load(std::memory_order_relaxed);
}

}  // namespace orvalis
