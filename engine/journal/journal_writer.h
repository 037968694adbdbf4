// Appends one entry (a run, an undo or a resume) to a journal, in the order the journal's
// rules ask for: the records of what is about to happen reach the operating system before it
// happens, marks of what happened follow in batches, each batch made durable, and the end
// record last.
//
// Any failed write makes the writer fail for good (failed()); what it had written before stays.
// An entry that turns out to have changed nothing is taken back whole with discard().
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/journal/journal_file.h"
#include "engine/journal/journal_format.h"
#include "engine/journal/journal_reader.h"

namespace orvalis::journal {

// Marks written to the operating system together; a batch is made durable too once a second
// has passed since the last time. A sync waits for the disk, which a rename does not, so one per
// batch of a fast run would cost more than its renames; and the marks are the journal's least
// part: the plan is durable before the first rename, and the disk tells which renames happened.
inline constexpr std::uint64_t kMarksPerBatch = 4096;
inline constexpr std::chrono::seconds kSyncInterval{1};
// How much the writer holds before it writes; a plan of any size costs no more memory.
inline constexpr std::size_t kBufferedBytes = 1 << 16;

class JournalWriter {
 public:
  explicit JournalWriter(JournalFile& file) : file_(file) {}

  // Makes the journal ready (a new one gets its version line; a line torn by a crash is cut
  // off; for a run, the oldest runs beyond the last kRunsKept - 1 are dropped) and writes the
  // entry's first line, numbered after the summary's last entry. Nothing is made durable yet.
  bool open(const JournalSummary& summary, Record header);
  std::uint64_t id() const { return id_; }

  // Buffered; reaches the file with the next flush, or once the buffer has grown.
  void add(const Record& record) { addLine(encode(record)); }
  void addLine(std::string_view line);
  // A mark of one rename made or reversed, written in batches (see kMarksPerBatch).
  void mark(RecordKind kind, std::uint64_t number);

  bool flush();  // to the operating system
  bool sync();   // flushed, and durable

  // The end record, flushed and synced.
  bool close(EndOutcome outcome, std::uint64_t count);
  // Cuts the journal back to where this entry began, as if it had never been opened.
  void discard();

  bool failed() const { return failed_; }

 private:
  JournalFile& file_;
  std::string buffer_;
  std::uint64_t id_ = 0;
  std::uint64_t start_ = 0;  // where the entry's first line begins
  std::uint64_t marksSinceFlush_ = 0;
  std::chrono::steady_clock::time_point lastSync_ = std::chrono::steady_clock::now();
  bool opened_ = false;
  bool failed_ = false;
};

}  // namespace orvalis::journal
