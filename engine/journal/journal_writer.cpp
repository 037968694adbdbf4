/*
 * Gathers an entry's lines in buffer_ and appends them to the file in larger pieces, counting the
 * appended bytes in written_. open() must come first, since flush() refuses until it has run;
 * close() or discard() ends the entry. Where the file allows syncs beside writes, a second thread
 * does them, sharing unsynced_ and stopping_ with the caller under syncMutex_, and both threads
 * report failure through the atomic failed_.
 */
#include "journal_writer.h"


namespace orvalis::journal {


JournalWriter::~JournalWriter() { stopSyncing(); }

bool JournalWriter::open(std::uint64_t at, std::uint64_t id, Record header) {
  id_ = id;
  header.number = id_;
  start_ = at;
  written_ = 0;
  opened_ = true;
  buffer_ = encode(header);
  if (!flush()) return false;
  if (file_.syncsBesideWrites()) startSyncing();
  return true;
}

void JournalWriter::addLine(std::string_view line) {
  buffer_ += line;
  if (buffer_.size() >= kBufferedBytes) flush();
}

void JournalWriter::mark(RecordKind kind, std::uint64_t number) {
  // One per rename: written as encode() would, without a record of its own.
  const std::size_t start = buffer_.size();
  buffer_ += kind == RecordKind::Done ? "d\t" : kind == RecordKind::Reversed ? "u\t" : "h\t";
  appendNumber(buffer_, number);
  endLine(buffer_, start);
  if (++marksSinceFlush_ < kMarksPerBatch && buffer_.size() < kBufferedBytes) return;
  marksSinceFlush_ = 0;
  // With the thread running, flush() has already set unsynced_, so the caller does not wait for
  // the disk here.
  if (!flush() || syncer_.joinable()) return;
  if (std::chrono::steady_clock::now() - lastSync_ >= kSyncInterval) sync();
}

bool JournalWriter::flush() {
  if (failed() || !opened_) return false;
  if (buffer_.empty()) return true;
  if (!file_.append(buffer_)) {
    fail();
    return false;
  }
  written_ += buffer_.size();
  buffer_.clear();
  if (syncer_.joinable()) {
    const std::lock_guard<std::mutex> lock(syncMutex_);
    unsynced_ = true;
  }
  return true;
}

bool JournalWriter::sync() {
  lastSync_ = std::chrono::steady_clock::now();
  if (!flush()) return false;
  if (!file_.sync()) fail();
  return !failed();
}

bool JournalWriter::close(EndOutcome outcome, std::uint64_t count) {
  stopSyncing();
  Record end;
  end.kind = RecordKind::End;
  end.outcome = outcome;
  end.number = count;
  // Taken before the end record is added, so it counts the bytes ahead of that record: 65,000
  // written and 300 buffered give 65,300.
  end.entryBytes = written_ + buffer_.size();
  add(end);
  return sync();
}

void JournalWriter::discard() {
  stopSyncing();
  if (!opened_) return;
  buffer_.clear();
  if (file_.truncate(start_)) file_.sync();
  opened_ = false;
}

void JournalWriter::startSyncing() {
  syncer_ = std::thread([this] { syncLoop(); });
}

void JournalWriter::stopSyncing() {
  if (!syncer_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(syncMutex_);
    stopping_ = true;
  }
  syncWake_.notify_one();
  syncer_.join();
  stopping_ = false;
}

void JournalWriter::syncLoop() {
  std::unique_lock<std::mutex> lock(syncMutex_);
  while (!stopping_) {
    syncWake_.wait_for(lock, kSyncInterval, [this] { return stopping_; });
    if (stopping_ || !unsynced_) continue;
    // Cleared before the sync: a flush that lands while the lock is released sets it again, and a
    // later round syncs those bytes.
    unsynced_ = false;
    lock.unlock();
    if (!file_.sync()) fail();
    lock.lock();
  }
}

}  // namespace orvalis::journal
