// The run journal's file on POSIX: appended with O_APPEND, made durable with fsync (the folder
// too, when the file is new), rewritten through a temporary file beside it and rename(2). While
// an entry is being written the file holds an exclusive lock, so two runs on one journal never
// interleave their lines: the second one finds the journal not writable.
#pragma once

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
  bool rewrite(std::string_view head, std::uint64_t from) override;
  bool lock() override { return openForWriting(); }

 private:
  bool openForWriting();
  void closeAll();
  bool syncFolder();

  std::string path_;
  int reading_ = -1;
  int writing_ = -1;
  bool created_ = false;  // made by this object: its folder entry needs a sync too
};

// The default journal of orvalis-cli: $XDG_STATE_HOME/orvalis/orvalis.journal, or
// ~/.local/state/orvalis/orvalis.journal. Empty when neither variable leads anywhere.
std::string defaultJournalPath();

}  // namespace orvalis
