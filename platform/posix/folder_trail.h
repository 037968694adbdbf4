// How the POSIX adapter reaches a folder whatever its depth: one name at a time with openat,
// from descriptors it keeps of a few folders along the path it worked in last, and never with
// a whole path, which the kernel refuses beyond PATH_MAX.
//
// A walk works in one folder at a time and moves to a subfolder or back up to an ancestor, so
// the trail keeps the folder last reached and the three above it, for the calls a walk makes
// on a folder and on its entries, and a ladder of ancestors further up, so that climbing back
// from the bottom of a deep tree does not walk down from the top again at every level: the one
// at each depth got from the current depth by clearing its lowest set bits, one more each time
// (for depth 5,003: 5,003, 5,002, 5,000, 4,992, 4,864, 4,608, 4,096 and the start). That is at
// most 4 + 1 + log2(depth) descriptors (17 for 5,000 levels, never more than 69) however deep
// the tree, and the climb from depth n to the top costs about n log2(n) / 2 openat calls in all.
//
// Components are separated by "\" (the engine's) or "/" (the user's folder may hold them); the
// start is "/" for an absolute path, else the working folder. A link among them is followed, as
// the kernel follows it, so a folder reached through a link is the folder it leads to.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/text.h"

namespace orvalis {

class FolderTrail {
 public:
  FolderTrail() = default;
  ~FolderTrail();
  FolderTrail(const FolderTrail&) = delete;
  FolderTrail& operator=(const FolderTrail&) = delete;

  // A descriptor of the folder the path leads to (AT_FDCWD for the working folder), for the
  // *at calls; -1 with errno set when it cannot be reached. It stays open until the next call.
  int reach(TextView folder);
  // Takes over the descriptor of the folder one name below the folder reach() reached last:
  // folder is that folder's path, a separator and the name. The trail keeps it or closes it.
  void descend(TextView folder, int descriptor);

 private:
  struct Mark {
    std::size_t length;  // of the path that leads to it
    std::size_t depth;   // how many names that path holds
    int descriptor;
  };

  // Whether a walk now at targetDepth keeps the descriptor of its ancestor at depth.
  static bool keeps(std::size_t depth, std::size_t targetDepth);
  // Closes what the trail no longer needs once it has reached targetDepth.
  void thin(std::size_t targetDepth);
  void restart(bool absolute);
  // Makes the trail's path the folder's, every mark left being a prefix of both.
  void follow(TextView folder, std::size_t common);

  Text path_;                // each mark's path is a prefix of it
  std::vector<Mark> marks_;  // by depth; marks_[0], the start, is there once anything was reached
  bool absolute_ = false;
};

}  // namespace orvalis
