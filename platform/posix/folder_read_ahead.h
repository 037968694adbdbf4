// Reads folders ahead of a walk of a tree (tree_walk.h), on a few threads of its own, so that the
// walk finds each folder's listing (and every birth time in it, a statx a file) already read
// when it gets there. In a tree of many small folders that work is most of what the walk waits
// for, and the kernel does it for different folders side by side.
//
// The walk tells it, of every folder it has listed, the subfolders it will enter, in the order
// it enters them (natural order), and asks it first for every folder it is about to list. So it
// knows which folders come next: the subfolders of the folder listed last, then those its parent
// will enter after it, and so on up. It reads at most a window of those ahead, each opened
// from a copy of its parent's descriptor as PosixFileSystem opens it from the parent it
// reaches. A folder asked for in another order (a subtree the walk did not enter, a link to a
// folder walked before) makes it drop what it read for the folders passed over; a folder it
// could not open, or has not finished reading, is read by the walk itself, as without it. So
// its listings are those the walk would have read, only earlier, by at most the window.
//
// Copies of parent descriptors are kept for the few levels nearest the walk's folder only, so
// the descriptors open stay few however deep the tree: a level further up takes a copy again
// from the walk when it comes back to it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/file_system.h"
#include "engine/text.h"
#include "folder_reading.h"

namespace orvalis {

class FolderReadAhead {
 public:
  FolderReadAhead();
  ~FolderReadAhead();
  FolderReadAhead(const FolderReadAhead&) = delete;
  FolderReadAhead& operator=(const FolderReadAhead&) = delete;

  // Starts the threads, where the machine has cores to spare for them; stop() forgets all it
  // read and ends them.
  void start();
  void stop();
  bool running() const { return !threads_.empty(); }

  // A folder read ahead: its listing and the descriptor it was read through (now the caller's).
  struct Read {
    std::unique_ptr<FolderListing> listing;
    int descriptor = -1;
  };
  // The folder at path (an engine path) as read ahead, or nothing, and the caller reads it
  // itself. parentDescriptor is the descriptor the caller reached path's folder with, which a
  // level that let its copy go copies again.
  std::optional<Read> take(TextView path, int parentDescriptor);
  // The walk has just listed the folder at path, reached through descriptor (lent, and copied
  // here), and will enter these of its subfolders, in this order, each whole before the next.
  void listed(TextView path, int descriptor, SubfolderNames subfolders);

 private:
  struct Descriptor;
  struct Task;
  struct Level;

  void work();
  // The next folder to read, or nullptr; under the lock.
  std::shared_ptr<Task> nextTask();
  // Lets the levels beyond the nearest ones give back their copies of descriptors.
  void keepFewDescriptors();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Level> levels_;  // the walk's own folder last
  std::size_t reading_ = 0;    // folders read or being read and not yet taken
  bool stopping_ = false;
  std::vector<std::thread> threads_;
  std::string name_;  // of the folder being taken
};

}  // namespace orvalis
