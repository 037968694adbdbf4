// The walk over one folder tree that selects files, works out their new names, refuses the job
// on a collision and, in Rename mode, renames.
//
// Each folder is handled on its own: its selected files, its checks and its renames. A subfolder
// is handled completely, renames included, when its entry turns up in its parent's listing, and
// a folder's own files are renamed only after its listing has closed and its checks passed.
// The first failure anywhere shows its warning and ends the whole pass with false.
//
// The walk keeps its own stack, so no tree is too deep for it, and enters every folder at most
// once per pass: a link back to a folder already walked, or being walked, is passed over.
#pragma once

#include <unordered_set>
#include <vector>

#include "file_system.h"
#include "notifier.h"
#include "text.h"

namespace orvalis {

enum class PassMode { CheckOnly, Rename };

struct PassOptions {
  Text extensionFilter{};  // empty, or beginning with "."
  Text searchText{};
  Text replacementText{};
  bool subfoldersOn = false;
  bool replaceAllOn = false;
};

// Told what the rename step does with each selected file whose name changes, in the order it
// does it; a preview uses this to show the plan without renaming.
class RenameStepObserver {
 public:
  virtual ~RenameStepObserver() = default;
  // A move was asked of the file system; succeeded is what it answered.
  virtual void onMove(const Text& source, const Text& target, bool succeeded) = 0;
  // The file was left as it is because something else already has its new name.
  virtual void onNameTaken(const Text& source, const Text& target) = 0;
};

class FolderPass {
 public:
  FolderPass(FileSystem& fileSystem, Notifier& notifier, PassOptions options);

  // True when every folder visited was listed and passed its checks (and, in Rename mode, its
  // renames were attempted); false after a warning.
  bool run(const Text& folder, PassMode mode);

  // Optional; must outlive the pass.
  void setObserver(RenameStepObserver* observer) { observer_ = observer; }

  // Source paths of the renames the last Rename pass attempted and the file system refused.
  const std::vector<Text>& failedRenames() const { return failedRenames_; }

 private:
  struct Frame;
  struct IdentityHash {
    std::size_t operator()(const FolderIdentity& id) const noexcept;
  };

  bool enter(std::vector<Frame>& stack, const Text& folder);
  bool finish(Frame& frame, PassMode mode);
  // False when the folder was walked before in this pass, or is being walked.
  bool firstVisit(const Text& folder);
  bool isSelected(const ListingEntry& entry) const;

  FileSystem& fileSystem_;
  Notifier& notifier_;
  PassOptions options_;
  std::unordered_set<FolderIdentity, IdentityHash> walked_;
  Text path_;  // the folder being listed
  std::vector<Text> failedRenames_;
  RenameStepObserver* observer_ = nullptr;
};

}  // namespace orvalis
