// Keeping a journal fit for its next entry, before a writer appends it: a new journal gets its
// version line; a piece torn by a crash is cut off; a journal of an older version is rewritten
// once in this one (every record that reads written again with its checksum, the rest kept as
// they were, where their missing checksums keep them from ever reading); and before a run, once
// the journal holds kEntriesBeforeTrim entries, everything before its last kRunsKept - 1 runs is
// dropped. Each rewrite is one step the volume makes atomic.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/journal/journal_file.h"
#include "engine/journal/journal_reader.h"

namespace orvalis::journal {

struct EntryPlace {
  std::uint64_t at = 0;  // where the journal ends, and the entry begins
  bool rewrote = false;  // offsets read before no longer hold: what the job read is read again
};

// The summary is what the job read of the journal, under its lock. Empty when the journal could
// not be read or made ready.
std::optional<EntryPlace> makeReadyForEntry(JournalFile& file, const JournalSummary& summary, bool forRun);

}  // namespace orvalis::journal
