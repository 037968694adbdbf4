// The engine's file-system port on the Win32 API: listings through a folder handle and
// GetFileInformationByHandleEx (each file's size and last-write time are its identity, and on a
// volume whose file ids persist its file id and creation time too, from the same entry; the
// folder's own identity comes from the same handle), path tests through GetFileAttributesW,
// renames through MoveFileExW, and names matched as the volume matches them.
//
// Every path is handed to the API in the form it can take (see path_form.h), so a folder deeper
// than the ordinary 259-character form is listed, tested and renamed like any other. move()
// never replaces an existing file: it passes MOVEFILE_WRITE_THROUGH and nothing else.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/file_system.h"

namespace orvalis {

class Win32FileSystem final : public FileSystem {
 public:
  Win32FileSystem() = default;

  // The subfolder a listing yielded last and its identity, which the listing of it then takes
  // without asking the volume. Not for use from two threads at once.
  struct PendingFolder {
    Text path;
    std::optional<FolderIdentity> identity;
  };

  std::unique_ptr<FolderListing> openListing(const Text& folder) override;
  bool exists(const Text& path) override;
  bool isDirectory(const Text& path) override;
  // A relative path put after the working folder, or the drive's own ("D:photos"); a path
  // rooted on no drive ("\\photos") on the working folder's drive.
  Text wholePath(const Text& path) override;
  MoveResult move(const Text& source, const Text& target) override;
  Text nameKey(TextView name) override;
  void nameKeyInto(TextView name, Text& key) override;
  // Drops trailing dots and spaces, as the Win32 path rules do.
  void toStoredName(Text& name) override;
  // Not the reserved characters nor control characters, which Win32 names never hold; not a
  // device name ("CON", "nul.txt"), which Windows 10 gives no file and other programs choke on
  // where a file has one; not longer than the 255 UTF-16 units a volume stores in one name.
  bool acceptsName(TextView name) override;

 private:
  // Whether file ids on the volume persist, asked of the volume through the folder handle the
  // first time and remembered by its serial number.
  bool hasLastingIds(std::uint64_t volume, void* folder);

  PendingFolder pending_;
  std::vector<std::pair<std::uint64_t, bool>> lastingIds_;
};

}  // namespace orvalis
