// Reading a run journal back: first a summary of every entry (a run, an undo, a resume) from one
// quick pass, then, for the one run an undo or a resume acts on, its renames in full.
//
// A journal is input like any other: cut short by a crash, damaged, edited by hand, or written
// by a newer version. Nothing here trusts it: a torn last line is no record, a line that does not
// read exactly as written marks the entry it sits in as damaged, and a newer version is refused
// whole.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/journal/journal_file.h"
#include "engine/journal/journal_format.h"
#include "engine/rename_request.h"
#include "engine/text.h"

namespace orvalis::journal {

// How many runs a journal keeps; a new run drops the oldest beyond them.
inline constexpr std::size_t kRunsKept = 20;

enum class EntryKind { Run, Undo, Resume };

struct JournalEntry {
  EntryKind kind = EntryKind::Run;
  std::uint64_t id = 0;
  std::uint64_t run = 0;  // Undo, Resume: the run it acts on
  Text time;
  RenameRequest request;  // Run
  std::uint64_t offset = 0;      // of its first line
  std::size_t line = 0;          // its first line's number, from 1
  std::uint64_t renames = 0;     // Run: how many renames its plan holds
  bool planComplete = false;     // Run: renames may have started
  std::uint64_t marks = 0;       // renames made (Run, Resume) or reversed (Undo)
  std::optional<EndOutcome> end;
  std::optional<std::size_t> damagedLine;  // the first line in it that could not be read
};

enum class JournalStatus {
  Readable,     // entries holds what the journal says (nothing, for a missing or empty one)
  Unreadable,   // the file cannot be read
  NewerVersion, // written by a newer version of the program
  Damaged,      // its first line is not a version line
};

struct JournalSummary {
  JournalStatus status = JournalStatus::Readable;
  std::vector<JournalEntry> entries;  // in the order they were written
  std::uint64_t length = 0;           // of the file as read
  std::uint64_t wholeLines = 0;       // where its last complete line ends
  std::uint64_t nextId = 1;

  // The newest run whose renames may have started (a run whose plan was never complete renamed
  // nothing), and the newest such run not undone yet.
  const JournalEntry* newestRun() const;
  const JournalEntry* newestRunNotUndone() const;
  bool isUndone(const JournalEntry& run) const;
  // Ended neither by itself nor by a resume of it (one that kept it as it is included).
  bool isCutShort(const JournalEntry& run) const;
  // The newest run when it is cut short and not undone: a new run over its tree would rename
  // files it renamed already a second time, so every way in asks about it first.
  const JournalEntry* cutShortRun() const;
  std::size_t runCount() const;
};

JournalSummary readSummary(JournalFile& file);

struct PlannedRename {
  std::uint64_t number = 0;  // from 1, in plan order
  Text oldPath;
  Text newPath;
  FileIdentity identity{};
  std::size_t line = 0;
  bool marked = false;  // a mark says it was made (by the run or a resume of it)
};

struct RunRenames {
  bool readable = true;  // false when the file could not be read again
  std::vector<PlannedRename> renames;
  std::optional<std::size_t> damagedLine;  // in the run or in a resume of it
};

// The run's renames and what its own marks, and those of its resumes, say was made.
RunRenames readRunRenames(JournalFile& file, const JournalEntry& run);

}  // namespace orvalis::journal
