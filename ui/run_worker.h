// The thread a job (a run, an undo, a resume, keeping a cut run, the journal's first read)
// works on, so that the main window keeps answering.
//
// The worker never touches a window: everything it has to say reaches the main window as a
// posted message (window_messages.h), in the order it was said, and the window owns every box. A
// stop is the window's atomic flag, read by the engine between two files; a question a job may
// ask (rename without a journal? undo this run?) is posted too, and the worker waits for the
// answer, or for the stop flag, whichever comes first.
//
// The job's end is kept here, not in a message: kMessageJobEnded only says it is ready, and the
// window also looks for it on a timer, so that an end whose message could not be posted (a full
// queue) still reaches it. The window joins the worker before it closes.
#pragma once

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/rename_plan.h"
#include "engine/rename_request.h"
#include "engine/text.h"
#include "ui/journal_state.h"
#include "ui/preview_planner.h"
#include "ui/window_messages.h"

namespace orvalis::ui {

enum class JobKind {
  ReadJournal,  // nothing but the journal's state, read when the window starts
  Run,
  Undo,
  Resume,
  Keep,  // records the cut run as kept as it is
  Preview,
};

struct Job {
  JobKind kind = JobKind::Run;
  RenameRequest request;     // Run and Preview
  std::wstring journalPath;  // the journal every kind of job reads and writes
  bool keepCutShortRunFirst = false;  // Run: the user chose to leave the cut run as it is
  bool confirmUndo = false;           // Undo: ask, naming the run, before anything moves
};

struct PostedNotice {
  bool completion = false;  // the closing message of a job, shown without an icon
  Text text;
};

// A question the worker waits on: yes or no, default no.
struct PostedQuestion {
  Text text;
};

struct JobEnd {
  bool reachedCompletion = false;      // a Run or Resume that reached its completion message
  bool refusedForCutShortRun = false;  // a Run the journal's cut run stood in the way of
  JournalState journal;                // read again once the job had ended
  // Preview only: the tree read, and whether validation refused it or a stop cut it short.
  std::unique_ptr<PreviewTree> tree;
  PlanOutcome planOutcome = PlanOutcome::Stopped;
};

class RunWorker {
 public:
  RunWorker() = default;
  ~RunWorker() { join(); }
  RunWorker(const RunWorker&) = delete;
  RunWorker& operator=(const RunWorker&) = delete;

  // Starts the job on a new thread; stop must outlive it. One job at a time: the window starts
  // the next only after it has taken the previous one's end.
  void start(HWND window, Job job, const std::atomic<bool>* stop);
  // Wakes a worker waiting for an answer, so that it sees the stop flag just set.
  void wake();
  void answer(bool yes);
  // The job's end once the worker has finished it (the thread joined); empty before, and after
  // it has been taken once.
  std::unique_ptr<JobEnd> takeEnd();
  // Waits for the thread to end; nothing when none was started or it was joined already.
  void join();

 private:
  enum class Answer { None, Pending, Yes, No };
  void work(HWND window, Job job, const std::atomic<bool>* stop);
  bool ask(HWND window, const std::atomic<bool>* stop, Text question);

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable answered_;
  Answer answer_ = Answer::None;
  std::unique_ptr<JobEnd> end_;  // under mutex_
};

}  // namespace orvalis::ui
