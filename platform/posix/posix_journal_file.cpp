/*
 * Works through three descriptors, opened when first needed: for the lock, for reading and for
 * writing. lock() comes first, since append, truncate and replace refuse without it, while length
 * and read need no lock and take a missing file as empty. Appended bytes are durable only after
 * sync(), which also syncs the folder if the file was not there when opened. replace() puts a
 * whole new file in place and drops the old descriptors.
 */
#include "posix_journal_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace orvalis {

namespace {

// A bare name gives "." and "/a" gives "/", two results that end the recursion in makeFolders.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Like mkdir -p: every missing folder on the way, private to the user.
bool makeFolders(const std::string& folder) {
  if (folder.empty() || folder == "/" || folder == ".") return true;
  struct stat status;
  if (stat(folder.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
  // Parents first: for /a/b/c with only /a there, /a/b is made before /a/b/c.
  if (!makeFolders(folderOf(folder))) return false;
  // EEXIST is fine: another process may have made the folder since the stat.
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// write may take only part of the bytes, so the rest is offered again; a failure midway leaves the
// earlier part in the file.
bool writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool syncFolderOf(const std::string& path) {
  const int folder = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  const bool synced = fsync(folder) == 0;
  close(folder);
  return synced;
}

}  // namespace

PosixJournalFile::~PosixJournalFile() {
  closeAll();
  if (lock_ >= 0) close(lock_);  // which also releases the lock
}

void PosixJournalFile::closeAll() {
  if (reading_ >= 0) close(reading_);
  if (writing_ >= 0) close(writing_);
  reading_ = writing_ = -1;
}

LockResult PosixJournalFile::lock() {
  if (lock_ >= 0) return LockResult::Taken;
  if (!makeFolders(folderOf(path_))) return LockResult::Failed;
  const int file = open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (file < 0) return LockResult::Failed;
  if (flock(file, LOCK_EX | LOCK_NB) != 0) {
    // Read before close, which may change errno.
    const bool busy = errno == EWOULDBLOCK;
    close(file);
    return busy ? LockResult::Busy : LockResult::Failed;
  }
  lock_ = file;
  // The journal itself must be one that can be written: not a folder, not read-only.
  return openForWriting() ? LockResult::Taken : LockResult::Failed;
}

std::optional<std::uint64_t> PosixJournalFile::length() {
  struct stat status;
  if (stat(path_.c_str(), &status) == 0) return static_cast<std::uint64_t>(status.st_size);
  if (errno == ENOENT) return 0;
  return std::nullopt;
}

std::optional<std::size_t> PosixJournalFile::read(std::uint64_t offset, char* buffer, std::size_t size) {
  if (reading_ < 0) {
    reading_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (reading_ < 0) {
      if (errno == ENOENT) return 0;
      return std::nullopt;
    }
  }
  while (true) {
    // pread takes its own offset and gives 0 at the end of the file; a short count is passed on as
    // it is.
    const ssize_t got = pread(reading_, buffer, size, static_cast<off_t>(offset));
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return std::nullopt;
  }
}

bool PosixJournalFile::openForWriting() {
  if (writing_ >= 0) return true;
  if (!makeFolders(folderOf(path_))) return false;
  struct stat status;
  // Asked before the open, whose O_CREAT would hide that the file was missing.
  created_ = stat(path_.c_str(), &status) != 0;
  writing_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  return writing_ >= 0;
}

// Only the writer that holds the lock writes.
bool PosixJournalFile::append(std::string_view bytes) {
  return lock_ >= 0 && openForWriting() && writeAll(writing_, bytes);
}

bool PosixJournalFile::truncate(std::uint64_t length) {
  return lock_ >= 0 && openForWriting() && ftruncate(writing_, static_cast<off_t>(length)) == 0;
}

bool PosixJournalFile::sync() {
  if (writing_ < 0) return true;
  if (fdatasync(writing_) != 0) return false;
  // The exchange lets just one sync take on the folder; on failure the flag goes back up, so the
  // next sync tries again.
  if (created_.exchange(false) && !syncFolderOf(path_)) {
    created_ = true;
    return false;
  }
  return true;
}

bool PosixJournalFile::replace(const PieceSource& source) {
  if (lock_ < 0) return false;
  const std::string temporary = path_ + ".new";
  const int made = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (made < 0) return false;
  bool written = true;
  std::string piece;
  while (written) {
    // An empty piece ends the content; false abandons the replacement.
    written = source(piece);
    if (!written || piece.empty()) break;
    written = writeAll(made, piece);
  }
  // On disk before the rename, or a crash could leave the journal's name on incomplete content.
  written = written && fsync(made) == 0;
  // close stands first so that it runs even after a failed write.
  written = close(made) == 0 && written;
  if (!written || rename(temporary.c_str(), path_.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  // The descriptors lead to the old file; the next call opens the new one.
  closeAll();
  // The folder sync makes the rename itself durable; if it fails, the new file is already in
  // place.
  return syncFolderOf(path_) && openForWriting();
}

std::string defaultJournalPath() {
  const char* state = std::getenv("XDG_STATE_HOME");
  std::string folder;
  // A relative or empty value is passed over in favour of HOME.
  if (state && state[0] == '/') {
    folder = state;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    folder = std::string(home) + "/.local/state";
  } else {
    return {};
  }
  return folder + "/orvalis/orvalis.journal";
}

}  // namespace orvalis
