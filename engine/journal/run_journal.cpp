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

// FNV-1a over the folder and its renames: equal for the same renames in the same order.
std::uint64_t digestOf(const FolderPlan& plan) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  auto add = [&hash](TextView text) {
    for (const char16_t unit : text) {
      hash = (hash ^ unit) * 0x100000001B3ull;
    }
    hash = (hash ^ 0xFFFF) * 0x100000001B3ull;  // a separator no name holds
  };
  add(plan.folder);
  for (const PlannedFile& file : plan.files) {
    if (file.decision != FileDecision::Rename) continue;
    add(file.name);
    add(file.newName);
  }
  return hash;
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

// How far ahead of the folder expected next the rename pass looks for a folder's records: a
// folder added or removed since the check shifts the rest by one.
constexpr std::size_t kFoldersLookedAhead = 2;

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
  return summary && writer_.open(*summary, std::move(header));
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
  digests_.push_back(digestOf(plan));
  firsts_.push_back(recorded_ + 1);
  addRecords(plan);
}

bool RunJournal::completePlan() {
  Record complete;
  complete.kind = RecordKind::PlanComplete;
  complete.number = recorded_;
  writer_.add(complete);
  return writer_.sync();
}

void RunJournal::beforeRenames(const FolderPlan& plan) {
  numbers_.assign(plan.files.size(), 0);
  if (!hasRenames(plan)) return;
  const std::uint64_t digest = digestOf(plan);
  std::uint64_t first = 0;
  for (std::size_t ahead = 0; ahead <= kFoldersLookedAhead && nextFolder_ + ahead < digests_.size(); ++ahead) {
    if (digests_[nextFolder_ + ahead] == digest) {
      first = firsts_[nextFolder_ + ahead];
      nextFolder_ += ahead + 1;
      break;
    }
  }
  if (first == 0) {
    // Not what the check planned for it: its renames are recorded now, ahead of them.
    first = recorded_ + 1;
    addRecords(plan);
    writer_.sync();
  }
  for (std::size_t i = 0; i < plan.files.size(); ++i) {
    if (plan.files[i].decision == FileDecision::Rename) numbers_[i] = first++;
  }
}

void RunJournal::renamed(std::size_t file) { writer_.mark(RecordKind::Done, numbers_[file]); }

void RunJournal::end(RunOutcome outcome, std::uint64_t renamedCount) {
  if (renamedCount == 0) {
    writer_.discard();
    return;
  }
  writer_.close(endOf(outcome), renamedCount);
}

}  // namespace orvalis
