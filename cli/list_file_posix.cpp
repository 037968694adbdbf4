#include "list_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/name_list/name_list.h"
#include "platform/posix/utf8_text.h"

namespace orvalis::cli {

namespace {

bool writeAll(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(file, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

ListFileResult readListFile(const Text& path, std::string& bytes) {
  const std::optional<std::string> name = toUtf8(path);
  if (!name) return ListFileResult::NotFound;
  const int file = open(name->c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return errno == ENOENT ? ListFileResult::NotFound : ListFileResult::Failed;
  struct stat status {};
  ListFileResult result = ListFileResult::Done;
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    result = ListFileResult::Failed;
  } else if (static_cast<std::uint64_t>(status.st_size) > kLongestList) {
    result = ListFileResult::TooLarge;
  } else {
    bytes.assign(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
      const ssize_t got = read(file, bytes.data() + filled, bytes.size() - filled);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      filled += static_cast<std::size_t>(got);
    }
    // A file that shrank while read is read as far as it went; one that grew, as it was.
    bytes.resize(filled);
  }
  close(file);
  if (result != ListFileResult::Done) bytes.clear();
  return result;
}

ListFileResult writeListFile(const Text& path, std::string_view bytes, bool replace) {
  const std::optional<std::string> name = toUtf8(path);
  if (!name) return ListFileResult::Failed;
  if (!replace) {
    const int file = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) return errno == EEXIST ? ListFileResult::Exists : ListFileResult::Failed;
    const bool written = writeAll(file, bytes);
    if (close(file) != 0 || !written) {
      unlink(name->c_str());
      return ListFileResult::Failed;
    }
    return ListFileResult::Done;
  }
  const std::string temporary = *name + ".orvalis-new";
  const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (file < 0) return ListFileResult::Failed;
  const bool written = writeAll(file, bytes);
  if (close(file) != 0 || !written || rename(temporary.c_str(), name->c_str()) != 0) {
    unlink(temporary.c_str());
    return ListFileResult::Failed;
  }
  return ListFileResult::Done;
}

}  // namespace orvalis::cli
