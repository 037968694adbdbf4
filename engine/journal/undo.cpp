#include "undo.h"

#include <algorithm>
#include <chrono>

#include "engine/journal/journal_writer.h"
#include "engine/journal/recorded_run.h"
#include "engine/messages.h"

namespace orvalis {

namespace {

using journal::FileNow;
using journal::RecordedRename;
using journal::RecordedRun;

// Whether the run made this rename and it still stands, so that undo moves the file back.
bool stands(const RecordedRun& run, const RecordedRename& rename) {
  return rename.now == FileNow::AtNewName && (rename.record.marked || journal::happenedUnmarked(run, rename));
}

// Made by the run, but the file is no longer where the run left it.
bool leftAlone(const RecordedRename& rename) {
  return rename.record.marked && rename.now == FileNow::Gone;
}

struct UndoPlan {
  std::vector<const RecordedRename*> moves;  // newest rename first
  std::vector<Text> taken;                   // original names held by other files
  std::vector<Text> left;                    // files gone or changed
};

UndoPlan planFor(const RecordedRun& run) {
  UndoPlan plan;
  for (auto rename = run.renames.rbegin(); rename != run.renames.rend(); ++rename) {
    if (stands(run, *rename)) {
      if (rename->oldNameTaken) plan.taken.push_back(rename->record.oldPath);
      plan.moves.push_back(&*rename);
    } else if (leftAlone(*rename)) {
      plan.left.push_back(rename->record.newPath);
    }
  }
  return plan;
}

std::optional<RecordedRun> load(FileSystem& fileSystem, Notifier& notifier, JournalFile& journal,
                                journal::JournalSummary& summary, UndoOutcome& outcome,
                                RunProgress* progress = nullptr) {
  bool nothing = false;
  std::optional<RecordedRun> run = journal::loadRecordedRun(fileSystem, notifier, journal, summary,
                                                            journal::RunChoice::NewestNotUndone,
                                                            messages::kNothingToUndo, nothing, progress);
  outcome = nothing ? UndoOutcome::NothingToUndo : UndoOutcome::Refused;
  return run;
}

}  // namespace

UndoOutcome planUndo(FileSystem& fileSystem, Notifier& notifier, JournalFile& journal,
                     std::vector<UndoStep>& steps) {
  steps.clear();
  journal::JournalSummary summary;
  UndoOutcome outcome;
  const std::optional<RecordedRun> run = load(fileSystem, notifier, journal, summary, outcome);
  if (!run) return outcome;
  const UndoPlan plan = planFor(*run);
  for (const RecordedRename* rename : plan.moves) {
    if (rename->oldNameTaken) {
      steps.push_back({UndoStep::Kind::OriginalNameTaken, rename->record.newPath, rename->record.oldPath});
    }
  }
  if (!plan.taken.empty()) {
    notifier.showWarning(messages::pathListMessage(messages::kOriginalNameTaken, plan.taken));
    return UndoOutcome::Refused;
  }
  for (const RecordedRename* rename : plan.moves) {
    steps.push_back({UndoStep::Kind::MoveBack, rename->record.newPath, rename->record.oldPath});
  }
  for (auto rename = run->renames.rbegin(); rename != run->renames.rend(); ++rename) {
    if (leftAlone(*rename)) steps.push_back({UndoStep::Kind::LeftAlone, rename->record.newPath, rename->record.oldPath});
  }
  return plan.left.empty() ? UndoOutcome::Undone : UndoOutcome::UndoneWithLeft;
}

UndoOutcome undoNewestRun(FileSystem& fileSystem, Notifier& notifier, JournalFile& journal,
                          const RunControl& control) {
  // Taken before the journal is read: another run appending meanwhile would be undone unseen.
  if (!journal.lock()) {
    notifier.showWarning(Text(messages::kJournalCannotBeWritten));
    return UndoOutcome::Refused;
  }
  journal::JournalSummary summary;
  UndoOutcome outcome;
  const std::optional<RecordedRun> run = load(fileSystem, notifier, journal, summary, outcome, control.progress);
  if (!run) return outcome;
  const UndoPlan plan = planFor(*run);
  if (!plan.taken.empty()) {
    notifier.showWarning(messages::pathListMessage(messages::kOriginalNameTaken, plan.taken));
    return UndoOutcome::Refused;
  }

  journal::JournalWriter writer(journal);
  journal::Record header;
  header.kind = journal::RecordKind::Undo;
  header.time = journal::timeText(std::chrono::system_clock::now());
  header.run = run->entry->id;
  // Undo is journaled before it moves anything, so that a kill during it loses nothing.
  if (!writer.open(summary, std::move(header)) || !writer.sync()) {
    notifier.showWarning(Text(messages::kJournalCannotBeWritten));
    return UndoOutcome::Refused;
  }

  std::vector<Text> failed;
  std::uint64_t reversed = 0;
  bool stopped = false;
  for (const RecordedRename* rename : plan.moves) {
    if (control.stop && control.stop->load(std::memory_order_relaxed)) {
      stopped = true;
      break;
    }
    const MoveResult result = fileSystem.move(rename->record.newPath, rename->record.oldPath);
    if (result == MoveResult::Moved) {
      ++reversed;
      writer.mark(journal::RecordKind::Reversed, rename->record.number);
    } else {
      failed.push_back(rename->record.newPath);
    }
    if (control.progress) control.progress->renaming(reversed + failed.size(), plan.moves.size());
  }
  writer.close(stopped ? journal::EndOutcome::Stopped : journal::EndOutcome::Undone, reversed);

  if (!plan.left.empty()) notifier.showWarning(messages::pathListMessage(messages::kLeftAsTheyAre, plan.left));
  if (!failed.empty()) notifier.showWarning(messages::pathListMessage(messages::kUndoFailed, failed));
  if (stopped) {
    notifier.showWarning(Text(messages::kUndoStopped));
    return UndoOutcome::Stopped;
  }
  notifier.showCompletion(Text(messages::kUndone));
  if (!failed.empty()) return UndoOutcome::UndoneWithFailed;
  return plan.left.empty() ? UndoOutcome::Undone : UndoOutcome::UndoneWithLeft;
}

}  // namespace orvalis
