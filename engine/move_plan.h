// The order in which one folder's renames can be made without any of them finding its new name
// taken by a file of the same job that has not left it yet.
//
// Sources and targets are each unique as the volume compares names, so the renames that go ahead
// form disjoint chains (a -> b while b -> c) and cycles (a <-> b, a -> b -> c -> a). A chain is
// made from its free end, each rename once the name it wants has been left; a cycle goes through
// one temporary name in the same folder: its first file steps aside, the others follow, and the
// first takes its new name last (k files, k + 1 renames).
//
// A name is taken only when something the job does not move still holds it once the job is done:
// a file outside the job, a folder, or a file of the job left where it is. A file left alone
// keeps its name, so the files that wanted that name are decided again, until nothing changes.
//
// The caller must not miss: the renames given are the folder's real ones (new name made the
// volume's stored form, differing from the name); every name the folder listed that none of
// them has is held by something the job leaves where it is (a file outside the job, a folder, a
// file of the job whose name stays). Planning is linear in the folder's names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "file_system.h"
#include "text.h"

namespace orvalis {

// A folder's renames as the planner reads them, by place, as often as it needs: a pass hands over
// its own plan's names rather than a copy of them.
class MoveRequests {
 public:
  virtual ~MoveRequests() = default;
  virtual std::size_t size() const = 0;
  virtual TextView name(std::size_t file) const = 0;
  virtual TextView newName(std::size_t file) const = 0;
  // Whether the rule's search still finds something in the new name: a new name that is taken
  // then refuses the job (the guard against renaming twice), else the file is left alone.
  virtual bool searchStillFinds(std::size_t file) const = 0;
};

struct MoveRequest {
  TextView name;
  TextView newName;
  bool searchStillFinds = false;
};

// Requests kept as a list, each naming texts that outlive it.
class MoveRequestList final : public MoveRequests {
 public:
  explicit MoveRequestList(std::vector<MoveRequest> requests) : requests_(std::move(requests)) {}
  std::size_t size() const override { return requests_.size(); }
  TextView name(std::size_t file) const override { return requests_[file].name; }
  TextView newName(std::size_t file) const override { return requests_[file].newName; }
  bool searchStillFinds(std::size_t file) const override { return requests_[file].searchStillFinds; }

 private:
  std::vector<MoveRequest> requests_;
};

// The names a folder's listing gave, the renames' own names among them.
class ListedNames {
 public:
  virtual ~ListedNames() = default;
  // Whether the folder listed an entry whose name the volume calls the same as name.
  virtual bool listed(TextView name) = 0;
};

// Listed names kept as a set of keys: for a folder whose listing nothing else keeps.
class ListedNameSet final : public ListedNames {
 public:
  ListedNameSet(FileSystem& names, const std::vector<TextView>& listed);
  bool listed(TextView name) override;

 private:
  FileSystem& names_;
  std::unordered_set<Text> keys_;
  Text scratch_;
};

enum class MoveOutcome : std::uint8_t {
  Moves,      // renamed, in one step or through a temporary name
  NameTaken,  // left alone: something the job does not move holds the new name after the job
  Refused,    // the same, with the search still finding something in the new name
  SameName,   // another file of the job would end with a name the volume calls the same
};

enum class StepKind : std::uint8_t {
  Direct,         // name -> new name
  ToTemporary,    // name -> the cycle's temporary name: the first step of its cycle
  FromTemporary,  // the cycle's temporary name -> new name: the last step of its cycle
};

inline constexpr std::uint32_t kNoCycle = UINT32_MAX;

struct MoveStep {
  std::uint32_t file = 0;  // its place among the requests; its cycle is the plan's cycleOf[file]
  StepKind kind = StepKind::Direct;
};

struct MoveCycle {
  std::uint32_t firstStep = 0;  // its steps are steps[firstStep, firstStep + files + 1)
  std::uint32_t files = 0;
  Text temporaryName;  // taken by the file of its first step
};

// A change of letter case alone (a.txt -> A.txt) on a volume that compares names without it: one
// Direct step, with a temporary name reserved for a volume that keeps the old spelling after it
// (cycle_steps.h), so that the journal holds it before the first rename.
struct CaseChange {
  std::uint32_t file = 0;
  Text temporaryName;
};

struct MovePlan {
  std::vector<MoveOutcome> outcomes;  // one per request, in their order
  std::vector<MoveStep> steps;        // in the order they are made
  std::vector<MoveCycle> cycles;
  std::vector<CaseChange> caseChanges;  // in the order of their steps
  // Files whose new name another file of the job leaves first: those the order was chosen for.
  std::size_t reordered = 0;

  std::vector<std::uint32_t> cycleOf;  // per request: its cycle, or kNoCycle

  std::size_t moving() const;
  // Whether the file's rename waits on a temporary name: its own, or one its cycle's first takes.
  bool inCycle(std::uint32_t file) const { return file < cycleOf.size() && cycleOf[file] != kNoCycle; }
  const MoveCycle& cycleOfStep(const MoveStep& step) const { return cycles[cycleOf[step.file]]; }
};

// The temporary name of a cycle whose first file is named name: "~orvalis-" + the run's mark +
// "-" + name, cut to fit the volume and kept a name it accepts and stores as it is.
Text temporaryNameFor(FileSystem& names, TextView runMark, TextView name);
// The first such name isFree takes: where one is not (a name cut to the same stem as another's,
// or a folder that holds such names already), the mark is told apart by a number.
Text freeTemporaryNameFor(FileSystem& names, TextView runMark, TextView name,
                          const std::function<bool(const Text&)>& isFree);

// The plan of one folder's renames. listed: the folder's listing, the renames' names among it.
// runMark: short, the same for every folder of one run. Only the volume's name rules are asked of
// names (nameKey, acceptsName, nameFitsVolume, toStoredName): nothing is listed or moved.
//
// A million-file folder costs the planner some 50 bytes a file: it keeps each name's hash, not its
// key, and works a key out again where two hashes meet.
MovePlan planMoves(FileSystem& names, const MoveRequests& requests, ListedNames& listed, TextView runMark);

}  // namespace orvalis
