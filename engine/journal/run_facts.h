// What a person is told of a recorded run before undo or the start question acts on it: when
// and where it ran, how many renames it planned and how many of them it made.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/file_system.h"
#include "engine/journal/journal_file.h"
#include "engine/journal/recorded_run.h"
#include "engine/text.h"

namespace orvalis::journal {

struct RunFacts {
  Text time;    // as the journal writes it (UTC); localMinuteText shows it
  Text folder;  // the run's folder, as it was asked for
  std::uint64_t planned = 0;
  std::uint64_t made = 0;  // marked, or shown made by the disk where the marks went with a crash
};

// The journal's cut-short run (JournalSummary::cutShortRun) placed on disk, so that its count of
// renames made is true after a crash; empty, without a word, when there is none or its records
// cannot be read or trusted (whatever the user then chooses says why it cannot act).
std::optional<RunFacts> describeCutShortRun(FileSystem& fileSystem, JournalFile& file);

}  // namespace orvalis::journal
