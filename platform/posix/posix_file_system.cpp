#include "posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "utf8_text.h"

namespace orvalis {

namespace {

class PosixFolderListing final : public FolderListing {
 public:
  PosixFolderListing(DIR* directory, std::uint64_t device) : directory_(directory), device_(device) {}
  ~PosixFolderListing() override { closedir(directory_); }
  PosixFolderListing(const PosixFolderListing&) = delete;
  PosixFolderListing& operator=(const PosixFolderListing&) = delete;

  bool next(ListingEntry& entry) override {
    const dirent* found = readdir(directory_);
    if (!found) return false;
    const std::string_view name(found->d_name);
    entry.attributes = attributesOf(*found);
    entry.identity = FileIdentity{device_, static_cast<std::uint64_t>(found->d_ino)};
    std::optional<Text> engineName;
    if (name.find('\\') == std::string_view::npos) engineName = fromUtf8(name);
    entry.representable = engineName.has_value();
    entry.name = engineName ? std::move(*engineName) : displayFormOf(name);
    return true;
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
  std::uint64_t device_;
};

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

PosixFileSystem::~PosixFileSystem() {
  for (const OpenFolder& folder : openFolders_) {
    if (folder.descriptor >= 0) close(folder.descriptor);
  }
}

int PosixFileSystem::openFolder(TextView folder) {
  if (openFolders_[0].descriptor >= 0 && openFolders_[0].path == folder) {
    return openFolders_[0].descriptor;
  }
  if (openFolders_[1].descriptor >= 0 && openFolders_[1].path == folder) {
    std::swap(openFolders_[0], openFolders_[1]);
    return openFolders_[0].descriptor;
  }
  return -1;
}

void PosixFileSystem::keepOpen(const Text& folder, int descriptor) {
  // Replaces the entry for the same folder, if any, else the one used longest ago.
  OpenFolder& slot = openFolders_[0].path == folder ? openFolders_[0] : openFolders_[1];
  if (slot.descriptor >= 0) close(slot.descriptor);
  slot = OpenFolder{folder, descriptor};
  if (&slot != &openFolders_[0]) std::swap(openFolders_[0], openFolders_[1]);
}

bool PosixFileSystem::resolve(const Text& path, int& folder, std::string& name) {
  folder = AT_FDCWD;
  const std::size_t separator = path.rfind(u'\\');
  if (separator != Text::npos) {
    const TextView folderPath = TextView(path).substr(0, separator);
    int descriptor = openFolder(folderPath);
    if (descriptor < 0) {
      const std::optional<std::string> posixFolder = toPosixPath(folderPath);
      if (!posixFolder) return false;
      descriptor = open(posixFolder->c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (descriptor >= 0) keepOpen(Text(folderPath), descriptor);
    }
    if (descriptor >= 0) {
      std::optional<std::string> entryName = toUtf8(TextView(path).substr(separator + 1));
      if (!entryName) return false;
      folder = descriptor;
      name = std::move(*entryName);
      return true;
    }
  }
  std::optional<std::string> whole = toPosixPath(path);
  if (!whole) return false;
  name = std::move(*whole);
  return true;
}

bool PosixFileSystem::statPath(const Text& path, struct stat& status, bool followLinks) {
  int folder;
  std::string name;
  if (!resolve(path, folder, name)) return false;
  return fstatat(folder, name.c_str(), &status, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
}

std::unique_ptr<FolderListing> PosixFileSystem::openListing(const Text& folder) {
  int parent;
  std::string name;
  if (!resolve(folder, parent, name)) return nullptr;
  const int descriptor = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  // Opened afresh at every listing, so both passes work in the folder as it is now; its
  // subfolders and, after them, its own files are resolved against it.
  const int kept = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (kept >= 0) keepOpen(folder, kept);
  struct stat status;
  const std::uint64_t device = fstat(descriptor, &status) == 0 ? static_cast<std::uint64_t>(status.st_dev) : 0;
  DIR* directory = fdopendir(descriptor);
  if (!directory) {
    close(descriptor);
    return nullptr;
  }
  return std::make_unique<PosixFolderListing>(directory, device);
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

MoveResult PosixFileSystem::move(const Text& source, const Text& target) {
  int fromFolder = AT_FDCWD;
  int toFolder = AT_FDCWD;
  std::string from;
  std::string to;
  const std::size_t sourceSeparator = source.rfind(u'\\');
  const std::size_t targetSeparator = target.rfind(u'\\');
  const bool sameFolder = sourceSeparator != Text::npos && targetSeparator != Text::npos &&
                          TextView(source).substr(0, sourceSeparator) ==
                              TextView(target).substr(0, targetSeparator);
  if (sameFolder) {
    // The engine's renames stay in their folder: both names resolve against one descriptor.
    if (!resolve(target, toFolder, to)) return MoveResult::Failed;
    fromFolder = toFolder;
    std::optional<std::string> name = toFolder == AT_FDCWD
                                          ? toPosixPath(source)
                                          : toUtf8(TextView(source).substr(sourceSeparator + 1));
    if (!name) return MoveResult::Failed;
    from = std::move(*name);
  } else {
    std::optional<std::string> wholeSource = toPosixPath(source);
    std::optional<std::string> wholeTarget = toPosixPath(target);
    if (!wholeSource || !wholeTarget) return MoveResult::Failed;
    from = std::move(*wholeSource);
    to = std::move(*wholeTarget);
  }
  if (renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0) return MoveResult::Moved;
  if (errno == EEXIST) return MoveResult::TargetExists;
  if (errno != EINVAL && errno != ENOSYS) return MoveResult::Failed;
  // This kernel or file system cannot refuse to replace by itself; the test is not atomic, but
  // it is the best left.
  struct stat status;
  if (fstatat(toFolder, to.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) return MoveResult::TargetExists;
  if (errno != ENOENT) return MoveResult::Failed;
  return renameat(fromFolder, from.c_str(), toFolder, to.c_str()) == 0 ? MoveResult::Moved : MoveResult::Failed;
}

Text PosixFileSystem::nameKey(TextView name) { return Text(name); }

std::optional<FolderIdentity> PosixFileSystem::folderIdentity(const Text& folder) {
  struct stat status;
  if (!statPath(folder, status, true)) return std::nullopt;
  return FolderIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace orvalis
