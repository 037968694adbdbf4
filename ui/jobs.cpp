#include "ui/jobs.h"

#include <atomic>
#include <cassert>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/messages.h"
#include "platform/win32/message_box_notifier.h"
#include "platform/win32/wide_text.h"
#include "settings/recent_lists.h"
#include "settings/settings_file.h"
#include "ui/cut_run_question.h"
#include "ui/journal_state.h"
#include "ui/main_window_state.h"
#include "ui/preview_command.h"
#include "ui/progress_dialog.h"
#include "ui/run_worker.h"

namespace orvalis::ui {
namespace {

constexpr UINT_PTR kProgressTimer = 1;
constexpr UINT kProgressDelay = 500;  // ms a job runs before its progress is shown
// Looks for the worker's end in case its message could not be posted.
constexpr UINT_PTR kEndWatchTimer = 2;
constexpr UINT kEndWatchInterval = 250;

// Where the window is with its one job. The progress dialog and a question box each run a
// nested message loop; the job's end may arrive inside either, and the loop that is open then
// finishes the job once it has closed, so that the boxes come after it.
enum class JobState {
  Idle,
  Running,             // the worker is at work
  RunningUnderDialog,  // the same, with the progress dialog open
  Asking,              // the worker waits for the answer of the question box that is open
  AskingUnderDialog,   // the same, the box over the progress dialog
  Ended,               // the worker has ended; its boxes, or the cut run's question, are shown
};

struct CurrentJob {
  JobState state = JobState::Idle;
  Job job;
  std::wstring folder;  // Run: the folder box's text, for the history
  std::vector<PostedNotice> notices;
  std::unique_ptr<JobEnd> end;  // once the worker has ended
};

// What the window does once the job is over.
enum class Leaving {
  No,
  AfterJob,      // a close came while the job ran: close once its boxes have been shown
  SessionEnded,  // Windows is ending the session: show and save nothing more
};

// A job asked for while the journal's first read is still on the worker: started once it ends.
struct QueuedJob {
  Job job;
  std::wstring folder;
};

CurrentJob current;
std::optional<QueuedJob> queued;
Leaving leaving = Leaving::No;
JournalState journal;
std::atomic<bool> stopRequested{false};
RunWorker worker;

bool workerAtWork() {
  return current.state == JobState::Running || current.state == JobState::RunningUnderDialog ||
         current.state == JobState::Asking || current.state == JobState::AskingUnderDialog;
}

bool readingAtStart() { return current.state != JobState::Idle && current.job.kind == JobKind::ReadJournal; }

// The only way the job's state changes. The nested loops of the progress dialog and the question
// box make the order of these changes easy to get wrong; the ones that can happen are these.
bool mayChange(JobState from, JobState to) {
  switch (to) {
    case JobState::Idle: return from == JobState::Ended;
    case JobState::Running: return from == JobState::Idle || from == JobState::Asking;
    case JobState::RunningUnderDialog: return from == JobState::Running || from == JobState::AskingUnderDialog;
    case JobState::Asking: return from == JobState::Running;
    case JobState::AskingUnderDialog: return from == JobState::RunningUnderDialog;
    case JobState::Ended:
      return from == JobState::Running || from == JobState::RunningUnderDialog || from == JobState::Asking;
  }
  return false;
}

void changeState(JobState next) {
  assert(mayChange(current.state, next));
  current.state = next;
}

// The job is over and nothing of it is kept.
void clearJob() {
  changeState(JobState::Idle);
  current = CurrentJob{};
}

void startJob(HWND window, Job job, std::wstring folder = {}) {
  if (leaving != Leaving::No) return;
  if (readingAtStart() && job.kind != JobKind::ReadJournal) {
    if (!queued) queued = QueuedJob{std::move(job), std::move(folder)};
    return;
  }
  if (current.state != JobState::Idle) return;
  stopRequested = false;
  resetProgress();
  job.journalPath = settings::journalPath();
  current = CurrentJob{JobState::Idle, job, std::move(folder), {}, nullptr};
  changeState(JobState::Running);
  worker.start(window, std::move(job), &stopRequested);
  // Reading the journal at the start is no job the user asked for: it shows no progress.
  if (current.job.kind != JobKind::ReadJournal) SetTimer(window, kProgressTimer, kProgressDelay, nullptr);
  SetTimer(window, kEndWatchTimer, kEndWatchInterval, nullptr);
}

void showNotices(HWND window) {
  const std::vector<PostedNotice> shown = std::move(current.notices);
  current.notices.clear();
  MessageBoxNotifier boxes(window);
  for (const PostedNotice& notice : shown) {
    const Text text = messages::brokenAfterSentences(notice.text);
    if (notice.completion) {
      boxes.showCompletion(text);
    } else {
      boxes.showWarning(text);
    }
  }
}

// The cut run's question and what its answer starts. A Run that met the cut run goes ahead
// once it is kept; closed without a choice, nothing happens and the next start or Run asks again.
void settleCutRun(HWND window, const std::optional<journal::RunFacts>& run, const Job& refusedRun,
                  const std::wstring& folder) {
  const CutRunChoice choice = askAboutCutRun(window, run);
  clearJob();
  if (leaving == Leaving::AfterJob) {
    leaving = Leaving::No;
    SendMessageW(window, WM_CLOSE, 0, 0);
    return;
  }
  switch (choice) {
    case CutRunChoice::Undo: startJob(window, Job{JobKind::Undo, {}, {}, false, false}); break;
    case CutRunChoice::Resume: startJob(window, Job{JobKind::Resume, {}, {}, false, false}); break;
    case CutRunChoice::Keep:
      if (refusedRun.kind == JobKind::Run) {
        Job run = refusedRun;
        run.keepCutShortRunFirst = true;
        startJob(window, std::move(run), folder);
      } else {
        startJob(window, Job{JobKind::Keep, {}, {}, false, false});
      }
      break;
    case CutRunChoice::NoChoice: break;
  }
}

// Shows what the ended job left to show, then leaves the window idle, or asks about a cut run.
void finishJob(HWND window) {
  if (current.state != JobState::Ended || !current.end) return;
  KillTimer(window, kProgressTimer);
  KillTimer(window, kEndWatchTimer);
  resetProgress();
  const JobEnd& end = *current.end;
  const JobKind kind = current.job.kind;
  if (leaving != Leaving::SessionEnded) {
    // A preview says only what validation says: a refused plan's warning is in its rows.
    if (kind != JobKind::Preview || end.planOutcome == PlanOutcome::Invalid) showNotices(window);
    if (kind == JobKind::Run && end.reachedCompletion) {
      settings::moveToFront(folderBox, current.folder);
      SetWindowTextW(folderBox, current.folder.c_str());
    }
  }
  // At the start a job asked for meanwhile goes first: a Run meets the cut run and asks itself.
  const bool asksAboutCutRun = leaving == Leaving::No && journal.cutShort &&
                               (end.refusedForCutShortRun || (kind == JobKind::ReadJournal && !queued));
  if (asksAboutCutRun) {
    const Job job = current.job;
    const std::wstring folder = current.folder;
    const std::optional<journal::RunFacts> run = journal.cutShortRun;
    settleCutRun(window, run, job, folder);
    return;
  }
  std::unique_ptr<JobEnd> ended = std::move(current.end);
  clearJob();
  if (leaving == Leaving::AfterJob) {
    leaving = Leaving::No;
    SendMessageW(window, WM_CLOSE, 0, 0);
    return;
  }
  if (queued) {
    QueuedJob next = std::move(*queued);
    queued.reset();
    startJob(window, std::move(next.job), std::move(next.folder));
    return;
  }
  if (kind == JobKind::Preview && ended->tree && leaving == Leaving::No &&
      ended->planOutcome != PlanOutcome::Invalid && ended->planOutcome != PlanOutcome::Stopped) {
    showPlannedPreview(window, std::move(ended->tree));
  }
}

// The worker's end, taken from it: finished now, or by the nested loop that is open once it
// has closed.
void takeEnd(HWND window) {
  if (!workerAtWork()) return;
  std::unique_ptr<JobEnd> end = worker.takeEnd();
  if (!end) return;
  KillTimer(window, kEndWatchTimer);
  KillTimer(window, kProgressTimer);
  journal = end->journal;
  current.end = std::move(end);
  switch (current.state) {
    case JobState::Running:
      changeState(JobState::Ended);
      finishJob(window);
      break;
    case JobState::RunningUnderDialog:
      endProgressDialog();
      break;
    default:
      break;  // a question box is open: it finishes the job once it has been answered
  }
}

void showProgress(HWND window) {
  changeState(JobState::RunningUnderDialog);
  runProgressDialog(window, current.job.kind == JobKind::Undo ? ProgressWork::Undoing : ProgressWork::Renaming,
                    onStop);
  // The dialog ends only once the job has.
  changeState(JobState::Ended);
  finishJob(window);
}

}  // namespace

// The journal's first read holds nothing up: what is asked for meanwhile waits for it.
bool jobInProgress() { return current.state != JobState::Idle && !readingAtStart(); }

bool undoAvailable() { return journal.canUndo; }

void onShown(HWND window) { startJob(window, Job{JobKind::ReadJournal, {}, {}, false, false}); }

void startRun(HWND window, const std::wstring& folder, RenameRequest request) {
  startJob(window, Job{JobKind::Run, std::move(request), {}, false, false}, folder);
}

void startUndo(HWND window) { startJob(window, Job{JobKind::Undo, {}, {}, false, true}); }

void startPreview(HWND window, RenameRequest request) {
  startJob(window, Job{JobKind::Preview, std::move(request), {}, false, false});
}

void onNotice(LPARAM notice) {
  std::unique_ptr<PostedNotice> posted(reinterpret_cast<PostedNotice*>(notice));
  if (posted && current.state != JobState::Idle) current.notices.push_back(std::move(*posted));
}

void onProgress(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!workerAtWork()) return;
  if (message == kMessageChecking) showChecking(wParam);
  if (message == kMessageRenaming) showRenaming(wParam, static_cast<std::size_t>(lParam));
}

// Asked when it comes, over the progress dialog if that is open: the worker waits for it.
void onQuestion(HWND window, LPARAM question) {
  const std::unique_ptr<PostedQuestion> posted(reinterpret_cast<PostedQuestion*>(question));
  if (!posted || (current.state != JobState::Running && current.state != JobState::RunningUnderDialog)) {
    worker.answer(false);
    return;
  }
  const JobState before = current.state;
  changeState(before == JobState::RunningUnderDialog ? JobState::AskingUnderDialog : JobState::Asking);
  const int answer = MessageBoxW(window, toWide(messages::brokenAfterSentences(posted->text)).c_str(), L"Orvalis",
                                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  worker.answer(answer == IDYES);
  changeState(before);
  // The worker may have ended while the box was open (a stop answers for it).
  if (!current.end) return;
  if (before == JobState::RunningUnderDialog) {
    endProgressDialog();
  } else {
    changeState(JobState::Ended);
    finishJob(window);
  }
}

void onRunFinished(HWND window, LPARAM) { takeEnd(window); }

void onTimer(HWND window, WPARAM timer) {
  if (timer == kEndWatchTimer) {
    if (!workerAtWork()) KillTimer(window, kEndWatchTimer);
    takeEnd(window);
    return;
  }
  if (timer != kProgressTimer) return;
  if (current.state != JobState::Running) {
    // A question box is open: the dialog waits for the next tick.
    if (current.state != JobState::Asking) KillTimer(window, kProgressTimer);
    return;
  }
  KillTimer(window, kProgressTimer);
  showProgress(window);
}

void onStop(HWND) {
  stopRequested = true;
  worker.wake();
}

bool closeAfterJob(HWND window) {
  if (current.state == JobState::Idle) return false;
  leaving = Leaving::AfterJob;
  onStop(window);
  return true;
}

void onEndSession(HWND window) {
  leaving = Leaving::SessionEnded;
  if (!workerAtWork()) return;
  onStop(window);
  worker.join();
}

}  // namespace orvalis::ui
