// The run journal's file on Win32: appended with FILE_APPEND_DATA, made durable with
// FlushFileBuffers, replaced through a temporary file beside it and MoveFileExW with replace and
// write-through. A writer holds a lock file beside it ("orvalis.journal.lock") open without any
// sharing; that file is never replaced nor removed, so two runs on one journal never interleave
// their lines, even while one of them replaces the journal: the second one finds it busy.
#pragma once

#include <windows.h>

#include <string>

#include "engine/journal/journal_file.h"

namespace orvalis {

class Win32JournalFile final : public JournalFile {
 public:
  // path: the file's full path; its folder is made on the first write if it is missing.
  explicit Win32JournalFile(std::wstring path) : path_(std::move(path)) {}
  ~Win32JournalFile() override;
  Win32JournalFile(const Win32JournalFile&) = delete;
  Win32JournalFile& operator=(const Win32JournalFile&) = delete;

  std::optional<std::uint64_t> length() override;
  std::optional<std::size_t> read(std::uint64_t offset, char* buffer, std::size_t size) override;
  bool append(std::string_view bytes) override;
  bool truncate(std::uint64_t length) override;
  bool sync() override;
  bool replace(const PieceSource& source) override;
  LockResult lock() override;
  bool syncsBesideWrites() const override { return true; }

 private:
  bool openForWriting();
  void closeAll();

  std::wstring path_;
  HANDLE reading_ = INVALID_HANDLE_VALUE;
  HANDLE writing_ = INVALID_HANDLE_VALUE;
  HANDLE lock_ = INVALID_HANDLE_VALUE;
};

// orvalis-cli's journal when none is given: %LOCALAPPDATA%\Orvalis\orvalis.journal. Empty when
// the variable is not set.
std::wstring defaultJournalPath();

}  // namespace orvalis
