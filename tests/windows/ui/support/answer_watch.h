// Watches how quickly a window answers, from the test's side: a thread sends it WM_NULL every
// 10 ms with SendMessageTimeoutW and keeps the longest time a message waited for its answer,
// as the system's "not responding" check would see it.
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>

namespace orvalis::e2e {

class AnswerWatch {
 public:
  explicit AnswerWatch(HWND window);
  ~AnswerWatch();
  AnswerWatch(const AnswerWatch&) = delete;
  AnswerWatch& operator=(const AnswerWatch&) = delete;

  // Ends the watch (once the job watched is over) and returns the longest wait in ms.
  ULONGLONG stop();
  // How many messages were answered; a watch that saw none proved nothing.
  int answered() const { return answered_; }

 private:
  void watch();

  HWND window_;
  std::atomic<bool> stopping_{false};
  std::atomic<ULONGLONG> longest_{0};
  std::atomic<int> answered_{0};
  std::thread thread_;
};

}  // namespace orvalis::e2e
