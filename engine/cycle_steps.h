// The moves that go through a temporary name, made as the journal records them, by a run, an
// undo and a resume alike.
//
// A cycle of renames (a <-> b, a -> b -> c -> a): its first file steps aside to its temporary
// name, the others take the names they want in turn, and the first takes its new name last.
// Undo walks it back the same way round, and undo and resume may find part of it made already:
// what is left of it comes as one group of moves and is made whole or put back whole. Each step
// is marked as it is made. A step the system refuses (a file in use, no permission, a name found
// taken, a full folder) puts back the steps made so far at once, newest first, each marked too:
// the cycle's files keep the names they had before the job, and the job goes on. A file that
// cannot be put back stays where it is, its temporary name perhaps; the journal leaves that cycle
// open for undo and resume.
//
// A change of letter case alone on a volume that compares names without it is made in one step;
// where the volume reports that step made and keeps the old spelling (some shares, Wine), it goes
// through the temporary name reserved for it, in two steps, and is made only once the stored
// name reads back as asked.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "file_system.h"
#include "journal/journal_job.h"
#include "journal/journal_reader.h"
#include "journal/journal_writer.h"
#include "journal/run_journal.h"
#include "text.h"

namespace orvalis {

// How a job marks its steps in its journal entry: a run and a resume mark a file's move Done and
// a step put back Reversed, an undo the other way round. Without a writer (a run the user let go
// on without a journal) nothing is marked.
struct StepMarks {
  journal::JournalWriter* writer = nullptr;
  journal::RecordKind made = journal::RecordKind::Done;
  journal::RecordKind putBack = journal::RecordKind::Reversed;
};

struct CycleOutcome {
  std::size_t made = 0;         // files at their new names: all of the group's, or none
  std::optional<Text> failedAt;  // where the file whose step was refused was before the group
  std::size_t putBack = 0;      // files where they were before the group
  std::vector<std::pair<Text, Text>> stranded;  // a name the file had, and where it is now
};

// moves: one cycle's, or what is left of one, in the order they are made, each of its files'
// last move marked with the job's mark and its first file's step to its temporary name with h.
CycleOutcome makeCycleMoves(FileSystem& fileSystem, const StepMarks& marks,
                            const std::vector<journal::PlannedMove>& moves);

// A run's cycle: its t record first, then the other files' records in plan order.
CycleOutcome makeCycle(FileSystem& fileSystem, RunJournal* journal, const std::vector<journal::PlannedRename>& cycle);

struct CaseChangeOutcome {
  MoveResult result = MoveResult::Failed;  // Moved only once the new spelling reads back
  std::optional<std::pair<Text, Text>> stranded;  // the file's old name, and its temporary one
};

// move: a CaseChange from one spelling to the other, its temporary name reserved for it (none: a
// volume that keeps the old spelling fails the change, never reports it made).
CaseChangeOutcome makeCaseChange(FileSystem& fileSystem, const StepMarks& marks, const journal::PlannedMove& move);

}  // namespace orvalis
