#include "ui/jobs.h"

#include <atomic>
#include <memory>
#include <vector>

#include "engine/messages.h"
#include "platform/win32/message_box_notifier.h"
#include "platform/win32/wide_text.h"
#include "settings/recent_lists.h"
#include "settings/settings_file.h"
#include "ui/journal_state.h"
#include "ui/main_window_state.h"
#include "ui/preview_command.h"
#include "ui/progress_dialog.h"
#include "ui/run_worker.h"

namespace orvalis::ui {
namespace {

constexpr UINT_PTR kProgressTimer = 1;
constexpr UINT kProgressDelay = 500;  // ms a job runs before its progress is shown

enum class JobState {
  Idle,
  Running,  // the worker is at work
  Ended,    // the worker has ended; its boxes are still to be shown, or being shown
};

JobState state = JobState::Idle;
JobKind runningKind = JobKind::Run;
std::wstring runFolder;
std::vector<PostedNotice> notices;
bool reachedCompletion = false;
JournalState journal;
std::unique_ptr<PreviewTree> previewTree;
PlanOutcome previewOutcome = PlanOutcome::Stopped;

std::atomic<bool> stopRequested{false};
RunWorker worker;

// The nested loops a job's end may arrive in; the one that is open finishes the job when it
// closes, so that the boxes come after it.
bool inProgressDialog = false;
bool asking = false;

bool closeWanted = false;
bool sessionEnded = false;

void startJob(HWND window, Job job) {
  if (state != JobState::Idle || sessionEnded) return;
  stopRequested = false;
  notices.clear();
  resetProgress();
  runningKind = job.kind;
  job.journalPath = settings::journalPath();
  state = JobState::Running;
  worker.start(window, std::move(job), &stopRequested);
  SetTimer(window, kProgressTimer, kProgressDelay, nullptr);
}

void showNotices(HWND window) {
  const std::vector<PostedNotice> shown = std::move(notices);
  notices.clear();
  MessageBoxNotifier boxes(window);
  for (const PostedNotice& notice : shown) {
    if (notice.completion) {
      boxes.showCompletion(notice.text);
    } else {
      boxes.showWarning(notice.text);
    }
  }
}

void finishJob(HWND window) {
  if (state != JobState::Ended || inProgressDialog || asking) return;
  resetProgress();
  std::unique_ptr<PreviewTree> tree = std::move(previewTree);
  if (!sessionEnded) {
    // A preview says only what validation says: a refused plan's warning is in its rows.
    if (runningKind != JobKind::Preview || previewOutcome == PlanOutcome::Invalid) showNotices(window);
    if (runningKind == JobKind::Run && reachedCompletion) {
      settings::moveToFront(folderBox, runFolder);
      SetWindowTextW(folderBox, runFolder.c_str());
    }
  }
  notices.clear();
  state = JobState::Idle;
  if (closeWanted && !sessionEnded) {
    closeWanted = false;
    SendMessageW(window, WM_CLOSE, 0, 0);
    return;
  }
  if (tree && !sessionEnded && previewOutcome != PlanOutcome::Invalid && previewOutcome != PlanOutcome::Stopped) {
    showPlannedPreview(window, std::move(tree));
  }
}

void showProgress(HWND window) {
  inProgressDialog = true;
  runProgressDialog(window, runningKind == JobKind::Undo ? ProgressWork::Undoing : ProgressWork::Renaming,
                    onStop);
  inProgressDialog = false;
  finishJob(window);
}

}  // namespace

bool jobInProgress() { return state != JobState::Idle; }

bool undoAvailable() { return journal.canUndo; }

void onShown(HWND window) {
  journal = readJournalState(settings::journalPath());
  if (!journal.newestCutShort) return;
  const int answer = MessageBoxW(window, toWide(messages::kCutShortQuestion).c_str(), L"Orvalis",
                                 MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDYES) startUndo(window);
  if (answer == IDNO) startJob(window, Job{JobKind::Resume, {}, {}});
}

void startRun(HWND window, const std::wstring& folder, RenameRequest request) {
  if (state != JobState::Idle) return;
  runFolder = folder;
  startJob(window, Job{JobKind::Run, std::move(request), {}});
}

void startUndo(HWND window) { startJob(window, Job{JobKind::Undo, {}, {}}); }

void startPreview(HWND window, RenameRequest request) {
  startJob(window, Job{JobKind::Preview, std::move(request), {}});
}

void onNotice(LPARAM notice) {
  std::unique_ptr<PostedNotice> posted(reinterpret_cast<PostedNotice*>(notice));
  if (posted) notices.push_back(std::move(*posted));
}

void onProgress(UINT message, WPARAM wParam, LPARAM lParam) {
  if (state != JobState::Running) return;
  if (message == kMessageChecking) showChecking(wParam);
  if (message == kMessageRenaming) showRenaming(wParam, static_cast<std::size_t>(lParam));
}

// Asked when it comes, over the progress dialog if that is open: the worker waits for it.
void onQuestion(HWND window) {
  asking = true;
  const int answer = MessageBoxW(window, toWide(messages::kRenameWithoutJournal).c_str(), L"Orvalis",
                                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  worker.answer(answer == IDYES);
  asking = false;
  finishJob(window);
}

void onRunFinished(HWND window, LPARAM end) {
  const std::unique_ptr<JobEnd> ended(reinterpret_cast<JobEnd*>(end));
  worker.join();
  KillTimer(window, kProgressTimer);
  if (state != JobState::Running) return;
  state = JobState::Ended;
  if (ended) {
    reachedCompletion = ended->reachedCompletion;
    journal = ended->journal;
    previewTree = std::move(ended->tree);
    previewOutcome = ended->planOutcome;
  }
  endProgressDialog();
  finishJob(window);
}

void onTimer(HWND window, WPARAM timer) {
  if (timer != kProgressTimer) return;
  if (state != JobState::Running) {
    KillTimer(window, kProgressTimer);
    return;
  }
  // A question box is open: the dialog waits for the next tick.
  if (asking) return;
  KillTimer(window, kProgressTimer);
  showProgress(window);
}

void onStop(HWND) {
  stopRequested = true;
  worker.wake();
}

bool closeAfterJob(HWND window) {
  if (state == JobState::Idle) return false;
  closeWanted = true;
  onStop(window);
  return true;
}

void onEndSession(HWND window) {
  sessionEnded = true;
  if (state != JobState::Running) return;
  onStop(window);
  worker.join();
}

}  // namespace orvalis::ui
