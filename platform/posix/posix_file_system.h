// The engine's file-system port on POSIX: UTF-8 names on disk, UTF-16 in the engine.
//
// The engine joins paths with "\"; here every "\" of an engine path is a separator and becomes
// "/". So a name on disk that holds a "\", or that is not valid UTF-8, has no engine form: the
// listing yields it as not representable, with a display form that keeps its bytes (see
// displayFormOf), and the engine never renames it nor, as a folder, enters it.
//
// Names beginning with "." are hidden. A symbolic link to a folder is listed as a folder (with
// the reparse-point bit, as Windows shows links), and its listing identifies the folder it
// leads to, so the engine's walked-once rule sees through it. exists() matches names exactly,
// as the volume does. move() never replaces: renameat2 with RENAME_NOREPLACE, or, where the
// file system does not offer it, an existence test and then rename(2).
//
// Every path is reached one name at a time from the descriptors of a few folders along the path
// worked in last (see FolderTrail), never as a whole: a file is renamed whatever the length of
// its path, and the descriptors open stay few whatever the depth of the tree. A listing reads
// its folder whole when it opens and keeps no descriptor (see readFolder); a walk that says it
// names the folders it enters next finds them read ahead of it. Not for use from two threads at
// once.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "engine/file_system.h"
#include "folder_read_ahead.h"
#include "folder_trail.h"

namespace orvalis {

// A POSIX volume's terms: names match exactly, byte for byte, and are stored as they are; a
// name is taken when it is UTF-8 (no lone surrogate) of at most NAME_MAX (255) bytes.
class PosixVolumeNames final : public VolumeNames {
 public:
  void nameKeyInto(TextView name, Text& key) const override { key.assign(name); }
  void toStoredName(Text&) const override {}
  bool acceptsName(TextView name) const override;
  // 255 bytes of UTF-8, as NAME_MAX is counted.
  bool nameFitsVolume(TextView name) const override;
};

class PosixFileSystem final : public FileSystem {
 public:
  PosixFileSystem() = default;
  PosixFileSystem(const PosixFileSystem&) = delete;
  PosixFileSystem& operator=(const PosixFileSystem&) = delete;

  // Starts or ends reading folders ahead of the walk (see FolderReadAhead), which names the
  // folders it enters next.
  void expectWalk(bool on) override;
  void willEnter(const Text& folder, const std::vector<Text>& subfolders) override;
  std::unique_ptr<FolderListing> openListing(const Text& folder) override;
  bool exists(const Text& path) override;
  bool isDirectory(const Text& path) override;
  // A relative path put after the working folder.
  Text wholePath(const Text& path) override;
  MoveResult move(const Text& source, const Text& target) override;
  std::unique_ptr<OpenedFile> openFile(const Text& path) override;  // posix_opened_file.cpp
  const VolumeNames& names() const override { return names_; }

 private:
  // A path as a folder descriptor (AT_FDCWD for the working folder) and the name within it.
  // False when the path cannot be converted or its folder cannot be reached.
  bool resolve(const Text& path, int& folder, std::string& name);
  bool statPath(const Text& path, struct stat& status, bool followLinks);
  MoveResult moveWithin(int fromFolder, const std::string& from, int toFolder, const std::string& to);

  PosixVolumeNames names_;
  FolderTrail trail_;
  FolderReadAhead readAhead_;
  std::string fromName_;  // of the rename being made
  std::string toName_;
};

}  // namespace orvalis
