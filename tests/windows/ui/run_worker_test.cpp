// The worker keeps a job's end for the window to take, so that an end whose message cannot be
// posted (a window gone, a full queue) still reaches it.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "ui/run_worker.h"

namespace orvalis::e2e {
namespace {

TEST(RunWorker, KeepsTheJobsEndWhenItsMessageCannotBePosted) {
  // A window made and destroyed: a post to it fails.
  const HWND gone = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(gone, nullptr);
  ASSERT_TRUE(DestroyWindow(gone));
  ASSERT_FALSE(PostMessageW(gone, WM_NULL, 0, 0));

  wchar_t temp[MAX_PATH] = {};
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  ui::Job job;
  job.kind = ui::JobKind::ReadJournal;
  job.journalPath = std::wstring(temp) + L"orvalis-no-such-folder-" + std::to_wstring(GetCurrentProcessId()) +
                    L"\\orvalis.journal";
  std::atomic<bool> stop{false};
  ui::RunWorker worker;
  worker.start(gone, job, &stop);
  std::unique_ptr<ui::JobEnd> end;
  const ULONGLONG deadline = GetTickCount64() + 20000;
  while (!end && GetTickCount64() < deadline) {
    end = worker.takeEnd();
    if (!end) Sleep(10);
  }
  ASSERT_TRUE(end) << "the job's end never came";
  EXPECT_FALSE(end->journal.canUndo);
  EXPECT_FALSE(end->journal.cutShort);
  EXPECT_EQ(worker.takeEnd(), nullptr) << "taken once only";
}

}  // namespace
}  // namespace orvalis::e2e
