// The engine's file-system port on the Win32 API: listings through a folder handle and
// GetFileInformationByHandleEx (each file's size and last-write time are its identity, and on a
// volume whose file ids persist its file id and creation time too, from the same entry; the
// folder's own identity comes from the same handle), path tests through GetFileAttributesW,
// renames through MoveFileExW, a stored name read back through FindFirstFileExW, and names
// matched as the volume matches them.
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

// A Win32 volume's terms: letters match without regard to case, each UTF-16 unit to one
// upper-case unit; trailing dots and spaces are dropped from a name stored; a name is taken
// without the reserved characters or control characters, which Win32 names never hold, without
// being a device name ("CON", "nul.txt"), which Windows 10 gives no file and other programs
// choke on where a file has one, and within the 255 UTF-16 units a volume stores in one name.
class Win32VolumeNames final : public VolumeNames {
 public:
  void nameKeyInto(TextView name, Text& key) const override;
  void toStoredName(Text& name) const override;
  bool acceptsName(TextView name) const override;
  bool nameFitsVolume(TextView name) const override { return name.size() <= 255; }
};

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
  std::optional<Text> storedName(const Text& path) override;
  std::unique_ptr<OpenedFile> openFile(const Text& path) override;  // win32_opened_file.cpp
  const VolumeNames& names() const override { return names_; }

 private:
  // Whether file ids on the volume persist, asked of the volume through the folder handle the
  // first time and remembered by its serial number.
  bool hasLastingIds(std::uint64_t volume, void* folder);

  Win32VolumeNames names_;
  PendingFolder pending_;
  std::vector<std::pair<std::uint64_t, bool>> lastingIds_;
};

}  // namespace orvalis
