/*
 * Keeps up to three handles on one journal: one for reading and one for writing, each opened when
 * first needed, and the lock. lock() must succeed before append(), truncate() or replace(), which
 * return false without it, while length() and read() work unlocked. replace() closes both journal
 * handles, so later calls open the file that then stands at the path. A missing journal counts as
 * an empty one.
 */
#include "platform/win32/win32_journal_file.h"

#include <vector>

#include "platform/win32/path_form.h"
#include "platform/win32/write_all.h"

namespace orvalis {

using win32::writeAll;

namespace {

// "D:\j\run.journal" gives "D:\j"; a bare file name gives an empty string, and callers then skip
// making a folder.
std::wstring folderOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

HANDLE openExisting(const std::wstring& path, DWORD access, DWORD sharing) {
  return CreateFileW(win32::pathForApi(path).c_str(), access, sharing, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

// The journal handles go before the lock. writing_ refuses other writers, so a process that took
// the lock first could still fail to open the journal.
Win32JournalFile::~Win32JournalFile() {
  closeAll();
  if (lock_ != INVALID_HANDLE_VALUE) CloseHandle(lock_);
}

LockResult Win32JournalFile::lock() {
  if (lock_ != INVALID_HANDLE_VALUE) return LockResult::Taken;
  const std::wstring folder = folderOf(path_);
  if (!folder.empty()) CreateDirectoryW(win32::pathForApi(folder).c_str(), nullptr);  // there already, mostly
  // No sharing at all: a second opener fails with a sharing violation until this handle goes,
  // which the system does for a process that ends in any way.
  const HANDLE file = CreateFileW(win32::pathForApi(path_ + L".lock").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // Busy means another handle holds the lock file; any other error, such as denied access, is
    // Failed.
    return GetLastError() == ERROR_SHARING_VIOLATION ? LockResult::Busy : LockResult::Failed;
  }
  lock_ = file;
  // The journal itself must be one that can be written: not a folder, not read-only.
  return openForWriting() ? LockResult::Taken : LockResult::Failed;
}

void Win32JournalFile::closeAll() {
  if (reading_ != INVALID_HANDLE_VALUE) CloseHandle(reading_);
  if (writing_ != INVALID_HANDLE_VALUE) CloseHandle(writing_);
  reading_ = writing_ = INVALID_HANDLE_VALUE;
}

std::optional<std::uint64_t> Win32JournalFile::length() {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (GetFileAttributesExW(win32::pathForApi(path_).c_str(), GetFileExInfoStandard, &data)) {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    // Widened before the shift, since a DWORD can't be shifted by 32. High 2 and low 5 give 2 *
    // 4294967296 + 5 = 8589934597.
    return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return 0;
  return std::nullopt;
}

std::optional<std::size_t> Win32JournalFile::read(std::uint64_t offset, char* buffer, std::size_t size) {
  // If the open fails, reading_ stays invalid, so the next call tries again and finds a journal
  // created in the meantime.
  if (reading_ == INVALID_HANDLE_VALUE) {
    reading_ = openExisting(path_, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (reading_ == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return 0;
      return std::nullopt;
    }
  }
  // The offset travels with the call, split in two: 5000000000 becomes OffsetHigh 1 and Offset
  // 705032704. The caller must expect fewer bytes than asked, as one call reads at most 16 MiB.
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 24));
  if (!ReadFile(reading_, buffer, piece, &got, &at)) {
    // With an explicit offset, a read starting at or past the end fails with this error instead of
    // giving zero bytes.
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    return std::nullopt;
  }
  return got;
}

bool Win32JournalFile::openForWriting() {
  if (writing_ != INVALID_HANDLE_VALUE) return true;
  const std::wstring folder = folderOf(path_);
  if (!folder.empty()) CreateDirectoryW(win32::pathForApi(folder).c_str(), nullptr);  // there already, mostly
  // Readers may look; nobody else may write while an entry is being written.
  writing_ = CreateFileW(win32::pathForApi(path_).c_str(), FILE_APPEND_DATA | FILE_WRITE_DATA | GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  return writing_ != INVALID_HANDLE_VALUE;
}

// Only the writer that holds the lock writes.
bool Win32JournalFile::append(std::string_view bytes) {
  if (lock_ == INVALID_HANDLE_VALUE || !openForWriting()) return false;
  // truncate() moves this handle's position, and FILE_WRITE_DATA allows writing anywhere, so the
  // end is sought before each append.
  LARGE_INTEGER end{};
  if (!SetFilePointerEx(writing_, end, nullptr, FILE_END)) return false;
  return writeAll(writing_, bytes);
}

bool Win32JournalFile::truncate(std::uint64_t length) {
  if (lock_ == INVALID_HANDLE_VALUE || !openForWriting()) return false;
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(length);
  return SetFilePointerEx(writing_, at, nullptr, FILE_BEGIN) && SetEndOfFile(writing_);
}

bool Win32JournalFile::sync() {
  // Without a writing handle there is nothing to flush here; replace() flushes its own file before
  // the rename.
  if (writing_ == INVALID_HANDLE_VALUE) return true;
  return FlushFileBuffers(writing_) != 0;
}

bool Win32JournalFile::replace(const PieceSource& source) {
  if (lock_ == INVALID_HANDLE_VALUE) return false;
  const std::wstring temporary = path_ + L".new";
  const HANDLE made = CreateFileW(win32::pathForApi(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (made == INVALID_HANDLE_VALUE) return false;
  bool written = true;
  std::string piece;
  while (written) {
    // source returns false on failure; true with an empty piece marks the end.
    written = source(piece);
    if (!written || piece.empty()) break;
    written = writeAll(made, piece);
  }
  // Flushed before the rename, so the journal's name doesn't pass to data still in the cache. The
  // flush stands first in the condition so that it runs in either case.
  written = FlushFileBuffers(made) && written;
  CloseHandle(made);
  // The old file's handles must go before it can be replaced; the lock keeps every other writer
  // out meanwhile.
  closeAll();
  if (!written || !MoveFileExW(win32::pathForApi(temporary).c_str(), win32::pathForApi(path_).c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(win32::pathForApi(temporary).c_str());
    return false;
  }
  return openForWriting();
}

std::wstring defaultJournalPath() {
  const DWORD needed = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
  if (needed == 0) return {};
  std::wstring folder(needed, L'\0');
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", folder.data(), needed);
  // The first call counts the terminating null, the second doesn't: a 4-character value gives
  // needed 5, then length 4. A length of needed or more means the value grew between the calls.
  if (length == 0 || length >= needed) return {};
  folder.resize(length);
  return folder + L"\\Orvalis\\orvalis.journal";
}

}  // namespace orvalis
