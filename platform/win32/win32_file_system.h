// The engine's file-system port on the Win32 API: listings through FindFirstFileW/FindNextFileW
// (which give each file's size and last-write time, its identity), path tests through
// GetFileAttributesW, renames through MoveFileExW, a listed folder's identity through
// GetFileInformationByHandle, and names matched as the volume matches them.
//
// Every path is handed to the API in the form it can take (see path_form.h), so a folder deeper
// than the ordinary 259-character form is listed, tested and renamed like any other. move()
// never replaces an existing file: it passes MOVEFILE_WRITE_THROUGH and nothing else.
#pragma once

#include "engine/file_system.h"

namespace orvalis {

class Win32FileSystem final : public FileSystem {
 public:
  Win32FileSystem() = default;

  std::unique_ptr<FolderListing> openListing(const Text& folder) override;
  bool exists(const Text& path) override;
  bool isDirectory(const Text& path) override;
  MoveResult move(const Text& source, const Text& target) override;
  Text nameKey(TextView name) override;
  void nameKeyInto(TextView name, Text& key) override;
  // Not the reserved characters nor control characters, which Win32 names never hold.
  bool acceptsName(TextView name) override;
};

}  // namespace orvalis
