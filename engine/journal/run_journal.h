// The journal of one rename run, written ahead of the renames.
//
// The check pass hands it every folder's decisions: each rename the run is about to make is
// recorded (old path, new path, the file's identity from the listing) before any rename
// starts, and made durable with the "planned" line. The rename pass then marks each rename it
// makes. It walks the tree again, and on an unchanged tree plans the same renames in the same
// order: a folder whose renames match the ones recorded for it (by a digest) is marked against
// those records; a folder that changed since gets records of its own, made durable before its
// renames. So at any moment, a kill included, the journal and the disk together tell which
// renames happened. A run that renamed nothing leaves no entry.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/folder_plan.h"
#include "engine/journal/journal_file.h"
#include "engine/journal/journal_writer.h"
#include "engine/rename_request.h"

namespace orvalis {

enum class RunOutcome;

class RunJournal {
 public:
  explicit RunJournal(JournalFile& file) : writer_(file), file_(file) {}

  // The journal as it stands, taken for this run and read once: a caller may look at it before
  // the run (a run cut short), and begin() writes after what it read. Empty when another writer
  // holds the journal or it cannot be taken.
  const journal::JournalSummary* read();
  // The run's first line; false when the journal cannot be written.
  bool begin(const RenameRequest& request, std::chrono::system_clock::time_point now);
  // Check pass: one folder's decisions.
  void recordPlan(const FolderPlan& plan);
  // Check pass over: the plan reaches the disk. False when anything of it could not be written.
  bool completePlan();
  // Rename pass: a folder's decisions, before its renames, and each rename made.
  void beforeRenames(const FolderPlan& plan);
  void renamed(std::size_t file);
  void end(RunOutcome outcome, std::uint64_t renamed);
  // The run changed nothing: no entry is left of it.
  void discard() { writer_.discard(); }

  bool failed() const { return writer_.failed(); }

 private:
  void addRecords(const FolderPlan& plan);

  journal::JournalWriter writer_;
  JournalFile& file_;
  std::optional<journal::JournalSummary> summary_;
  std::uint64_t recorded_ = 0;      // rename records so far
  std::vector<std::uint64_t> digests_;  // of each planned folder with renames, in walk order
  std::vector<std::uint64_t> firsts_;   // the number of its first record
  std::size_t nextFolder_ = 0;      // rename pass: the planned folder expected next
  std::vector<std::uint64_t> numbers_;  // rename pass: record numbers of the folder's renames, by file
};

}  // namespace orvalis
