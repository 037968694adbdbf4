// The walk over one folder tree that selects files, works out their new names, refuses the job
// on a collision and, in Rename mode, renames.
//
// The tree is walked as tree_walk.h walks it: a folder's own files in natural order, then its
// subfolders, each whole, in natural order; a folder reached again through a link is passed
// over. Each folder is handled on its own: once its listing has been read, its selected files
// are put in the walk's order, numbered, checked and (in Rename mode) renamed in that order,
// all before the walk goes on to its subfolders. Numbers run on from folder to folder in the
// walk's order, unless the rule starts them again in each folder.
// The first failure anywhere shows its warning and ends the whole pass as Refused; a pass told
// to find every problem shows the first one's warning and walks on, reporting each one.
// A stop request is honoured between two files, never in the middle of a rename.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "file_system.h"
#include "folder_plan.h"
#include "name_list/name_list.h"
#include "notifier.h"
#include "rename_rule.h"
#include "selection/selection.h"
#include "text.h"
#include "stop_request.h"
#include "tree_walk.h"

namespace orvalis {

enum class PassMode { CheckOnly, Rename };

enum class PassResult { Passed, Refused, Stopped };

// What the pass needs of a job: which files (the selection), how deep, and the rule that gives
// each its new name. The rule also brings the platform's text services, which put names in
// natural order; a rule without them (only the classic one may lack them) leaves names in their
// listing's order.
struct PassOptions {
  Text extensionFilter{};  // empty, or beginning with "."; several separated by ";", "," or a space
  bool subfoldersOn = false;
  std::shared_ptr<const RenameRule> rule;  // never null
  // The whole selection (selection.h), as the checked request makes it; without one the
  // extension filter alone selects, as it always has.
  std::shared_ptr<const Selection> selection{};
  // With subfoldersOn, how many levels of subfolders below the folder are walked; none: every one.
  std::optional<unsigned> depth{};
  // New names from a list (name_list.h): then the list's rows alone are the job's files and give
  // their new names, the walk goes only into folders on the way to them, and the rule is not
  // applied. Needs the rule's text services.
  std::shared_ptr<const NamesFromList> list{};
  // Files chosen by more than one extension and the subfolders box (several extensions, a
  // wildcard, a depth, hidden files, files sent or left out): the job is then no classic one,
  // whatever its rule, and plans its moves.
  bool narrowedChoice = false;
};

enum class ProblemKind {
  NameTaken,   // the new name still holds the search text and something is at that path
  SameName,    // one of the files of a folder that would share a path
  CannotList,  // a folder that cannot be listed
  TooComplex,  // the rule's regular expression gave up on the file's name
};

struct Problem {
  ProblemKind kind;
  Text path;     // the file, or for CannotList the folder
  Text newPath;  // empty for CannotList and TooComplex
  FileIdentity identity{};  // the file's, as its plan gives it; empty for CannotList
  std::optional<FileDate> date{};  // the date the file's new name shows, for a rule with dates
};

// Told what the pass meets, in walk order. Every member is optional.
class PassListener {
 public:
  virtual ~PassListener() = default;
  virtual void onProblem(const Problem&) {}
  // A selected file whose new name has been worked out.
  virtual void onFileChecked() {}
  // A folder's decisions, once its checks have run (and, in Rename mode, before its renames).
  virtual void onFolderPlanned(const FolderPlan&) {}
  // Rename mode: the file plan.files[file] has just been asked to move.
  virtual void onRenamed(const FolderPlan&, std::size_t, MoveResult) {}
  // A row of the job's list that refuses the job, with its old name joined to the folder. A list's
  // refusals come before every other problem of its pass, once the walk has ended.
  virtual void onListRefusal(const RowRefusal&, const Text&) {}
};

class NameListIndex;

class FolderPass {
 public:
  FolderPass(FileSystem& fileSystem, Notifier& notifier, PassOptions options);
  ~FolderPass();

  // Both optional; each must outlive the pass.
  void setListener(PassListener* listener) { listener_ = listener; }
  void setStopSignal(const std::atomic<bool>* stop) { stop_ = stop; }
  // CheckOnly only: walk the whole tree and report every problem instead of ending at the first.
  void findAllProblems(bool on) { findAll_ = on; }
  // Every selected file the platform cannot name goes into its folder's plan as such, not only
  // those the search finds: for a list of the selection, which must say what it leaves out.
  void noteEveryUnrepresentable(bool on) { everyUnrepresentable_ = on; }

  PassResult run(const Text& folder, PassMode mode);

  // Of the last Rename pass: how many files it renamed, the source paths of the renames the file
  // system refused, and the paths of the files it left because the platform cannot name them
  // or cannot give them their new names.
  std::size_t renamedCount() const { return renamed_; }
  const std::vector<Text>& failedRenames() const { return failedRenames_; }
  const std::vector<Text>& unrepresentable() const { return unrepresentable_; }
  // A warning for each cycle of renames it put back, and the files it could not put back.
  const std::vector<Text>& cycleFailures() const { return cycleFailures_; }
  const std::vector<std::pair<Text, Text>>& stranded() const { return stranded_; }
  // Of the last Rename pass: the files left because a date their new name asks for is not to be
  // had. Of the last pass: the files whose {taken} is their modified time, the photo's own date
  // not to be had.
  const std::vector<Text>& noDate() const { return noDate_; }
  const std::vector<Text>& datedByModified() const { return datedByModified_; }

 private:
  struct Frame;

  // The folder the walk has opened, from its listing to its renames; false when the pass must
  // end: a problem it does not walk past, or a stop.
  bool walkFolder(TreeWalk& walk, PassMode mode);
  // The order the files were put in (FolderPlan::reorder's); empty when there was none to make.
  std::vector<std::size_t> putInWalkOrder(const TreeWalk& walk, FolderPlan& plan);
  // False when the pass must end. The rule applied to plan's file.
  bool examineFile(Frame& frame, std::size_t file);
  bool tooComplex(const FolderPlan& plan, std::size_t file);
  // Gives the files whose new names hold the {dup} mark their suffixes; false when the pass
  // must end.
  bool suffixDuplicates(Frame& frame);
  // The rule on plan's file, its new name into newName_; the file's dates read where the rule
  // asks for them, and a file without them decided NoDate.
  RuleMatch applyRule(FolderPlan& plan, std::size_t file, std::uint64_t number);
  // False when the pass must end. The checks of plan's file, whose new name newName_ holds.
  bool checkNewName(FolderPlan& plan, std::size_t file);
  // Gives the folder's numbered files their numbers and new names; false when the pass must end,
  // as it does when a number would not fit.
  bool numberFiles(Frame& frame);
  // Decides and orders the folder's renames of a job other than the classic one; false when the
  // pass must end.
  bool decideFolderMoves(Frame& frame);
  bool finish(Frame& frame, PassMode mode);
  bool checkNewNamesDiffer(FolderPlan& plan);
  void rename(const FolderPlan& plan);
  bool isSelected(const ListingEntry& entry);
  // Whether the user left the file out of the job, by its lasting identity or, in the folder
  // being handled (whose left-out names are leftOut), by its name.
  bool leavesOut(const ListingEntry& entry, const std::unordered_set<Text>* leftOut);
  // Whether the walk goes into the subfolders of the folder being handled.
  bool entersSubfolders() const;
  // Reports a problem; true when the pass walks on past it.
  bool problem(ProblemKind kind, Text path, Text newPath, FileIdentity identity = {}, const FileDate* date = nullptr);
  // The same, of plan's file.
  bool fileProblem(ProblemKind kind, const FolderPlan& plan, std::size_t file, bool withNewName = true);
  bool stopRequested() const { return orvalis::stopRequested(stop_); }
  // The main window's own request: its rule asks nothing more and its files are chosen as the
  // window chooses them. Its checks stay as they always were.
  bool classic() const { return options_.rule->isClassic() && !options_.narrowedChoice; }
  // A list's job: the refusals of its rows, and the problems of the walk held back till then.
  void tellListRefusals(std::vector<RowRefusal> refusals);
  bool walkListedFolder(TreeWalk& walk, PassMode mode);

  FileSystem& fileSystem_;
  Notifier& notifier_;
  PassOptions options_;
  std::shared_ptr<const Selection> selection_;  // never null
  Text selectionKey_;  // a name's key, for the selection's wildcards
  Text root_;  // the folder the pass began at
  PassListener* listener_ = nullptr;
  const std::atomic<bool>* stop_ = nullptr;
  bool findAll_ = false;
  bool everyUnrepresentable_ = false;
  bool walkPastProblems_ = false;  // for the pass under way
  bool refused_ = false;
  bool warned_ = false;  // the pass's one warning has been shown
  std::unique_ptr<NameListIndex> listed_;  // for a list's job
  bool holdingProblems_ = false;
  std::vector<Problem> heldProblems_;
  Text listedFolder_;  // the folder being handled, relative to the root as a list names it
  Text listedPath_;
  bool stopped_ = false;
  std::uint64_t nextNumber_ = 0;  // the place of the next folder's first number
  Text runMark_;  // of the pass under way, in its temporary names
  std::vector<std::uint32_t> caseChanges_;  // the classic request's, of the folder deciding
  Text path_;  // the folder being handled
  Text newName_;  // of the file being examined
  Text source_;  // of the rename being made
  Text target_;
  std::size_t renamed_ = 0;
  std::vector<Text> failedRenames_;
  std::vector<Text> unrepresentable_;
  std::vector<Text> cycleFailures_;
  std::vector<std::pair<Text, Text>> stranded_;
  std::vector<Text> noDate_;
  std::vector<Text> datedByModified_;
  Text datePath_;  // of the file whose dates are read
};

}  // namespace orvalis
