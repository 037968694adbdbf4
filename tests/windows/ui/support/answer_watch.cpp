#include "answer_watch.h"

namespace orvalis::e2e {
namespace {

constexpr UINT kPingInterval = 10;
// Far longer than any wait a test accepts, so that a hung window shows as a long wait and never
// hangs the test.
constexpr UINT kGiveUpAfter = 10000;

// Milliseconds from the performance counter: GetTickCount64 moves in steps of 10 ms or more.
ULONGLONG nowMs() {
  static const LONGLONG frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<ULONGLONG>(now.QuadPart * 1000 / frequency);
}

}  // namespace

AnswerWatch::AnswerWatch(HWND window) : window_(window), thread_([this] { watch(); }) {}

AnswerWatch::~AnswerWatch() { stop(); }

ULONGLONG AnswerWatch::stop() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  return longest_;
}

void AnswerWatch::watch() {
  while (!stopping_) {
    const ULONGLONG sent = nowMs();
    DWORD_PTR ignored = 0;
    const bool answered =
        SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, kGiveUpAfter, &ignored) != 0;
    const ULONGLONG waited = nowMs() - sent;
    if (!answered && !IsWindow(window_)) return;
    if (answered) ++answered_;
    if (waited > longest_) longest_ = waited;
    Sleep(kPingInterval);
  }
}

}  // namespace orvalis::e2e
