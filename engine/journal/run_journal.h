// The journal of one rename run, written ahead of the renames.
//
// The check pass hands it every folder's decisions: each rename the run is about to make is
// recorded (old path, new path, the file's identity from the listing) before any rename
// starts, and made durable with the "planned" line. The rename pass then reads that plan back,
// one rename at a time, and marks each rename it makes: it does not list the tree again, so
// every rename has exactly one record, however the tree changed after the check. So at any
// moment, a kill included, the journal and the disk together tell which renames happened. A run
// that renamed nothing leaves no entry.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "engine/folder_plan.h"
#include "engine/journal/journal_file.h"
#include "engine/journal/journal_writer.h"
#include "engine/journal/plan_reading.h"
#include "engine/rename_request.h"

namespace orvalis {

enum class RunOutcome;

enum class JournalStart {
  Begun,
  Busy,         // another Orvalis holds the journal: it is running
  CannotWrite,  // the journal cannot be taken, read or written
};

class RunJournal {
 public:
  explicit RunJournal(JournalFile& file) : writer_(file), file_(file) {}

  // The journal as it stands, taken for this run and read once: a caller may look at it before
  // the run (a run cut short), and begin() writes after what it read. Empty when it could not be
  // taken; lockResult() says why.
  const journal::JournalSummary* read();
  LockResult lockResult() const { return lock_; }
  // The run's first line.
  JournalStart begin(const RenameRequest& request, std::chrono::system_clock::time_point now);
  // Check pass: one folder's decisions.
  void recordPlan(const FolderPlan& plan);
  // Check pass over: the plan reaches the disk. False when anything of it could not be written.
  bool completePlan();
  // Rename pass: the plan's renames in plan order, read back from the journal; false at the
  // plan's end, or when it cannot be read back (planUnreadable()).
  bool nextPlanned(journal::PlannedRename& rename);
  bool planUnreadable() const { return planReading_ && planReading_->failed(); }
  // The rename with that number was made.
  void renamed(std::uint64_t number) { writer_.mark(journal::RecordKind::Done, number); }
  // A t record's file took its temporary name.
  void atTemporary(std::uint64_t number);
  // A step of a cycle that could not be finished was put back: that file is at its old name.
  void putBack(std::uint64_t number);
  // The marks so far reach the disk before the next step: two files of one cycle whose identity
  // the volume cannot tell apart are then never confused by recovery.
  void makeMarksDurable();
  // False when the end, or anything before it, could not be written: the journal then reads as
  // after a kill, cut short.
  bool end(RunOutcome outcome, std::uint64_t renamed);
  // The run changed nothing: no entry is left of it.
  void discard() { writer_.discard(); }

  bool failed() const { return writer_.failed(); }
  // For the renames' marks.
  journal::JournalWriter& writer() { return writer_; }
  // The file itself, for the checks a run makes of what older runs left in it.
  JournalFile& file() { return file_; }

 private:
  void addRecords(const FolderPlan& plan);

  journal::JournalWriter writer_;
  JournalFile& file_;
  LockResult lock_ = LockResult::Failed;
  std::optional<journal::JournalSummary> summary_;
  std::uint64_t recorded_ = 0;   // rename records so far
  std::uint64_t planStart_ = 0;  // where the first record after the run's line begins
  std::uint64_t planEnd_ = 0;    // where the durable plan ends
  std::optional<journal::PlanReading> planReading_;
};

}  // namespace orvalis
