// A run as its journal records it and as the disk shows it now: what undo and resume both
// start from.
//
// Records are checked before anything moves: each rename must stay in one folder, inside the
// run's folder, between names this platform can give a file. Then each folder involved is
// listed once, and every rename is placed by where the file with its identity now is: at its
// new name (the rename happened), at its old name (it did not, or was reversed), or nowhere.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/file_system.h"
#include "engine/journal/journal_file.h"
#include "engine/journal/journal_reader.h"
#include "engine/notifier.h"
#include "engine/run_control.h"

namespace orvalis::journal {

enum class FileNow {
  AtNewName,  // the rename happened and stands
  AtOldName,  // it did not happen, or has been reversed
  Gone,       // no file with its identity is at either name
};

struct RecordedRename {
  PlannedRename record;
  FileNow now = FileNow::Gone;
  bool oldNameTaken = false;  // something other than this file holds the old name
  bool newNameTaken = false;  // something other than this file holds the new name
};

struct RecordedRun {
  const JournalEntry* entry = nullptr;
  bool cutShort = false;
  std::vector<RecordedRename> renames;  // in plan order
};

enum class RunChoice { NewestNotUndone, NewestIfCutShort };

// The run the choice names, read, checked and placed on disk; empty after a warning (the
// journal cannot be read or trusted) or, with nothingMessage, when there is no such run.
// progress, if given, is told of each rename placed, as a check of files.
std::optional<RecordedRun> loadRecordedRun(FileSystem& fileSystem, Notifier& notifier, JournalFile& file,
                                           JournalSummary& summary, RunChoice choice,
                                           TextView nothingMessage, bool& nothingToDo,
                                           RunProgress* progress = nullptr);

// Whether a rename not marked as made happened all the same: its mark was lost with the
// process that made it.
constexpr bool happenedUnmarked(const RecordedRun& run, const RecordedRename& rename) {
  return run.cutShort && !rename.record.marked && rename.now == FileNow::AtNewName;
}

}  // namespace orvalis::journal
