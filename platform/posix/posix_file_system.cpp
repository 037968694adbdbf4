#include "posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/utf8.h"
#include "folder_reading.h"
#include "utf8_text.h"

namespace orvalis {

namespace {

// A path as the folder it is in and its last name; "/tmp" is in "/". A path that ends in a
// separator is read as the same path without it ("DIR/" is "DIR", reached from its parent), so
// a folder that cannot be searched is found to be there, and then found unlistable, however
// it is written.
struct SplitPath {
  TextView folder;
  TextView name;
};

SplitPath splitPath(TextView path) {
  while (path.size() > 1 && (path.back() == u'\\' || path.back() == u'/')) path.remove_suffix(1);
  std::size_t end = path.size();
  while (end > 0 && path[end - 1] != u'\\' && path[end - 1] != u'/') --end;
  if (end == 0) return {TextView(), path};
  const std::size_t separator = end - 1;
  if (separator + 1 == path.size()) return {path, u"."};
  return {path.substr(0, separator == 0 ? 1 : separator), path.substr(separator + 1)};
}

bool isFolderBelow(TextView name) { return name != u"." && name != u".."; }

}  // namespace

bool PosixFileSystem::resolve(const Text& path, int& folder, std::string& name) {
  if (path.empty()) return false;
  const SplitPath split = splitPath(path);
  std::optional<std::string> entryName = toUtf8(split.name);
  if (!entryName) return false;
  folder = trail_.reach(split.folder);
  if (folder == -1) return false;
  name = std::move(*entryName);
  return true;
}

bool PosixFileSystem::statPath(const Text& path, struct stat& status, bool followLinks) {
  int folder;
  std::string name;
  if (!resolve(path, folder, name)) return false;
  return fstatat(folder, name.c_str(), &status, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
}

void PosixFileSystem::expectWalk(bool on) {
  if (on) {
    readAhead_.start();
  } else {
    readAhead_.stop();
  }
}

void PosixFileSystem::willEnter(const Text& folder, const std::vector<Text>& subfolders) {
  if (!readAhead_.running()) return;
  SubfolderNames names;
  for (const Text& subfolder : subfolders) {
    std::string bytes;
    // A name with no UTF-8 form is never asked for; its place stays, unread.
    appendUtf8(bytes, subfolder);
    names.add(bytes);
  }
  // The folder the walk has just listed, which the trail holds.
  const int descriptor = trail_.reach(folder);
  if (descriptor >= 0) readAhead_.listed(folder, descriptor, std::move(names));
}

std::unique_ptr<FolderListing> PosixFileSystem::openListing(const Text& folder) {
  int parent;
  std::string name;
  if (!resolve(folder, parent, name)) return nullptr;
  std::unique_ptr<FolderListing> listing;
  int descriptor;
  if (std::optional<FolderReadAhead::Read> read = readAhead_.take(folder, parent)) {
    listing = std::move(read->listing);
    descriptor = read->descriptor;
  } else {
    // Opened afresh at every listing, so both passes work in the folder as it is now.
    descriptor = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    listing = readFolder(descriptor);
  }
  // Its subfolders and, after them, its own files are reached from here.
  if (isFolderBelow(splitPath(folder).name)) {
    trail_.descend(folder, descriptor);
  } else {
    close(descriptor);
  }
  return listing;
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

Text PosixFileSystem::wholePath(const Text& path) {
  if (path.empty() || path.front() == u'/') return path;
  char* current = getcwd(nullptr, 0);
  if (current == nullptr) return path;
  const std::optional<Text> currentText = fromUtf8(current);
  std::free(current);
  if (!currentText) return path;
  Text whole = *currentText;
  if (whole.empty() || whole.back() != u'/') whole.push_back(u'/');
  return whole + path;
}

MoveResult PosixFileSystem::move(const Text& source, const Text& target) {
  const SplitPath from = splitPath(source);
  const SplitPath to = splitPath(target);
  // Into strings kept from one rename to the next: a run makes a hundred thousand of them.
  fromName_.clear();
  toName_.clear();
  if (source.empty() || target.empty() || !appendUtf8(fromName_, from.name) || !appendUtf8(toName_, to.name)) {
    return MoveResult::Failed;
  }
  // The engine's renames stay in their folder: both names resolve against one descriptor, and
  // a rename costs that one call. Between folders the source's folder is held by a copy of its
  // descriptor while the trail goes to the target's.
  int fromFolder = trail_.reach(from.folder);
  if (fromFolder == -1) return MoveResult::Failed;
  int heldFolder = -1;
  int toFolder = fromFolder;
  if (from.folder != to.folder) {
    if (fromFolder != AT_FDCWD) {
      heldFolder = fcntl(fromFolder, F_DUPFD_CLOEXEC, 0);
      if (heldFolder < 0) return MoveResult::Failed;
      fromFolder = heldFolder;
    }
    toFolder = trail_.reach(to.folder);
  }
  const MoveResult result = toFolder == -1 ? MoveResult::Failed
                                           : moveWithin(fromFolder, fromName_, toFolder, toName_);
  if (heldFolder >= 0) close(heldFolder);
  return result;
}

MoveResult PosixFileSystem::moveWithin(int fromFolder, const std::string& from, int toFolder, const std::string& to) {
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

bool PosixVolumeNames::acceptsName(TextView name) const {
  if (!acceptedAnywhere(name)) return false;
  const std::optional<std::string> bytes = encodeUtf8(name);
  return bytes && bytes->size() <= NAME_MAX;
}

bool PosixVolumeNames::nameFitsVolume(TextView name) const {
  const std::optional<std::string> bytes = encodeUtf8(name);
  return bytes && bytes->size() <= 255;
}

}  // namespace orvalis
