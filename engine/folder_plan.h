// One folder's share of a job: its selected files in the walk's order, each with its new name and
// what the rename step does with it. The check pass, the rename pass, the dry run, the preview
// and the journal all take these decisions from decideRenames(), so none of them can promise
// what another will not do.
//
// The rename step asks the volume one question per file, the move itself. Whether a new name
// is taken is answered from the folder's own listing, matched the way the volume matches names
// (VolumeNames::nameKey), and updated as the planned moves free and take names; a name that
// someone takes after the listing shows up as the move's own TargetExists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "date_format.h"
#include "file_system.h"
#include "text.h"
#include "text_blocks.h"

namespace orvalis {

enum class FileDecision : std::uint8_t {
  Unchanged,        // the new name is the name: nothing is asked of the volume
  Rename,           // the rename step renames it
  NameTaken,        // left alone without a word: something else already has the new name
  Refused,          // one of the reasons the job is refused (kept only by a pass that finds them all)
  Unrepresentable,  // left alone: the platform cannot represent its name, which is then only a
                    // form to show the user
  UnusableName,     // left alone: the platform cannot give a file its new name (a device name
                    // on Windows, say)
  NoDate,           // left alone: a date its new name asks for is not to be had
  LeftOut,          // left alone, its name taken for the others: the user left it out of the job
                    // (a row unticked); in the plan so that a list of its rows shows it in place
};

// The decisions a run reports in its "names it cannot handle" warning, and counts as failed.
constexpr bool isLeftForItsName(FileDecision decision) {
  return decision == FileDecision::Unrepresentable || decision == FileDecision::UnusableName;
}

// A folder's files in the walk's order (tree_walk.h), which is the order of the renames, each
// with its new name and its decision.
//
// A folder may hold a million files: their names live end to end in the plan's blocks, and
// each file takes 40 bytes beside them, rather than two strings and a whole FileIdentity apiece.
// A view of a name stays good until the next file is added or the next new name set.
class FolderPlan {
 public:
  FolderPlan() = default;
  explicit FolderPlan(Text folderPath) : folder(std::move(folderPath)) {}

  Text folder;

  std::size_t size() const { return files_.size(); }
  // Room for this many files without growing.
  void reserve(std::size_t files) { files_.reserve(files); }
  // The new file's place; its new name is empty until one is set.
  std::size_t add(TextView name, const FileIdentity& identity, FileDecision decision = FileDecision::Unchanged);
  void setNewName(std::size_t file, TextView newName);
  // Puts the files in this order: order[i] is the place, before, of the file that comes i-th.
  void reorder(const std::vector<std::size_t>& order);

  TextView name(std::size_t file) const { return names_.view(files_[file].name, files_[file].nameLength); }
  TextView newName(std::size_t file) const {
    return names_.view(files_[file].newName, files_[file].newNameLength);
  }
  FileDecision decision(std::size_t file) const { return files_[file].decision; }
  // The date the file's new name shows (FileDates::first), for a rule with dates; beside the
  // files, so that a job without dates pays nothing for them.
  void setDate(std::size_t file, const FileDate& date);
  const FileDate* date(std::size_t file) const {
    return file < dates_.size() && dates_[file] ? &*dates_[file] : nullptr;
  }
  void decide(std::size_t file, FileDecision decision) { files_[file].decision = decision; }
  // What a journal records of the file: its lasting identity where the listing gave one, the
  // two numbers otherwise.
  FileIdentity identity(std::size_t file) const;
  // The place of the file that comes at position in the order the renames are made: the files'
  // own order unless the renames were put in another (each file once, renames first).
  std::size_t inOrder(std::size_t position) const { return order_.empty() ? position : order_[position]; }
  void setOrder(std::vector<std::uint32_t> order) { order_ = std::move(order); }
  // A rename through a temporary name: the first file of a cycle of renames (a <-> b, a -> b ->
  // c -> a), which takes the temporary name first and its new name once the cycle's other files,
  // the next files - 1 of the order, have taken theirs. With files 1, a change of letter case
  // alone, made in one step and through the temporary name only where the volume keeps the old
  // spelling after it: shown and counted as a plain rename.
  struct Detour {
    std::uint32_t file = 0;
    std::uint32_t files = 0;
    Text temporaryName;
  };
  // In the order of their files.
  const std::vector<Detour>& detours() const { return detours_; }
  void addDetour(Detour detour) { detours_.push_back(std::move(detour)); }
  // Renames whose new name another file of the folder leaves first.
  std::size_t reordered() const { return reordered_; }
  void setReordered(std::size_t files) { reordered_ = files; }

 private:
  struct PlannedFile {
    std::uint64_t identity[3];  // volume, index and birth when lasting; first and second otherwise
    std::uint32_t name;         // places in names_
    std::uint32_t newName;
    std::uint32_t newNameLength;  // a rule may make a new name of any length
    std::uint16_t nameLength;     // a listed name is at most a few hundred units everywhere
    FileDecision decision;
    bool lasting;
  };
  static_assert(sizeof(PlannedFile) == 40);

  std::vector<PlannedFile> files_;
  TextBlocks names_;
  std::vector<std::optional<FileDate>> dates_;  // empty, or one for each file
  std::vector<std::uint32_t> order_;
  std::vector<Detour> detours_;
  std::size_t reordered_ = 0;
};

// The names a folder holds, as the volume matches them. Starts with the names that always
// resolve to something ("", "." and ".."): a new name that comes out as one of them is taken.
//
// A folder may hold a million names: the keys of the names listed live end to end in blocks
// (text_blocks.h), found through an open-addressing table, rather than one allocation apiece,
// and each in a byte a unit where it can (a unit below 0x80 takes one byte, one below 0x800 two,
// any other three: the same for every key, so equal keys stay equal). A new name a planned
// rename takes is no copy: the table of those holds the file's place in the plan, whose new
// name it is.
class FolderNames {
 public:
  explicit FolderNames(const VolumeNames& volumeNames);
  void add(TextView name);
  // Room for this many names without growing.
  void reserve(std::size_t names);
  // Whether the folder listed an entry under newName other than the one listed as name.
  bool heldByAnother(TextView name, TextView newName);
  // Whether the folder listed an entry under the name, as the volume matches names.
  bool lists(TextView name);
  // Once renames are decided: whether a temporary name differs from every name the folder
  // listed, those the renames leave included, and from every new name they take.
  bool freeForTemporary(TextView name, const FolderPlan& plan);

 private:
  friend void decideRenames(FolderPlan& plan, FolderNames& names, bool caseOfAnyLetter,
                            std::vector<std::uint32_t>* caseChanges);

  using Key = std::string_view;
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t start = kEmpty;  // the key's place in keys_
    std::uint32_t length = 0;
    std::uint32_t count = 0;  // names under the key now; 0 once all have moved away
  };
  // A new name taken by the planned rename of the plan's file.
  struct Taken {
    std::uint32_t hash = 0;
    std::uint32_t file = kEmpty;
  };
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  // Room for a folder of a couple of dozen names without growing: most folders are that small.
  static constexpr std::size_t kFirstSlots = 32;

  // The name's key as the volume matches it, in its bytes, into key.
  void keyOf(TextView name, std::string& key);
  // The slot that holds the key, or the empty one where it would go.
  Slot& slotFor(Key key, std::uint32_t hash);
  Key keyOf(const Slot& slot) const;
  void changeCount(Key key, int by);
  // Listed and not moved away, or taken by a planned rename of the plan's files.
  bool holds(Key key, const FolderPlan& plan);
  // Room for a new name taken by every one of this many files.
  void reserveTaken(std::size_t files);
  void take(Key key, std::uint32_t file);

  const VolumeNames* volumeNames_;
  Text unitScratch_;  // a key as the volume gives it
  std::string scratch_;  // a key being looked up
  std::string otherScratch_;
  std::string takenScratch_;
  Text storedScratch_;  // a new name made the volume's stored form
  ByteBlocks keys_;
  std::vector<Slot> slots_;  // a power of two in size, never more than three quarters used
  std::size_t used_ = 0;
  std::vector<Taken> taken_;  // the same, and empty until renames are decided
  std::size_t takenUsed_ = 0;
};

// Decides every file still Unchanged: Rename, NameTaken, UnusableName (a new name the platform
// cannot give a file), or Unchanged when its name stays. Each new name is first made the name
// the volume will store (VolumeNames::toStoredName), so the plan names what the run makes; one
// that comes out empty is taken, as an empty new name is. A new name that is taken
// leaves the file alone unless what holds it is the file itself and the two names differ only
// in ASCII letter case (with caseOfAnyLetter, in the case of any letter: the rename rule's
// changes of case). Each planned rename frees its old name and takes its new one for the files
// after it. caseChanges, where given, gets the renames that change letter case alone, in order.
void decideRenames(FolderPlan& plan, FolderNames& names, bool caseOfAnyLetter = false,
                   std::vector<std::uint32_t>* caseChanges = nullptr);

}  // namespace orvalis
