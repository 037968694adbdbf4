#include "ui/run_worker.h"

#include <chrono>
#include <memory>

#include "engine/journal/keep.h"
#include "engine/journal/resume.h"
#include "engine/journal/run_facts.h"
#include "engine/journal/run_journal.h"
#include "engine/journal/undo.h"
#include "engine/local_time.h"
#include "engine/messages.h"
#include "engine/notifier.h"
#include "engine/rename_run.h"
#include "engine/run_control.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_journal_file.h"
#include "platform/win32/win32_local_time.h"
#include "platform/win32/win32_text_services.h"

namespace orvalis::ui {
namespace {

// A payload the window never receives (its queue is full, or it is gone) is freed here.
template <typename Payload>
void post(HWND window, UINT message, WPARAM wParam, std::unique_ptr<Payload> payload) {
  if (PostMessageW(window, message, wParam, reinterpret_cast<LPARAM>(payload.get()))) payload.release();
}

class PostingNotifier final : public Notifier {
 public:
  explicit PostingNotifier(HWND window) : window_(window) {}
  void showWarning(const Text& message) override { send(false, message); }
  void showCompletion(const Text& message) override { send(true, message); }

 private:
  void send(bool completion, const Text& message) {
    post(window_, kMessageNotice, 0, std::make_unique<PostedNotice>(PostedNotice{completion, message}));
  }
  HWND window_;
};

// The engine reports every file; the window needs no more than twenty updates a second to look
// alive, and a flood of posts would only make it slower to answer.
class PostingProgress final : public RunProgress {
 public:
  explicit PostingProgress(HWND window) : window_(window) {}

  void checking(std::size_t filesChecked) override {
    if (!due(Phase::Checking, false)) return;
    PostMessageW(window_, kMessageChecking, filesChecked, 0);
  }
  void renaming(std::size_t filesDone, std::size_t filesToDo) override {
    if (!due(Phase::Renaming, filesDone == filesToDo)) return;
    PostMessageW(window_, kMessageRenaming, filesDone, static_cast<LPARAM>(filesToDo));
  }

 private:
  enum class Phase { None, Checking, Renaming };
  static constexpr auto kInterval = std::chrono::milliseconds(50);

  // A new phase and the last file are shown at once, whatever the interval.
  bool due(Phase phase, bool last) {
    const auto now = std::chrono::steady_clock::now();
    if (phase == phase_ && !last && now - posted_ < kInterval) return false;
    phase_ = phase;
    posted_ = now;
    return true;
  }

  HWND window_;
  Phase phase_ = Phase::None;
  std::chrono::steady_clock::time_point posted_{};
};

}  // namespace

void RunWorker::start(HWND window, Job job, const std::atomic<bool>* stop) {
  join();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = Answer::None;
    end_.reset();
  }
  thread_ = std::thread(&RunWorker::work, this, window, std::move(job), stop);
}

void RunWorker::wake() {
  { std::lock_guard<std::mutex> lock(mutex_); }
  answered_.notify_all();
}

void RunWorker::answer(bool yes) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (answer_ != Answer::Pending) return;  // the worker stopped waiting already
    answer_ = yes ? Answer::Yes : Answer::No;
  }
  answered_.notify_all();
}

std::unique_ptr<JobEnd> RunWorker::takeEnd() {
  std::unique_ptr<JobEnd> end;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    end = std::move(end_);
  }
  // Set as the thread's last act: it is ending, so the join is short.
  if (end) join();
  return end;
}

void RunWorker::join() {
  if (thread_.joinable()) thread_.join();
}

// A stop while the question is open answers it with No: a stopped job changes nothing more.
// A question that cannot be posted is answered No as well.
bool RunWorker::ask(HWND window, const std::atomic<bool>* stop, Text question) {
  std::unique_lock<std::mutex> lock(mutex_);
  answer_ = Answer::Pending;
  auto posted = std::make_unique<PostedQuestion>(PostedQuestion{std::move(question)});
  if (!PostMessageW(window, kMessageQuestion, 0, reinterpret_cast<LPARAM>(posted.get()))) {
    answer_ = Answer::None;
    return false;
  }
  posted.release();
  answered_.wait(lock, [&] { return answer_ != Answer::Pending || stop->load(); });
  const bool yes = answer_ == Answer::Yes;
  answer_ = Answer::None;
  return yes;
}

void RunWorker::work(HWND window, Job job, const std::atomic<bool>* stop) {
  Win32FileSystem fileSystem;
  PostingNotifier notifier(window);
  PostingProgress progress(window);
  // The rule's conversions and its letter case, as the preview's plans have them.
  const std::unique_ptr<TextServices> textServices = makePlatformTextServices();
  RunControl control{stop, &progress,
                     [this, window, stop] { return ask(window, stop, Text(messages::kRenameWithoutJournal)); },
                     textServices.get()};
  control.localTimeOf = win32LocalTime;
  control.journalPath = fromWide(job.journalPath);
  control.refusalHint = messages::kSeeInWorkbench;
  auto end = std::make_unique<JobEnd>();
  {
    // Closed before the state is read again below, so that read sees every byte written.
    Win32JournalFile journalFile(job.journalPath);
    switch (job.kind) {
      case JobKind::ReadJournal:
        break;
      case JobKind::Keep:
        keepCutShortRun(fileSystem, notifier, journalFile, control);
        break;
      case JobKind::Run: {
        // Kept first, under the same job, so that nothing else can start in between.
        if (job.keepCutShortRunFirst &&
            keepCutShortRun(fileSystem, notifier, journalFile, control) == KeepOutcome::Refused) {
          break;
        }
        RunJournal journal(journalFile);
        control.refusedForCutShortRun = [&end](const journal::JournalEntry&) { end->refusedForCutShortRun = true; };
        end->reachedCompletion =
            reachedCompletion(runRename(fileSystem, notifier, job.request, control, &journal));
        break;
      }
      case JobKind::Undo:
        if (job.confirmUndo) {
          control.confirmUndo = [this, window, stop](const journal::RunFacts& run) {
            return ask(window, stop, messages::undoQuestionMessage(localMinuteText(run.time), run.folder, run.made));
          };
        }
        undoNewestRun(fileSystem, notifier, journalFile, control);
        break;
      case JobKind::Preview:
        end->tree = std::make_unique<PreviewTree>(job.request);
        end->planOutcome = readPreviewTree(*end->tree, notifier, control);
        break;
      case JobKind::Resume:
        end->reachedCompletion =
            reachedCompletion(resumeCutShortRun(fileSystem, notifier, journalFile, control));
        break;
    }
  }
  end->journal = readJournalState(fileSystem, job.journalPath);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    end_ = std::move(end);
  }
  PostMessageW(window, kMessageJobEnded, 0, 0);
}

}  // namespace orvalis::ui
