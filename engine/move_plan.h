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
// volume's stored form, differing from the name); every other name the folder holds, the job's
// files whose names stay among them, goes in as held. Planning is linear in the folder's names.
#pragma once

#include <cstdint>
#include <vector>

#include "file_system.h"
#include "text.h"

namespace orvalis {

struct MoveRequest {
  TextView name;
  TextView newName;
  // Whether the rule's search still finds something in the new name: a new name that is taken
  // then refuses the job (the guard against renaming twice), else the file is left alone.
  bool searchStillFinds = false;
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
  std::uint32_t file = 0;  // its place among the requests
  StepKind kind = StepKind::Direct;
  std::uint32_t cycle = kNoCycle;  // which cycle the step belongs to, if any
};

struct MoveCycle {
  std::uint32_t firstStep = 0;  // its steps are steps[firstStep, firstStep + files + 1)
  std::uint32_t files = 0;
  Text temporaryName;  // taken by the file of its first step
};

struct MovePlan {
  std::vector<MoveOutcome> outcomes;  // one per request, in their order
  std::vector<MoveStep> steps;        // in the order they are made
  std::vector<MoveCycle> cycles;
  // Files whose new name another file of the job leaves first: those the order was chosen for.
  std::size_t reordered = 0;

  std::size_t moving() const;
  // Whether the request's file goes through a cycle (its cycle's temporary name, or a name its
  // cycle's other files leave).
  bool inCycle(std::uint32_t file) const;
  std::vector<std::uint32_t> cycleOf;  // per request: its cycle, or kNoCycle
};

// The temporary name of a cycle whose first file is named name: "~orvalis-" + the run's mark +
// "-" + name, cut to fit the volume and kept a name it accepts and stores as it is.
Text temporaryNameFor(FileSystem& names, TextView runMark, TextView name);

// The plan of one folder's renames. held: the names that stay in the folder whatever the job
// does, in any order. runMark: short, the same for every folder of one run. Only the volume's
// name rules are asked of names (nameKey, acceptsName, nameFitsVolume, toStoredName): nothing is
// listed or moved.
MovePlan planMoves(FileSystem& names, const std::vector<MoveRequest>& requests,
                   const std::vector<TextView>& held, TextView runMark);

}  // namespace orvalis
