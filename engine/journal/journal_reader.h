// Reading a run journal back: first a summary of its newest entries (a run, an undo, a resume),
// read from the end, then, for the one run an undo or a resume acts on, its records in full.
//
// A run reads what it needs whatever the journal holds: an entry that ended says in its end
// record where its first line is, so the summary steps from the end of the file back over whole
// entries, reading two lines of each, and stops once it has reached the newest run not undone.
// Only an entry that did not end (cut short, or damaged at its end) is read line by line.
//
// A journal is input like any other: cut short by a crash, damaged, edited by hand, saved by an
// editor with CRLF line ends, or written by a newer version. Nothing here trusts it: a last
// piece without a line feed (a torn write, or the NUL bytes a power loss leaves) is no record, a
// line whose checksum or shape does not read exactly as written marks the entry it sits in as
// damaged, and a newer version is refused whole.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/journal/journal_file.h"
#include "engine/journal/journal_format.h"
#include "engine/rename_request.h"
#include "engine/text.h"

namespace orvalis::journal {

// How many runs a journal keeps at least; once it holds kEntriesBeforeTrim entries, a new run
// cuts it back to the last kRunsKept runs (itself included), in one step.
inline constexpr std::size_t kRunsKept = 20;
inline constexpr std::uint64_t kEntriesBeforeTrim = 3 * kRunsKept;

enum class EntryKind { Run, Undo, Resume };

// Why a line of the journal cannot be trusted as a record, for the tests and for whoever reads
// the line the message names.
enum class Damage : std::uint8_t {
  Checksum,  // its checksum is missing, or not the one of its bytes
  Field,     // it does not read as written: how many fields, a number, a text, an identity
  Place,     // it reads, but no record of its kind stands there: a rename after the plan, a mark
             // before the plan or numbered above its count, a count that is not the plan's, a
             // second plan, anything after the end, lines before any entry's first line
  Name,      // a name no file can have, a name the run gives twice, a rename to the path it had
};

struct JournalEntry {
  EntryKind kind = EntryKind::Run;
  std::uint64_t id = 0;
  std::uint64_t run = 0;  // Undo, Resume: the run it acts on
  Text time;
  RenameRequest request;  // Run
  std::uint64_t offset = 0;  // of its first line
  std::uint64_t limit = 0;   // where its last line ends
  bool planComplete = false; // Run: renames may have started
  std::optional<EndOutcome> end;
  std::optional<std::uint64_t> damagedAt;  // the offset of the first line in it that could not be read
  Damage damage = Damage::Field;           // and why
  // False when its first line could not be read (or there was none: lines before any entry's
  // first line): nothing of it is known but that it is there. Such a run may have renamed, so
  // it is the newest run, damaged, never one that was cut short or undone.
  bool known = true;
};

enum class JournalStatus {
  Readable,     // entries holds what the journal says (nothing, for a missing or empty one)
  Unreadable,   // the file cannot be read
  NewerVersion, // written by a newer version of the program
  Damaged,      // its first line is not a version line
};

// How far back a summary reads.
enum class Reach {
  NewestRunNotUndone,  // back to the newest run whose plan was complete and that is not undone
  Everything,          // every entry of the journal
};

struct JournalSummary {
  JournalStatus status = JournalStatus::Readable;
  std::uint64_t version = kVersion;
  std::vector<JournalEntry> entries;  // those read, in the order they were written
  std::uint64_t length = 0;           // of the file as read
  std::uint64_t wholeLines = 0;       // where its last complete line ends
  std::uint64_t entriesStart = 0;     // where the version line ends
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

JournalSummary readSummary(JournalFile& file, Reach reach = Reach::NewestRunNotUndone);

// Every line of the entry from offset to limit, checked in order: each record's checksum and
// fields, and its place in the entry. Each record that reads is handed to sink, if given, with
// the offset of its line; readable is false when the file could not be read to limit.
using RecordSink = std::function<void(const Record&, std::uint64_t offset)>;
JournalEntry readEntry(JournalFile& file, std::uint64_t offset, std::uint64_t limit, std::uint64_t version,
                       bool& readable, const RecordSink& sink = {});

// The offset of the first line of the count-th newest run (entriesStart when there are fewer);
// what a trim keeps from.
std::uint64_t newestRunsStart(JournalFile& file, const JournalSummary& summary, std::size_t count);
// The id of the journal's first entry; empty when it has none or it cannot be read.
std::optional<std::uint64_t> oldestEntryId(JournalFile& file, const JournalSummary& summary);

// The number of the line that begins at offset, from 1, counting CRLF and LF ends alike; read
// only for a message.
std::size_t lineNumberAt(JournalFile& file, std::uint64_t offset);

}  // namespace orvalis::journal
