// Appends one entry (a run, an undo or a resume) to a journal, in the order the journal's
// rules ask for: the records of what is about to happen reach the operating system before it
// happens, marks of what happened follow in batches, made durable once a second, and the end
// record last.
//
// The first failed write or sync makes the writer fail for good (failed()), as a log writer
// must: nothing after it is written, what was written before stays, and the caller stops at its
// next step. An entry that turns out to have changed nothing is taken back whole with discard().
// The journal is made fit for the entry before it opens (journal_upkeep.h): the writer only
// appends.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/journal/journal_file.h"
#include "engine/journal/journal_format.h"
#include "engine/journal/journal_reader.h"

namespace orvalis::journal {

// Marks written to the operating system together; what has been written is made durable once a
// second. A sync waits for the disk, which a rename does not, so one per batch of a fast run
// would cost more than its renames; and the marks are the journal's least part: the plan is
// durable before the first rename, and the disk tells which renames happened. Where the file
// allows it, that sync runs on a thread of its own and never holds up a rename.
inline constexpr std::uint64_t kMarksPerBatch = 4096;
inline constexpr std::chrono::seconds kSyncInterval{1};
// How much the writer holds before it writes; a plan of any size costs no more memory.
inline constexpr std::size_t kBufferedBytes = 1 << 16;

class JournalWriter {
 public:
  explicit JournalWriter(JournalFile& file) : file_(file) {}
  ~JournalWriter();
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  // Writes the entry's first line, numbered id, at the end of a journal made ready for it (see
  // journal_upkeep.h), which ends at `at`. Nothing is made durable yet.
  bool open(std::uint64_t at, std::uint64_t id, Record header);
  std::uint64_t id() const { return id_; }

  // Buffered; reaches the file with the next flush, or once the buffer has grown.
  void add(const Record& record) { addLine(encode(record)); }
  // A whole line, its checksum and line feed included (see endLine).
  void addLine(std::string_view line);
  // A mark of one rename made or reversed, written in batches (see kMarksPerBatch).
  void mark(RecordKind kind, std::uint64_t number);

  bool flush();  // to the operating system
  bool sync();   // flushed, and durable

  // The end record, flushed and synced; false when it could not be, or anything before it.
  bool close(EndOutcome outcome, std::uint64_t count);
  // Cuts the journal back to where this entry began, as if it had never been opened.
  void discard();

  bool failed() const { return failed_.load(std::memory_order_acquire); }

 private:
  void fail() { failed_.store(true, std::memory_order_release); }
  void startSyncing();
  void stopSyncing();
  void syncLoop();

  JournalFile& file_;
  std::string buffer_;
  std::uint64_t id_ = 0;
  std::uint64_t start_ = 0;    // where the entry's first line begins
  std::uint64_t written_ = 0;  // the entry's bytes appended so far
  std::uint64_t marksSinceFlush_ = 0;
  std::chrono::steady_clock::time_point lastSync_ = std::chrono::steady_clock::now();
  bool opened_ = false;
  std::atomic<bool> failed_{false};

  // The sync on its own thread: told when something new has been written, it syncs at most once
  // per kSyncInterval.
  std::thread syncer_;
  std::mutex syncMutex_;
  std::condition_variable syncWake_;
  bool unsynced_ = false;
  bool stopping_ = false;
};

}  // namespace orvalis::journal
