// Which files of a walk a job takes: the extension filter, the wildcards to include and to
// exclude, and hidden files. A file is chosen when its extension is one of the filter's (any,
// without a filter), it matches at least one include pattern (when any are given) and no
// exclude pattern, and it is not hidden or system unless hidden files were asked for. Asked for
// them, a job never takes desktop.ini or Thumbs.db (as the volume compares names), whatever
// their attributes; without them such a file is left out only as any hidden file is.
//
//   SelectionProblem problem;
//   std::optional<Selection> selection =
//       Selection::make(u"jpg;JPEG;.heic", u"IMG_*", u"*_old*", false, volume.names(), problem);
//   selection->chooses(entry.name, entry.attributes, volume.names(), scratch);
//
// One extension works exactly as the single extension field always has; several are separated
// by ";", "," or a space. Patterns are separated by ";" only (a name may hold "," and spaces).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/file_system.h"
#include "engine/selection/wildcard.h"
#include "engine/text.h"

namespace orvalis {

class VolumeNames;

// The extension field: its parts each normalised as one extension is ("jpg" becomes ".jpg";
// ".jpg" and "..jpg" stay as typed, so "..jpg" matches nothing), empty parts ignored, letter
// case ignored (ASCII only) when matching. No part at all selects every file.
class ExtensionFilter {
 public:
  ExtensionFilter() = default;
  explicit ExtensionFilter(TextView field);
  bool empty() const { return extensions_.empty(); }
  bool matches(TextView name) const;
  const std::vector<Text>& extensions() const { return extensions_; }

 private:
  std::vector<Text> extensions_;
};

enum class SelectionProblem {
  None,
  PatternWithSeparator,  // "\" or "/" in a pattern: patterns are matched against names only
};

class Selection {
 public:
  // nullopt with problem set when a pattern cannot be used. An include or exclude field that is
  // empty or holds only ";" gives no patterns; "**" is "*".
  static std::optional<Selection> make(TextView extensions, TextView include, TextView exclude, bool hidden,
                                       const VolumeNames& names, SelectionProblem& problem);

  // Whether the walk takes the file. scratch is room for its name key, kept by the caller from
  // file to file.
  bool chooses(TextView name, std::uint32_t attributes, const VolumeNames& names, Text& scratch) const;

  // Files the job leaves where they are, whatever else chooses them (the rows a user unticked):
  // by path, a folder as the walk names it and a name as the volume matches names. Not chosen,
  // such a file keeps its name, which is taken for the others as any file's outside the job.
  void leaveOut(const std::vector<Text>& paths, const VolumeNames& names);
  // The name keys of the files left out of that folder; null when there are none.
  const std::unordered_set<Text>* leftOutOf(TextView folder) const;
  // The same by lasting identity, wherever the file is and whatever its name; an identity that
  // is not lasting is passed over.
  void leaveOut(const std::vector<FileIdentity>& files);
  bool leavesOutByIdentity() const { return !leftOutIdentities_.empty(); }
  bool leavesOut(const FileIdentity& file) const {
    return file.lasting && !leftOutIdentities_.empty() &&
           leftOutIdentities_.contains(LastingKey{file.volume, file.index, file.birth});
  }

  const ExtensionFilter& extensions() const { return extensions_; }
  bool hidden() const { return hidden_; }
  // Whether it chooses by more than the main window's one extension: several extensions, a
  // wildcard, hidden files, files sent, files left out. Such a job plans its moves as a rule's
  // does; only the window's own request keeps the guard against a rerun renaming twice.
  bool narrowsBeyondOneExtension() const {
    return extensions_.extensions().size() > 1 || !include_.empty() || !exclude_.empty() || hidden_ ||
           !chosenFiles_.empty() || !leftOut_.empty();
  }

  // These files only (the ones Explorer sent): whole, clean paths. Each is taken, whatever the
  // extension filter and the wildcards say, and no other file is: every other keeps its name,
  // which stays taken for the chosen ones. Explorer's own files are never taken. Paths are
  // matched as the volume matches names, "/" and "\" alike.
  void chooseOnly(const std::vector<Text>& paths, const VolumeNames& names);
  bool choosesOnlyGivenFiles() const { return !chosenFiles_.empty(); }
  // With chosen files: whether the file folder\name is one of them. folder is a whole path.
  bool choosesFile(TextView folder, TextView name, const VolumeNames& names, Text& scratch) const;
  // With chosen files: whether a walk need go into the folder, which holds one of them or a
  // folder on the way to one. Without: always.
  bool leadsToChosenFiles(TextView folder, const VolumeNames& names, Text& scratch) const;

 private:
  Selection() = default;
  ExtensionFilter extensions_;
  std::vector<WildcardPattern> include_;
  std::vector<WildcardPattern> exclude_;
  bool hidden_ = false;
  std::array<Text, 2> explorersOwn_;  // with hidden_: the name keys of desktop.ini and Thumbs.db
  std::unordered_set<Text> chosenFiles_;    // path keys
  std::unordered_set<Text> chosenFolders_;  // path keys of the folders above them
  std::unordered_map<Text, std::unordered_set<Text>> leftOut_;  // by folder
  struct LastingKey {
    std::uint64_t volume, index, birth;
    friend bool operator==(const LastingKey&, const LastingKey&) = default;
  };
  struct LastingHash {
    std::size_t operator()(const LastingKey& key) const noexcept;
  };
  std::unordered_set<LastingKey, LastingHash> leftOutIdentities_;
};

// Whether a walk goes into a folder of that name: never the recycle bin's nor the one Windows
// keeps its restore points in, whose files are the system's and cannot be listed anyway.
bool entersFolder(TextView name);

// The depth field: a count of subfolder levels below the folder, digits only (0: the folder's
// own files). nullopt for anything else, a sign included; a count too large for the walk to
// reach is as good as every level.
std::optional<unsigned> parseDepth(TextView text);

}  // namespace orvalis
