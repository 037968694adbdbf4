// One folder's share of a job: its selected files in listing order, each with its new name and
// what the rename step does with it. The check pass, the rename pass, the dry run, the preview
// and the journal all take these decisions from decideRenames(), so none of them can promise
// what another will not do.
//
// The rename step asks the volume one question per file, the move itself. Whether a new name
// is taken is answered from the folder's own listing, matched the way the volume matches names
// (FileSystem::nameKey), and updated as the planned moves free and take names; a name that
// someone takes after the listing shows up as the move's own TargetExists.
#pragma once

#include <cstdint>
#include <vector>

#include "file_system.h"
#include "text.h"

namespace orvalis {

enum class FileDecision {
  Unchanged,        // the new name is the name: nothing is asked of the volume
  Rename,           // the rename step renames it
  NameTaken,        // left alone without a word: something else already has the new name
  Refused,          // one of the reasons the job is refused (kept only by a pass that finds them all)
  Unrepresentable,  // left alone: the platform cannot represent its name, which is then only a
                    // form to show the user
  UnusableName,     // left alone: the platform cannot give a file its new name (a device name
                    // on Windows, say)
};

// The decisions a run reports in its "names it cannot handle" warning, and counts as failed.
constexpr bool isLeftForItsName(FileDecision decision) {
  return decision == FileDecision::Unrepresentable || decision == FileDecision::UnusableName;
}

struct PlannedFile {
  Text name;
  Text newName;
  FileIdentity identity{};
  FileDecision decision = FileDecision::Unchanged;
};

struct FolderPlan {
  Text folder;
  std::vector<PlannedFile> files;  // in listing order, which is the order of the renames
};

// The names a folder holds, as the volume matches them. Starts with the names that always
// resolve to something ("", "." and ".."): a new name that comes out as one of them is taken.
//
// A folder may hold a million names: the keys of the names listed live end to end in blocks of
// one size (a folder's keys never move, nor take twice their room while growing), found through
// an open-addressing table, rather than one allocation apiece. A new name a planned rename takes
// is no copy: the table of those holds the file's place in the plan, whose new name it is.
class FolderNames {
 public:
  explicit FolderNames(FileSystem& fileSystem);
  void add(TextView name);
  // Room for this many names without growing.
  void reserve(std::size_t names);
  // Whether the folder listed an entry under newName other than the one listed as name.
  bool heldByAnother(TextView name, TextView newName);

 private:
  friend void decideRenames(FolderPlan& plan, FolderNames& names, bool caseOfAnyLetter);

  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t start = kEmpty;  // of the key in the blocks, counted across them
    std::uint32_t length = 0;
    std::uint32_t count = 0;  // names under the key now; 0 once all have moved away
  };
  // A new name taken by the planned rename of files[file].
  struct Taken {
    std::uint32_t hash = 0;
    std::uint32_t file = kEmpty;
  };
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  // Room for a folder of a couple of dozen names without growing: most folders are that small.
  static constexpr std::size_t kFirstSlots = 32;
  static constexpr std::size_t kFirstKeyUnits = 512;
  static constexpr std::size_t kBlockUnits = std::size_t{1} << 15;  // more than any name's key

  // The slot that holds the key, or the empty one where it would go.
  Slot& slotFor(TextView key, std::uint32_t hash);
  TextView keyOf(const Slot& slot) const;
  void changeCount(TextView key, int by);
  // Listed and not moved away, or taken by a planned rename of files.
  bool holds(TextView key, const std::vector<PlannedFile>& files);
  void take(TextView key, std::uint32_t file);

  FileSystem* fileSystem_;
  Text scratch_;  // a key being looked up
  Text otherScratch_;
  Text takenScratch_;
  std::vector<Text> blocks_;
  std::vector<Slot> slots_;  // a power of two in size, never more than three quarters used
  std::size_t used_ = 0;
  std::vector<Taken> taken_;  // the same, and empty until the first rename is planned
  std::size_t takenUsed_ = 0;
};

// Decides every file still Unchanged: Rename, NameTaken, UnusableName (a new name the platform
// cannot give a file), or Unchanged when its name stays. Each new name is first made the name
// the volume will store (FileSystem::toStoredName), so the plan names what the run makes; one
// that comes out empty is taken, as an empty new name is. A new name that is taken
// leaves the file alone unless what holds it is the file itself and the two names differ only
// in ASCII letter case (with caseOfAnyLetter, in the case of any letter: the rename rule's
// changes of case). Each planned rename frees its old name and takes its new one for the files
// after it.
void decideRenames(FolderPlan& plan, FolderNames& names, bool caseOfAnyLetter = false);

}  // namespace orvalis
