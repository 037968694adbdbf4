/*
 * Keeps one run's journal in step with its renames: the plan goes in first, is read back to drive
 * the renames, and marks are added behind it. The calls build on each other: begin() writes the
 * header and notes where the plan starts, recordPlan() adds each folder's records, completePlan()
 * makes them durable and notes where they end, and nextPlanned() reads between those two offsets.
 * Lines and marks go through one writer, and end() closes the entry or drops it.
 */
#include "run_journal.h"

#include "engine/journal/journal_upkeep.h"
#include "engine/rename_run.h"

namespace orvalis {

namespace {

using journal::EndOutcome;
using journal::Record;
using journal::RecordKind;

bool hasRenames(const FolderPlan& plan) {
  for (std::size_t file = 0; file < plan.size(); ++file) {
    if (plan.decision(file) == FileDecision::Rename) return true;
  }
  return false;
}

EndOutcome endOf(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Completed: return EndOutcome::Completed;
    case RunOutcome::CompletedWithFailures: return EndOutcome::Failures;
    case RunOutcome::Stopped: return EndOutcome::Stopped;
    case RunOutcome::Refused: return EndOutcome::Refused;
    case RunOutcome::JournalFailed: return EndOutcome::Stopped;
  }
  return EndOutcome::Refused;
}

}  // namespace

// The summary is read once and kept, so later calls return the same pointer, into this object. A
// lock that was not taken is tried again on the next call.
const journal::JournalSummary* RunJournal::read() {
  if (!summary_) {
    if (lock_ != LockResult::Taken) lock_ = file_.lock();
    if (lock_ != LockResult::Taken) return nullptr;
    summary_ = journal::readSummary(file_);
  }
  return &*summary_;
}

JournalStart RunJournal::begin(const RenameRequest& request, std::chrono::system_clock::time_point now) {
  Record header;
  header.kind = RecordKind::Run;
  header.time = journal::timeText(now);
  header.request = request;
  const journal::JournalSummary* summary = read();
  if (!summary) return lock_ == LockResult::Busy ? JournalStart::Busy : JournalStart::CannotWrite;
  const std::optional<journal::EntryPlace> place = journal::makeReadyForEntry(file_, *summary, true);
  if (!place || !writer_.open(place->at, summary->nextId, std::move(header)) || !writer_.flush()) {
    return JournalStart::CannotWrite;
  }
  // Measured after the flush, so the header is already counted and the plan starts right behind
  // it.
  const std::optional<std::uint64_t> length = file_.length();
  if (!length) return JournalStart::CannotWrite;
  planStart_ = *length;
  return JournalStart::Begun;
}

void RunJournal::addRecords(const FolderPlan& plan) {
  // The folder's part of both paths, written once: joinPath's "folder\", escaped.
  std::string folder;
  journal::appendText(folder, plan.folder);
  folder += "\\\\";
  std::string line;
  auto detour = plan.detours().begin();
  // In the order the renames are made, which is the order the rename pass reads them back in.
  for (std::size_t position = 0; position < plan.size(); ++position) {
    const std::size_t file = plan.inOrder(position);
    if (plan.decision(file) != FileDecision::Rename) continue;
    // The detours are walked in step with the plan's order, so they must come in that same order:
    // one that is never matched would hold back all those after it, and their files would be
    // written as p records.
    const bool throughTemporary = detour != plan.detours().end() && detour->file == file;
    line.assign(throughTemporary ? "t\t" : "p\t");
    line += folder;
    journal::appendText(line, plan.name(file));
    if (throughTemporary) {
      line.push_back('\t');
      line += folder;
      journal::appendText(line, detour->temporaryName);
    }
    line.push_back('\t');
    line += folder;
    journal::appendText(line, plan.newName(file));
    line.push_back('\t');
    journal::appendIdentity(line, plan.identity(file));
    if (throughTemporary) {
      line.push_back('\t');
      journal::appendNumber(line, detour->files);
      ++detour;
    }
    journal::endLine(line, 0);
    writer_.addLine(line);
    ++recorded_;
  }
}

void RunJournal::recordPlan(const FolderPlan& plan) {
  if (!hasRenames(plan)) return;
  addRecords(plan);
}

bool RunJournal::completePlan() {
  Record complete;
  complete.kind = RecordKind::PlanComplete;
  // The count of records over all folders: two folders with 2 and 3 renames give 5.
  complete.number = recorded_;
  writer_.add(complete);
  if (!writer_.sync()) return false;
  // Taken before any mark is added, so that reading the plan back stops short of the marks.
  const std::optional<std::uint64_t> length = file_.length();
  if (!length) return false;
  planEnd_ = *length;
  return true;
}

bool RunJournal::nextPlanned(journal::PlannedRename& rename) {
  if (!planReading_) planReading_.emplace(file_, planStart_, planEnd_);
  return planReading_->next(rename);
}

void RunJournal::atTemporary(std::uint64_t number) { writer_.mark(RecordKind::AtTemporary, number); }

void RunJournal::putBack(std::uint64_t number) { writer_.mark(RecordKind::Reversed, number); }

void RunJournal::makeMarksDurable() {
  if (writer_.flush()) writer_.sync();
}

bool RunJournal::end(RunOutcome outcome, std::uint64_t renamedCount) {
  // With nothing renamed the outcome is not recorded. A writer that has failed goes on to close()
  // instead, whose result the caller gets.
  if (renamedCount == 0 && !writer_.failed()) {
    writer_.discard();
    return true;
  }
  return writer_.close(endOf(outcome), renamedCount);
}

}  // namespace orvalis
