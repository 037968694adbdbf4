#include "folder_chain.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace orvalis::testing {

namespace {

// The names in the folder open at descriptor, but for "d", "." and ".."; the descriptor stays
// open. unlinkEach removes each of them as it goes.
std::vector<std::string> filesIn(int descriptor, bool unlinkEach) {
  std::vector<std::string> names;
  const int reading = openat(descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (reading < 0) return names;
  DIR* directory = fdopendir(reading);
  if (!directory) {
    close(reading);
    return names;
  }
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && name != "d") names.push_back(name);
  }
  closedir(directory);
  if (unlinkEach) {
    for (const std::string& name : names) unlinkat(descriptor, name.c_str(), 0);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Moves the descriptor one level down (or up, through ".."); false, with nothing open, when
// it cannot.
bool step(int& descriptor, const char* name) {
  const int next = openat(descriptor, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  close(descriptor);
  descriptor = next;
  return next >= 0;
}

}  // namespace

FolderChain::FolderChain(std::string folder, std::size_t levels, const std::string& prefix)
    : folder_(std::move(folder)), levels_(levels) {
  int descriptor = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (std::size_t level = 0; descriptor >= 0 && level <= levels_; ++level) {
    struct stat status;
    if (fstat(descriptor, &status) != 0) break;
    inodes_.push_back(status.st_ino);
    const std::string file = prefix + std::to_string(level) + ".jpg";
    const int created = openat(descriptor, file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (created < 0) break;
    close(created);
    if (level == levels_) {
      made_ = true;
      break;
    }
    if (mkdirat(descriptor, "d", 0755) != 0 || !step(descriptor, "d")) break;
  }
  if (descriptor >= 0) close(descriptor);
}

FolderChain::~FolderChain() {
  int descriptor = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  // As deep as the chain was made.
  std::size_t depth = 0;
  for (int next; depth < levels_ && (next = openat(descriptor, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) >= 0; ++depth) {
    close(descriptor);
    descriptor = next;
  }
  // From the bottom up: a level's files, then, from its parent, the level itself.
  for (; descriptor >= 0; --depth) {
    filesIn(descriptor, true);
    if (depth == 0 || !step(descriptor, "..")) break;
    unlinkat(descriptor, "d", AT_REMOVEDIR);
  }
  if (descriptor >= 0) close(descriptor);
}

std::vector<std::vector<std::string>> FolderChain::filesByLevel() const {
  std::vector<std::vector<std::string>> levels;
  int descriptor = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  while (descriptor >= 0) {
    levels.push_back(filesIn(descriptor, false));
    if (levels.size() > levels_ || !step(descriptor, "d")) break;
  }
  if (descriptor >= 0) close(descriptor);
  return levels;
}

std::size_t openDescriptorCount() {
  DIR* directory = opendir("/proc/self/fd");
  if (!directory) return 0;
  std::size_t count = 0;
  while (const dirent* entry = readdir(directory)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(directory);
  return count - 1;
}

}  // namespace orvalis::testing
