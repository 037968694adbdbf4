/*
 * Opens a list for reading in pieces and writes a whole list to disk with plain POSIX calls. Both
 * directions first turn the path into UTF-8, and report a path that has no such form as a result,
 * not an exception. An opened descriptor is checked before a reader takes it over, and that reader
 * closes it when destroyed. Writing either creates a file that was not there or builds a neighbour
 * file and renames it over the old one.
 */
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

// A write may take only part of the bytes: of 10 with 4 taken, the loop goes on with the last 6. A
// result of 0 counts as failure, so the loop cannot spin without progress.
bool writeAll(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(file, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The list file read a piece at a time.
class PosixListFile final : public ListBytes {
 public:
  explicit PosixListFile(int file) : file_(file) {}
  // The object owns its descriptor; a copy would close the same number twice.
  PosixListFile(const PosixListFile&) = delete;
  PosixListFile& operator=(const PosixListFile&) = delete;
  ~PosixListFile() override { close(file_); }

  // Gives 0 both at the end of the file and on an error, so a caller needs failed() to tell them
  // apart. Nothing resets failed_, so after one error every later read gives 0, even after
  // restart().
  std::size_t read(char* into, std::size_t room) override {
    if (failed_) return 0;
    for (;;) {
      const ssize_t got = ::read(file_, into, room);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno == EINTR) continue;
      failed_ = true;
      return 0;
    }
  }
  void restart() override {
    if (lseek(file_, 0, SEEK_SET) != 0) failed_ = true;
  }
  bool failed() const override { return failed_; }

 private:
  int file_;
  bool failed_ = false;
};

}  // namespace

ListFileResult openListFile(const Text& path, std::unique_ptr<ListBytes>& list) {
  const std::optional<std::string> name = toUtf8(path);
  if (!name) return ListFileResult::NotFound;
  const int file = open(name->c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return errno == ENOENT ? ListFileResult::NotFound : ListFileResult::Failed;
  struct stat status {};
  ListFileResult result = ListFileResult::Done;
  // Asks about the open descriptor, not the path, so the file checked is the one that will be
  // read. A directory can be opened read-only too, and is turned away here.
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    result = ListFileResult::Failed;
  } else if (static_cast<std::uint64_t>(status.st_size) > kLongestList) {
    result = ListFileResult::TooLarge;
  }
  // No reader owns the descriptor yet, so it is closed here; list is left untouched.
  if (result != ListFileResult::Done) {
    close(file);
    return result;
  }
  posix_fadvise(file, 0, 0, POSIX_FADV_SEQUENTIAL);
  list = std::make_unique<PosixListFile>(file);
  return result;
}

ListFileResult writeListFile(const Text& path, std::string_view bytes, bool replace) {
  const std::optional<std::string> name = toUtf8(path);
  if (!name) return ListFileResult::Failed;
  if (!replace) {
    // O_EXCL makes the test for an existing file and the creation one step. The unlink below
    // therefore removes only a file this call made.
    const int file = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) return errno == EEXIST ? ListFileResult::Exists : ListFileResult::Failed;
    const bool written = writeAll(file, bytes);
    // close comes first in the condition so that it runs even after a failed write; it can also
    // report a write error that came late.
    if (close(file) != 0 || !written) {
      unlink(name->c_str());
      return ListFileResult::Failed;
    }
    return ListFileResult::Done;
  }
  // Beside the target, so that rename stays within one folder and swaps the file in one step: a
  // failure before it leaves the old list whole.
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
