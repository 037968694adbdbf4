// The frame every job on a journal is made in, so that a run, a resume, an undo and a keep are
// each a short composition of the same steps: the journal taken for the job (its lock) before
// anything of it is read; the run the job acts on read once and checked, with what stops the job
// said once; the job's own entry opened on a journal made fit for it (journal_upkeep.h); and the
// one loop that makes the planned moves and marks each one.
//
// The loop is the seam for whatever a move becomes: a step through a temporary name is one more
// kind of move and of mark, made and marked here like any other.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/file_system.h"
#include "engine/journal/journal_file.h"
#include "engine/journal/journal_format.h"
#include "engine/journal/journal_reader.h"
#include "engine/journal/journal_writer.h"
#include "engine/journal/recorded_run.h"
#include "engine/messages.h"
#include "engine/notifier.h"
#include "engine/run_control.h"
#include "engine/text.h"

namespace orvalis::journal {

// One move of a job's plan: the file at from is to be at to; number names it in the journal.
struct PlannedMove {
  // A step of the first file of a cycle of renames (a swap, a rotation): to its temporary name,
  // marked AtTemporary and not counted as a file; or from it, counted as the file's move. Or a
  // change of letter case alone, through its temporary name only where the volume keeps the old
  // spelling (cycle_steps.h).
  enum class Step : std::uint8_t { Whole, ToTemporary, FromTemporary, CaseChange };
  std::uint64_t number = 0;
  Text from;
  Text to;
  Step step = Step::Whole;
  Text end;        // ToTemporary: the name the file takes at its cycle's end
  Text temporary;  // CaseChange: the temporary name reserved for it
  // A move of a cycle of renames: its t record's number. The moves of one cycle come together,
  // and are made whole or put back whole.
  std::uint64_t cycle = 0;
  Text original;  // a cycle's move or a CaseChange: the file's name before the run
  // Its mark reaches the disk before the next move: a cycle's files on a volume that tells
  // files only by size and time, which recovery could not tell apart otherwise.
  bool durable = false;
};

// A job's moves, in the order they are made, one at a time: never the whole plan in memory.
class MoveSource {
 public:
  virtual ~MoveSource() = default;
  // The next move; false at the end, or when the plan can be read no further (unreadable()).
  virtual bool next(PlannedMove& move) = 0;
  virtual bool unreadable() const = 0;
};

// What a move onto a name someone holds now comes to: a run leaves the file alone without a
// word, as it always has; an undo cannot put the file back, which is a failure it names.
enum class WhenTaken { LeaveAlone, Fail };

struct MovesMade {
  std::uint64_t made = 0;
  std::size_t tried = 0;    // moves tried, for progress, across calls
  std::uint64_t taken = 0;  // left alone: the target was taken (WhenTaken::LeaveAlone)
  PathSample failed;        // the sources of the moves the system refused
  std::vector<Text> cycles;  // a warning for each cycle of renames that was put back
  std::vector<std::pair<Text, Text>> stranded;  // files that could not be put back: a name, where now
  bool stopped = false;     // asked to stop, or the journal stopped taking writes
  bool unreadable = false;  // the plan could not be read on
};

// Makes each move the source gives, in its order, and marks each one made (mark: Done or
// Reversed); never replaces anything. A cycle's moves are made whole or put back whole, and a
// change of letter case reads its name back (cycle_steps.h). Stops before a move once asked to,
// or once the journal has stopped taking writes, so that what the journal says stays what the
// disk shows; never inside a cycle. Progress is told each file tried, of toDo. made may hold what
// came before (failures found in placing).
void makeMoves(FileSystem& fileSystem, JournalWriter& writer, RecordKind mark, MoveSource& moves, WhenTaken taken,
               const RunControl& control, std::size_t toDo, MovesMade& made);

// Whether a new run may follow what the journal holds, as read under its lock: not over a
// journal of a newer version, nor over a newest run that undo could not follow, nor over one cut
// short; false after the warning that says why (for a cut run, the caller's question instead,
// where it asks one).
bool admitsNewRun(FileSystem& fileSystem, Notifier& notifier, JournalFile& file, const JournalSummary& summary,
                  const RunControl& control);

// Takes the journal for the job, or says why it cannot be taken ("別の Orvalis がリネーム中です。…",
// or that it cannot be written).
bool takeJournal(JournalFile& file, Notifier& notifier);

// One of four states for each rename of a recorded run, its moves those in one state, folder by
// folder as the journal holds them, each folder read again: forward (old name to new, in plan
// order) or back (new name to old, newest first).
class DecidedMoves final : public MoveSource {
 public:
  enum class Way { Forward, Back };
  // atTemporary (by number - 1), where given: the t records whose files are at their temporary
  // names now, whose first step is made already. A cycle's moves come as it is made, or walked
  // back: forward its first file to its temporary name, the others, then it to its new name;
  // back its first file from its new name to its temporary one, the others, then it to its old.
  DecidedMoves(JournalFile& file, const RecordedRun& run, const RenameStates& states, std::uint8_t wanted, Way way,
               const std::vector<bool>* atTemporary = nullptr)
      : file_(file), run_(run), states_(states), wanted_(wanted), way_(way), atTemporary_(atTemporary) {}

  bool next(PlannedMove& move) override;
  bool unreadable() const override { return unreadable_; }

 private:
  bool folderHasWanted(const RunFolder& folder) const;
  bool atTemporary(const FolderRenames::Rename& rename) const {
    return atTemporary_ && (*atTemporary_)[rename.number - 1];
  }
  // The moves of the record at place (of the folder read), in order, onto queue_.
  void queueMoves(std::size_t place);

  JournalFile& file_;
  const RecordedRun& run_;
  const RenameStates& states_;
  std::uint8_t wanted_;
  Way way_;
  const std::vector<bool>* atTemporary_;
  std::vector<PlannedMove> queue_;  // made ready, given first, in order
  std::size_t queued_ = 0;
  std::vector<std::uint32_t> heads_;  // by place: the place of its cycle's t record, or none
  std::vector<bool> begun_;           // by place of a t record: its cycle's moves have begun
  std::size_t cycleEnd_ = 0;          // forward: the last place of the cycle under way
  std::optional<PlannedMove> ending_;  // forward: its first file's last step, once it is reached
  std::size_t folder_ = 0;  // folders done
  std::size_t rename_ = 0;  // renames of the folder read done
  bool inFolder_ = false;
  bool unreadable_ = false;
  FolderRenames renames_;
};

// Undo, resume and keep: a job on the run the journal recorded, taken, loaded and checked once.
class RecordedRunJob {
 public:
  RecordedRunJob(FileSystem& fileSystem, Notifier& notifier, JournalFile& file, const RunControl& control)
      : fileSystem_(fileSystem), notifier_(notifier), file_(file), control_(control), writer_(file) {}

  enum class Loaded { Run, NothingToDo, Refused };
  // The journal taken (not for a look that writes nothing) and the run the choice names read
  // and checked; otherwise the warning that says why has been shown.
  Loaded load(RunChoice choice, TextView nothingMessage, bool take = true);
  const RecordedRun& run() const { return *run_; }

  // Each folder of the run placed on disk, in plan order or newest first, and each of its
  // renames handed to visit(folder, rename) in the same order; false after the warning that the
  // journal cannot be read.
  template <typename Visit>
  bool placeEach(bool newestFirst, Visit visit);

  // The job's entry (an undo or a resume of the run) opened; false after the warning that the
  // journal cannot be written.
  bool open(RecordKind kind);
  JournalWriter& writer() { return writer_; }
  // What open() wrote made durable and, where making the journal fit for the entry rewrote it,
  // the run read again where it is now; false after the warning when it cannot be.
  bool ready();

  void makeMoves(MoveSource& moves, RecordKind mark, WhenTaken taken, std::size_t toDo, MovesMade& made) {
    journal::makeMoves(fileSystem_, writer_, mark, moves, taken, control_, toDo, made);
  }
  // The entry's end; false when it (or anything before it) could not be written: the job then
  // reads as cut short, and the same job again goes on with what is left.
  bool close(EndOutcome outcome, std::uint64_t count) { return writer_.close(outcome, count); }

 private:
  bool loadRun(RunChoice choice, TextView nothingMessage, bool& nothing);

  FileSystem& fileSystem_;
  Notifier& notifier_;
  JournalFile& file_;
  const RunControl& control_;
  JournalWriter writer_;
  RunChoice choice_ = RunChoice::NewestNotUndone;
  Text nothingMessage_;
  JournalSummary summary_;
  std::optional<RecordedRun> run_;
  bool rewrote_ = false;
};

template <typename Visit>
bool RecordedRunJob::placeEach(bool newestFirst, Visit visit) {
  FolderRenames folder;
  std::size_t checked = 0;
  const std::vector<RunFolder>& folders = run_->folders;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const RunFolder& at = folders[newestFirst ? folders.size() - 1 - i : i];
    if (!placeFolder(fileSystem_, file_, *run_, at, folder)) {
      notifier_.showWarning(Text(messages::kJournalUnreadable));
      return false;
    }
    for (std::size_t j = 0; j < folder.renames.size(); ++j) {
      visit(folder, folder.renames[newestFirst ? folder.renames.size() - 1 - j : j]);
      if (control_.progress) control_.progress->checking(++checked);
    }
  }
  return true;
}

}  // namespace orvalis::journal
