// What a caller may hand a run, a plan or an undo besides the request: a way to stop it and a
// way to follow it. Both are optional and must outlive the call.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

#include "date_format.h"
#include "text.h"

namespace orvalis {

class TextServices;
namespace journal {
struct JournalEntry;
struct RunFacts;
}

// Told how far a job has got, once per file; an implementation decides how often to show it.
class RunProgress {
 public:
  virtual ~RunProgress() = default;
  virtual void checking(std::size_t filesChecked) = 0;
  virtual void renaming(std::size_t filesDone, std::size_t filesToDo) = 0;
};

struct RunControl {
  // Set from anywhere (another thread, a signal handler); read between two files.
  const std::atomic<bool>* stop = nullptr;
  RunProgress* progress = nullptr;
  // Asked, before anything is renamed, when the run's journal cannot be written: true to rename
  // without one. Without it such a run renames nothing.
  std::function<bool()> renameWithoutJournal;
  // The platform's text rules; needed by every request but the classic one.
  const TextServices* textServices = nullptr;
  // The platform's local time of a moment, for the dates of a request with dates.
  LocalTimeOf localTimeOf = nullptr;
  // How the user undoes what a stopped run renamed, as its caller says it.
  TextView undoHint = u"「元に戻す」で元の名前に戻せます。";
  // The last line of a refusal of the check: where the caller lets the user see every file it
  // names (the window's workbench). None by default.
  TextView refusalHint = {};
  // Told, when the run has ended, how many files it renamed.
  std::size_t* renamedCount = nullptr;
  // The run's journal as messages name it (a path), for the refusal of a journal that cannot be
  // followed.
  Text journalPath{};
  // Told, instead of a warning, that a run with a journal was refused because the journal's
  // newest run was cut short (JournalSummary::cutShortRun): the caller asks what to do with it.
  std::function<void(const journal::JournalEntry& cutShortRun)> refusedForCutShortRun = {};
  // Undo only: asked once its checks have passed, before anything moves, with the run it would
  // undo; false leaves everything as it is. Without it undo goes ahead.
  std::function<bool(const journal::RunFacts& run)> confirmUndo = {};
};

}  // namespace orvalis
