// A run as its journal records it and as the disk shows it now: what undo and resume both
// start from.
//
// Records are checked before anything moves, the whole run's: each must read (checksum, fields,
// numbers), name a file (not empty, not "." or "..", no separator, within the volume's length,
// no character the platform refuses) and be the only one of the run to name its old name or its
// new one; and each rename must stay in one folder, inside the run's folder.
//
// A run's renames come folder by folder, and undo and resume work through them that way: one
// folder's records are read from the journal at a time, the folder is listed once, and each
// rename is placed by where the file with its identity now is: at its new name (the rename
// happened), at its old name (it did not, or was reversed), or nowhere. So memory grows with the
// largest folder of the run, never with the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/journal/journal_file.h"
#include "engine/journal/journal_reader.h"
#include "engine/notifier.h"
#include "engine/run_control.h"
#include "engine/text_services.h"

namespace orvalis::journal {

enum class FileNow : std::uint8_t {
  AtNewName,    // the rename happened and stands
  AtOldName,    // it did not happen, or has been reversed
  AtTemporary,  // a t record's file, between the two steps of its cycle
  Gone,         // no file with its identity is at either name
};

// The records of one folder of a run, as the journal holds them: count lines from an offset.
struct RunFolder {
  std::uint64_t from = 0;         // the first record's line
  std::uint64_t firstNumber = 0;  // the first record's number
  std::size_t count = 0;
};

struct RecordedRun {
  const JournalEntry* entry = nullptr;
  bool cutShort = false;
  std::uint64_t version = kVersion;
  std::uint64_t renameCount = 0;
  std::vector<bool> marked;         // by number - 1: a mark says it was made (by the run or a resume)
  std::vector<bool> throughTemporary;  // by number - 1: a t record's, the first of its cycle
  std::vector<RunFolder> folders;   // in plan order
};

// One folder's renames, read back and placed on disk. Names are held as the journal writes them.
struct FolderRenames {
  // Kept small: a folder of a million files holds a million of these.
  struct Rename {
    FileIdentity identity{};
    std::uint32_t number = 0;     // a run of more renames than this is refused as damaged
    std::uint32_t oldAt = 0;      // in names; the new name follows the old one there
    std::uint16_t oldLength = 0;
    std::uint16_t newLength = 0;
    std::uint16_t temporaryLength = 0;  // a t record's temporary name follows its new name
    std::uint32_t cycleFiles = 0;       // a t record's: its cycle's files, itself and those after it
    FileNow now = FileNow::Gone;
    bool oldNameTaken : 1 = false;  // something other than this file holds the old name
    bool newNameTaken : 1 = false;  // something other than this file holds the new name
    // What the folder's listing held under each name: the first entry with that key.
    bool listedAtOld : 1 = false;
    bool oldIsFile : 1 = false;
    bool listedAtNew : 1 = false;
    bool newIsFile : 1 = false;
    bool spelledNew : 1 = false;  // the entry at the old name is spelled as the new name
    // The entry at the old name is the file of the rename of the run that takes that name (a
    // chain: a -> b while b -> c), which undo walks back before this one.
    bool oldHeldByRun : 1 = false;
    // The entry at the new name is the file of the rename of the run that leaves it, which the
    // run makes, and resume goes on with, before this one.
    bool newHeldByRun : 1 = false;
    bool atTemporary : 1 = false;  // a t record's file is listed at its temporary name
  };
  Text folder;
  std::string names;
  std::vector<Rename> renames;  // in plan order

  Text oldName(const Rename& rename) const;
  Text newName(const Rename& rename) const;
  Text temporaryName(const Rename& rename) const;
  Text oldPath(const Rename& rename) const;
  Text newPath(const Rename& rename) const;
  Text temporaryPath(const Rename& rename) const;
};

enum class RunChoice { NewestNotUndone, NewestIfCutShort };

// Why a run's records cannot be trusted, and where.
struct RecordProblem {
  enum class Kind {
    Damaged,    // a record that does not read, names no file, or names one twice
    Untrusted,  // a rename that would move a file out of its folder, or of the run's
  } kind;
  std::uint64_t offset;  // of the record's line
  Damage why;            // for Damaged
};

// The run's records read through once and checked, its marks and its folders; or the first
// problem of its records. readable is false when the journal could not be read to its end.
std::optional<RecordProblem> readRecordedRun(FileSystem& fileSystem, JournalFile& file, const JournalSummary& summary,
                                             const JournalEntry& run, RecordedRun& recorded, bool& readable);

// Where the journal stops being one a new run may follow: its first line, or a line of the newest
// run not undone that undo and resume could not trust. A run cut short is checked whole, since
// it is the one undo or resume would have to act on; another only as far as the summary read it,
// so that a run never reads what older runs wrote.
std::optional<std::uint64_t> untrustedNewestRun(FileSystem& fileSystem, JournalFile& file,
                                                const JournalSummary& summary);

// The run the choice names, read and checked; empty after a warning (the journal cannot be read
// or trusted) or, with nothingMessage, when there is no such run.
std::optional<RecordedRun> loadRecordedRun(FileSystem& fileSystem, Notifier& notifier, JournalFile& file,
                                           JournalSummary& summary, RunChoice choice,
                                           TextView nothingMessage, bool& nothingToDo);

// One folder of the run read again from the journal, and then placed on disk; false when the
// journal cannot be read (or no longer reads as it did).
bool readFolder(JournalFile& file, const RecordedRun& run, const RunFolder& folder, FolderRenames& renames);
bool placeFolder(FileSystem& fileSystem, JournalFile& file, const RecordedRun& run, const RunFolder& folder,
                 FolderRenames& renames);

// Whether a rename not marked as made happened all the same: its mark was lost with the
// process that made it.
inline bool happenedUnmarked(const RecordedRun& run, const FolderRenames::Rename& rename) {
  return run.cutShort && !run.marked[rename.number - 1] && rename.now == FileNow::AtNewName;
}

// One of four states for each rename of a run, by number from 1, in two bits: what undo or resume
// decided for it, held for a run of any size.
class RenameStates {
 public:
  explicit RenameStates(std::uint64_t count) : low_(count), high_(count) {}
  std::uint8_t operator[](std::uint64_t number) const {
    return static_cast<std::uint8_t>((high_[number - 1] ? 2 : 0) | (low_[number - 1] ? 1 : 0));
  }
  void set(std::uint64_t number, std::uint8_t state) {
    low_[number - 1] = (state & 1) != 0;
    high_[number - 1] = (state & 2) != 0;
  }

 private:
  std::vector<bool> low_;
  std::vector<bool> high_;
};

// The first paths of a warning's list, and how many there were in all. With an order, the
// first in the natural order of full paths, as a warning lists them; without one, the first
// added.
struct PathSample {
  std::vector<Text> shown;
  std::size_t total = 0;
  const TextServices* order = nullptr;
  void add(Text path);
  bool empty() const { return total == 0; }
  Text message(TextView firstLine) const;
};

}  // namespace orvalis::journal
