// The one walk of a folder tree: the check pass, the rename pass (numbering included) and the
// preview's snapshot all go through it, so that they meet the same folders in the same order
// and the plan, the run, the dry run and the preview's rows agree.
//
// The order is the one Explorer shows: a folder's own files in natural order (inWalkOrder),
// then its subfolders in natural order, each walked whole before the next. A folder reached a
// second time (a link, a junction, a loop back up) is walked once, where the walk first reaches
// it; a folder whose volume gives no identity cannot be known again and is walked wherever it
// is reached. The walk keeps its own stack, so no tree is too deep for it, and holds one path
// and each level's subfolder names, not a path per folder waiting.
//
// The caller reads each folder's listing and names the subfolders it wants walked (enterLater)
// before it asks for the next step. Without the platform's text services (only a classic request
// may come without them) names keep their listing's order.
//
//   TreeWalk walk(fileSystem, textServices);
//   walk.start(root);
//   for (TreeWalk::Step step; (step = walk.next()) != TreeWalk::Step::End;) {
//     if (step != TreeWalk::Step::Folder) continue;
//     while (walk.listing().next(entry)) if (isFolder(entry)) walk.enterLater(entry.name);
//   }
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "file_system.h"
#include "text.h"

namespace orvalis {

class TextServices;

class TreeWalk {
 public:
  enum class Step {
    Folder,        // path()'s folder, its listing open (listing())
    CannotList,    // path()'s folder cannot be listed
    WalkedBefore,  // path() leads to a folder walked before (identity()); nothing to read
    End,
  };

  TreeWalk(FileSystem& fileSystem, const TextServices* order);
  ~TreeWalk();
  TreeWalk(const TreeWalk&) = delete;
  TreeWalk& operator=(const TreeWalk&) = delete;

  // Begins a walk at root, forgetting any before. hintAhead tells the file system the folders
  // the walk will ask for next (FileSystem::expectWalk), for as long as the walk lasts.
  void start(const Text& root, bool hintAhead = false);
  // Ends the folder of the last step (its subfolders named so far go on the walk, in natural
  // order) and moves to the next folder.
  Step next();

  const Text& path() const { return path_; }
  FolderListing& listing() { return *listing_; }
  // The folder's listing has been read as far as the caller reads it: the listing is let go and
  // its subfolders named so far are the ones walked, in natural order (the file system hears of
  // them now, to read them ahead while the caller works on the folder's files). next() does
  // this where the caller has not.
  void closeListing();
  std::optional<FolderIdentity> identity() const { return identity_; }
  // A subfolder of the folder of the last Folder step, by its name there, to walk after the
  // folder's own files.
  void enterLater(TextView name);

  // The places of names, in the order the walk takes them.
  std::vector<std::size_t> inWalkOrder(const std::vector<TextView>& names) const;
  // Whether the listing of the last Folder step came in the walk's order already (a snapshot's,
  // ordered by the same services), so that any of its names, taken in the listing's order, are
  // in the walk's: a plan made again at every keystroke then compares none of them.
  bool listedInWalkOrder() const { return listedInOrder_; }

 private:
  struct Level;
  struct IdentityHash {
    std::size_t operator()(const FolderIdentity& id) const noexcept;
  };

  Step open();
  void stopHint();

  FileSystem& fileSystem_;
  const TextServices* order_;
  bool hinting_ = false;
  bool rootNext_ = false;
  bool folderOpen_ = false;  // a Folder step whose subfolders are still being named
  bool listedInOrder_ = false;
  Text root_;
  Text path_;
  std::unique_ptr<FolderListing> listing_;
  std::optional<FolderIdentity> identity_;
  std::vector<Text> named_;  // subfolders of the folder read, as named
  std::vector<Level> levels_;
  std::unordered_set<FolderIdentity, IdentityHash> walked_;
  std::vector<TextView> views_;  // scratch for ordering
};

}  // namespace orvalis
