// Everything a run would do to the tree as it stands, and every reason it would refuse the job,
// without changing anything: what the preview shows and what --dry-run prints.
//
// It is the run's own check pass, told to walk on past problems, with the run's own decisions
// (folder_plan.h): on an unchanged tree the run then renames exactly the rows marked Rename, in
// their order, and leaves the NameTaken ones alone.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "date_format.h"
#include "file_system.h"
#include "name_list/name_list.h"
#include "notifier.h"
#include "rename_request.h"
#include "run_control.h"
#include "text.h"

namespace orvalis {

enum class PlanRowKind {
  RefusedTaken,       // the new name holds the search text and something is at that path
  RefusedSame,        // one of the files of a folder that would share a path
  RefusedUnlistable,  // a folder that cannot be listed (the row's folder; no names)
  RefusedTooComplex,  // the rule's regular expression gave up on the file's name (no new name)
  Rename,             // renamed, in this order
  NameTaken,          // left alone: something else has the new name by then
  Unrepresentable,    // left alone: the platform cannot name it (no new name)
  UnusableName,       // left alone: the platform cannot give a file its new name
  NoDate,             // left alone: a date its new name asks for is not to be had (no new name)
  LeftOut,            // left alone: left out of the job by the user (its new name is its name)
};

constexpr bool isRefusal(PlanRowKind kind) {
  return kind == PlanRowKind::RefusedTaken || kind == PlanRowKind::RefusedSame ||
         kind == PlanRowKind::RefusedUnlistable || kind == PlanRowKind::RefusedTooComplex;
}

struct PlanRow {
  PlanRowKind kind;
  std::uint32_t folder;  // index into RenamePlan::folders()
  Text name;
  Text newName;
  bool swapped = false;  // a file of a cycle of renames (入れ替え)
  Text temporaryName{};  // the first file of such a cycle: the name it takes on the way
  // Which file the row is, as FolderPlan::identity() gives it (lasting where the listing gave a
  // lasting one): a program that keeps something of a row between two plans keeps it by this.
  // Empty for a folder that cannot be listed.
  FileIdentity identity{};
  // For a rule with dates, the date its new name shows and where it came from (the first date
  // token's); none for a row of no new name.
  std::optional<FileDate> date{};
};

class RenamePlan {
 public:
  // Problems first, in the order the walk met them, then the files whose names the run would
  // change (or leave because the name is taken, or because the user left them out), in the
  // walk's order, Explorer's.
  const std::vector<PlanRow>& rows() const { return rows_; }
  const std::vector<Text>& folders() const { return folders_; }
  std::size_t problemCount() const { return problemCount_; }
  // A list's rows that refuse the job, in the order they are told (before every row above);
  // path(): the row's old name joined to the folder.
  struct ListRefusal {
    RowRefusal row;
    Text path;
  };
  const std::vector<ListRefusal>& listRefusals() const { return listRefusals_; }
  std::size_t renameCount() const { return renameCount_; }
  // Renames whose new name another file of the job leaves first, made in the order that frees
  // it; and the temporary names the cycles among them go through.
  std::size_t reorderedCount() const { return reorderedCount_; }
  std::size_t temporaryCount() const { return temporaryCount_; }

  // The row's file (for RefusedUnlistable its folder) and its new path, as engine paths.
  Text path(const PlanRow& row) const;
  Text newPath(const PlanRow& row) const;

  // Each row without a date takes the one another plan's row of the same file and the same new
  // name has: a list made from a rule's plan (names typed over the rule's) reads no dates itself,
  // but the rule's new names on it show those the rule read; a name typed shows none.
  void takeDatesFrom(const RenamePlan& other);

 private:
  friend class PlanBuilder;
  std::vector<PlanRow> rows_;
  std::vector<ListRefusal> listRefusals_;
  std::vector<Text> folders_;
  std::size_t problemCount_ = 0;
  std::size_t renameCount_ = 0;
  std::size_t reorderedCount_ = 0;
  std::size_t temporaryCount_ = 0;
};

enum class PlanOutcome {
  Planned,  // the job would run
  Refused,  // the plan's problem rows say why; the first one's warning has been shown
  Invalid,  // validation refused it, with its warning; the plan is empty
  Stopped,  // stopped on request; the plan is empty
};

PlanOutcome planRename(FileSystem& fileSystem, Notifier& notifier, const RenameRequest& request,
                       RenamePlan& plan, const RunControl& control = {});

// Told the rows of a plan one at a time, in RenamePlan's order; paths as RenamePlan::path() and
// newPath() give them.
class PlanRowSink {
 public:
  virtual ~PlanRowSink() = default;
  virtual void onRow(PlanRowKind kind, const Text& path, const Text& newPath) = 0;
  // A rename through a temporary name, where its first step comes: the first file of a cycle of
  // renames (a swap, a rotation), which takes its new name after the cycle's other files.
  virtual void onRenameVia(const Text& path, const Text& temporaryPath, const Text& newPath) {
    (void)temporaryPath;
    onRow(PlanRowKind::Rename, path, newPath);
  }
  // A row of the job's list that refuses it, with its old name joined to the folder; all come
  // before the first row of any other problem.
  virtual void onListRefusal(const RowRefusal&, const Text&) {}
};

// The same plan as planRename's, handed out row by row instead of held: the memory it needs is
// what the largest folder needs, whatever the size of the tree. A first walk hands out every
// problem as it meets it, a second the folders' rows as each folder is decided, so a tree that
// changes between the two may show rows of either state. On Stopped some rows may have been
// handed out already.
PlanOutcome streamPlan(FileSystem& fileSystem, Notifier& notifier, const RenameRequest& request,
                       PlanRowSink& sink, const RunControl& control = {});

}  // namespace orvalis
