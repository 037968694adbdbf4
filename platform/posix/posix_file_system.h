// The engine's file-system port on POSIX: UTF-8 names on disk, UTF-16 in the engine.
//
// The engine joins paths with "\"; here every "\" of an engine path is a separator and becomes
// "/". So a name on disk that holds a "\", or that is not valid UTF-8, has no engine form: the
// listing yields it as not representable, with a display form that keeps its bytes (see
// displayFormOf), and the engine never renames it nor, as a folder, enters it.
//
// Names beginning with "." are hidden. A symbolic link to a folder is listed as a folder (with
// the reparse-point bit, as Windows shows links) and identified by the folder it leads to, so
// the engine's walked-once rule sees through it. exists() matches names exactly, as the volume
// does. move() never replaces: renameat2 with RENAME_NOREPLACE, or, where the file system does not
// offer it, an existence test and then rename(2).
//
// Not for use from two threads at once: it keeps the two folders last worked in (a folder and
// its parent, as a walk goes) open, so that the calls for their entries do not walk the whole
// path again each time.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/file_system.h"

namespace orvalis {

// The on-disk form of an engine path: "\" becomes "/", UTF-16 becomes UTF-8. Empty when the
// path holds a lone surrogate.
std::optional<std::string> toPosixPath(TextView enginePath);

class PosixFileSystem final : public FileSystem {
 public:
  PosixFileSystem() = default;
  ~PosixFileSystem() override;
  PosixFileSystem(const PosixFileSystem&) = delete;
  PosixFileSystem& operator=(const PosixFileSystem&) = delete;

  std::unique_ptr<FolderListing> openListing(const Text& folder) override;
  bool exists(const Text& path) override;
  bool isDirectory(const Text& path) override;
  MoveResult move(const Text& source, const Text& target) override;
  std::optional<FolderIdentity> folderIdentity(const Text& folder) override;
  // Names match exactly, byte for byte.
  Text nameKey(TextView name) override;

 private:
  // A path as a folder descriptor and a name relative to it (the whole path and AT_FDCWD when
  // it has no "\" or its folder cannot be opened). False when the path cannot be converted.
  bool resolve(const Text& path, int& folder, std::string& name);
  // The descriptor of a folder kept open, or -1.
  int openFolder(TextView folder);
  void keepOpen(const Text& folder, int descriptor);
  bool statPath(const Text& path, struct stat& status, bool followLinks);

  struct OpenFolder {
    Text path;
    int descriptor = -1;
  };

  OpenFolder openFolders_[2];  // [0] is the one used last
};

}  // namespace orvalis
