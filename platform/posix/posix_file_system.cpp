#include "posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "utf8_text.h"

namespace orvalis {

namespace {

class PosixFolderListing final : public FolderListing {
 public:
  PosixFolderListing(DIR* directory, Text folder, const PosixFileSystem::SkippedNameSink& sink)
      : directory_(directory), folder_(std::move(folder)), sink_(sink) {}
  ~PosixFolderListing() override { closedir(directory_); }
  PosixFolderListing(const PosixFolderListing&) = delete;
  PosixFolderListing& operator=(const PosixFolderListing&) = delete;

  bool next(ListingEntry& entry) override {
    while (const dirent* found = readdir(directory_)) {
      const std::string_view name(found->d_name);
      const std::uint32_t attributes = attributesOf(*found);
      std::optional<Text> engineName;
      if (name.find('\\') == std::string_view::npos) engineName = fromUtf8(name);
      if (!engineName) {
        if (sink_) sink_(folder_, std::string(name), (attributes & kAttributeDirectory) != 0);
        continue;
      }
      entry.name = std::move(*engineName);
      entry.attributes = attributes;
      return true;
    }
    return false;
  }

 private:
  std::uint32_t attributesOf(const dirent& found) const {
    std::uint32_t attributes = found.d_name[0] == '.' ? kAttributeHidden : 0;
    unsigned char type = found.d_type;
    if (type == DT_UNKNOWN) {
      struct stat status;
      if (fstatat(dirfd(directory_), found.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
        type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISLNK(status.st_mode) ? DT_LNK : DT_REG;
      }
    }
    if (type == DT_DIR) return attributes | kAttributeDirectory;
    if (type == DT_LNK) {
      // Listed as what it leads to, so a link to a folder is walked like the folder.
      struct stat status;
      if (fstatat(dirfd(directory_), found.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode)) {
        return attributes | kAttributeDirectory | kAttributeReparsePoint;
      }
    }
    return attributes;
  }

  DIR* directory_;
  Text folder_;
  const PosixFileSystem::SkippedNameSink& sink_;
};

bool statPath(const Text& path, struct stat& status, bool followLinks) {
  const std::optional<std::string> posixPath = toPosixPath(path);
  if (!posixPath) return false;
  return fstatat(AT_FDCWD, posixPath->c_str(), &status, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

std::optional<std::string> toPosixPath(TextView enginePath) {
  std::optional<std::string> path = toUtf8(enginePath);
  if (path) {
    for (char& c : *path) {
      if (c == '\\') c = '/';
    }
  }
  return path;
}

std::unique_ptr<FolderListing> PosixFileSystem::openListing(const Text& folder) {
  const std::optional<std::string> path = toPosixPath(folder);
  if (!path) return nullptr;
  DIR* directory = opendir(path->c_str());
  if (!directory) return nullptr;
  return std::make_unique<PosixFolderListing>(directory, folder, skippedNameSink_);
}

bool PosixFileSystem::exists(const Text& path) {
  // A dangling link is still something at the path: a rename would not replace it either.
  struct stat status;
  return statPath(path, status, false);
}

bool PosixFileSystem::isDirectory(const Text& path) {
  struct stat status;
  return statPath(path, status, true) && S_ISDIR(status.st_mode);
}

bool PosixFileSystem::move(const Text& source, const Text& target) {
  const std::optional<std::string> from = toPosixPath(source);
  const std::optional<std::string> to = toPosixPath(target);
  if (!from || !to) return false;
  if (renameat2(AT_FDCWD, from->c_str(), AT_FDCWD, to->c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // This kernel or file system cannot refuse to replace by itself; the test is not atomic, but
  // it is the best left.
  struct stat status;
  if (fstatat(AT_FDCWD, to->c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) {
    return false;
  }
  return rename(from->c_str(), to->c_str()) == 0;
}

std::optional<FolderIdentity> PosixFileSystem::folderIdentity(const Text& folder) {
  struct stat status;
  if (!statPath(folder, status, true)) return std::nullopt;
  return FolderIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace orvalis
