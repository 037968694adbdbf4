#include "run_journal.h"

#include "engine/rename_run.h"

namespace orvalis {

namespace {

using journal::EndOutcome;
using journal::Record;
using journal::RecordKind;

bool hasRenames(const FolderPlan& plan) {
  for (const PlannedFile& file : plan.files) {
    if (file.decision == FileDecision::Rename) return true;
  }
  return false;
}

EndOutcome endOf(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Completed: return EndOutcome::Completed;
    case RunOutcome::CompletedWithFailures: return EndOutcome::Failures;
    case RunOutcome::Stopped: return EndOutcome::Stopped;
    case RunOutcome::Refused: return EndOutcome::Refused;
  }
  return EndOutcome::Refused;
}

}  // namespace

const journal::JournalSummary* RunJournal::read() {
  if (!summary_) {
    if (!file_.lock()) return nullptr;
    summary_ = journal::readSummary(file_);
  }
  return &*summary_;
}

bool RunJournal::begin(const RenameRequest& request, std::chrono::system_clock::time_point now) {
  Record header;
  header.kind = RecordKind::Run;
  header.time = journal::timeText(now);
  header.request = request;
  const journal::JournalSummary* summary = read();
  if (!summary || !writer_.open(*summary, std::move(header)) || !writer_.flush()) return false;
  const std::optional<std::uint64_t> length = file_.length();
  if (!length) return false;
  planStart_ = *length;
  return true;
}

void RunJournal::addRecords(const FolderPlan& plan) {
  // The folder's part of both paths, written once: joinPath's "folder\", escaped.
  std::string folder;
  journal::appendText(folder, plan.folder);
  folder += "\\\\";
  std::string line;
  for (const PlannedFile& file : plan.files) {
    if (file.decision != FileDecision::Rename) continue;
    line.assign("p\t");
    line += folder;
    journal::appendText(line, file.name);
    line.push_back('\t');
    line += folder;
    journal::appendText(line, file.newName);
    line.push_back('\t');
    journal::appendIdentity(line, file.identity);
    line.push_back('\n');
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
  complete.number = recorded_;
  writer_.add(complete);
  if (!writer_.sync()) return false;
  const std::optional<std::uint64_t> length = file_.length();
  if (!length) return false;
  planEnd_ = *length;
  return true;
}

bool RunJournal::nextPlanned(journal::PlannedRename& rename) {
  if (!planReading_) planReading_.emplace(file_, planStart_, planEnd_);
  return planReading_->next(rename);
}

void RunJournal::renamed(std::uint64_t number) { writer_.mark(RecordKind::Done, number); }

void RunJournal::end(RunOutcome outcome, std::uint64_t renamedCount) {
  if (renamedCount == 0) {
    writer_.discard();
    return;
  }
  writer_.close(endOf(outcome), renamedCount);
}

}  // namespace orvalis
