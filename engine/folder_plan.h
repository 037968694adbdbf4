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
#include <unordered_map>
#include <vector>

#include "file_system.h"
#include "text.h"

namespace orvalis {

enum class FileDecision {
  Unchanged,        // the new name is the name: nothing is asked of the volume
  Rename,           // the rename step renames it
  NameTaken,        // left alone without a word: something else already has the new name
  Refused,          // one of the reasons the job is refused (kept only by a pass that finds them all)
  Unrepresentable,  // left alone: the platform cannot name it; name is a form to show the user
};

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
class FolderNames {
 public:
  explicit FolderNames(FileSystem& fileSystem);
  void add(TextView name);

 private:
  friend void decideRenames(FolderPlan& plan, FolderNames& names);
  FileSystem* fileSystem_;
  // Counted, in case two names the volume tells apart share a key here.
  std::unordered_map<Text, std::uint32_t> keys_;
};

// Decides every file still Unchanged: Rename, NameTaken, or Unchanged when its name stays. A
// new name that is taken leaves the file alone unless what holds it is the file itself and the
// two names differ only in ASCII letter case. Each planned rename frees its old name and takes
// its new one for the files after it.
void decideRenames(FolderPlan& plan, FolderNames& names);

}  // namespace orvalis
