// The run journal's file on POSIX: appended with O_APPEND, made durable with fdatasync (the
// folder too, when the file is new), replaced through a temporary file beside it and rename(2).
// A writer holds an exclusive flock on a lock file beside it ("orvalis.journal.lock"), which is
// never replaced nor removed, so two runs on one journal never interleave their lines, even
// while one of them replaces the journal: the second one finds the journal busy.
#pragma once

#include <atomic>
#include <string>

#include "engine/journal/journal_file.h"

namespace orvalis {

class PosixJournalFile final : public JournalFile {
 public:
  // path: the file's own path, as bytes; its folder is made (mode 0700) on the first write.
  explicit PosixJournalFile(std::string path) : path_(std::move(path)) {}
  ~PosixJournalFile() override;
  PosixJournalFile(const PosixJournalFile&) = delete;
  PosixJournalFile& operator=(const PosixJournalFile&) = delete;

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

  std::string path_;
  int reading_ = -1;
  int writing_ = -1;
  int lock_ = -1;
  // Made by this object: its folder entry needs a sync too. Read by a sync on another thread.
  std::atomic<bool> created_{false};
};

// The default journal of orvalis-cli: $XDG_STATE_HOME/orvalis/orvalis.journal, or
// ~/.local/state/orvalis/orvalis.journal. Empty when neither variable leads anywhere.
std::string defaultJournalPath();

}  // namespace orvalis
