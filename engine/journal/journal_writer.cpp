/*
 * Brings the journal into a state that can be appended to, then gathers one entry's records in a
 * buffer and passes them to the file in blocks. open() has to come first, because flush() refuses
 * until it has run; close() or discard() then ends the entry. The calling thread owns the buffer
 * and the byte counts, while the sync thread shares the unsynced and stopping flags under a mutex.
 * A failure on either thread sets one atomic flag, which flush() checks before it writes.
 */
#include "journal_writer.h"

#include "engine/journal/line_reading.h"

namespace orvalis::journal {

namespace {

constexpr std::size_t kPieceBytes = 1 << 20;

// The journal from `from` on, behind a version line of this version.
PieceSource keptPart(JournalFile& file, std::uint64_t from, std::uint64_t limit) {
  // The lambda keeps its position between calls and holds the file by reference, so the file must
  // outlive it.
  return [&file, from, limit, head = true, at = from](std::string& piece) mutable {
    piece.clear();
    if (head) {
      head = false;
      piece = kVersionLine;
      return true;
    }
    // An empty piece with true means the end; false is left for a failed read.
    if (at >= limit) return true;
    piece.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kPieceBytes, limit - at)));
    const std::optional<std::size_t> got = file.read(at, piece.data(), piece.size());
    // No bytes before the limit means the file is shorter than expected. Ending quietly here would
    // drop the remaining records from the rewritten journal.
    if (!got || *got == 0) return false;
    piece.resize(*got);
    at += *got;
    return true;
  };
}

// A version-1 journal as this version writes it: every record that reads well written again,
// now with its checksum (and an end record with its entry's length); a line that does not read
// is kept as it was, where its missing checksum keeps it from ever reading.
struct Upgrade {
  Upgrade(JournalFile& file, const JournalSummary& summary)
      : lines(file, summary.entriesStart, summary.wholeLines) {}

  bool next(std::string& piece) {
    piece.clear();
    if (head) {
      head = false;
      piece = kVersionLine;
      written += piece.size();
      return true;
    }
    std::string_view line;
    std::uint64_t at = 0;
    while (piece.size() < kPieceBytes && lines.next(line, at)) {
      const std::size_t before = piece.size();
      std::optional<Record> record = decode(line, kFirstVersion);
      // LineReader hands out lines without their line end, so a line kept as it is needs its line
      // feed put back.
      if (!record || record->kind == RecordKind::Version) {
        piece += line;
        piece.push_back('\n');
      } else {
        if (record->kind == RecordKind::Run || record->kind == RecordKind::Undo || record->kind == RecordKind::Resume) {
          entryStart = written + before;
        } else if (record->kind == RecordKind::End) {
          // Both offsets count in the new file, because checksums change the length of lines. With
          // the entry starting at 500 and its end record at 740, entryBytes is 240, the end record
          // itself left out.
          record->entryBytes = written + before - entryStart;
        }
        piece += encode(*record);
      }
    }
    written += piece.size();
    return !lines.failed();
  }

  LineReader lines;
  bool head = true;
  // Bytes in the pieces already handed out, version line included; adding the size of the current
  // piece gives an offset in the new file.
  std::uint64_t written = 0;
  std::uint64_t entryStart = 0;
};

}  // namespace

JournalWriter::~JournalWriter() { stopSyncing(); }

// On success, length is the offset at which the new entry's first line will begin.
bool JournalWriter::prepare(const JournalSummary& summary, bool forRun, std::uint64_t& length) {
  if (summary.length == 0) {
    length = kVersionLine.size();
    return file_.append(kVersionLine);
  }
  if (summary.wholeLines == 0) {
    // No whole line: a first write cut short. It starts again with the version line, in one step.
    length = kVersionLine.size();
    return file_.replace(keptPart(file_, 0, 0));
  }
  JournalSummary current = summary;
  if (summary.version < kVersion) {
    Upgrade upgrade(file_, summary);
    if (!file_.replace([&upgrade](std::string& piece) { return upgrade.next(piece); })) return false;
    rewrote_ = true;
    // The rewrite moved every entry, so the offsets in the caller's summary no longer fit the
    // file.
    current = readSummary(file_);
    if (current.status != JournalStatus::Readable) return false;
  }
  // Without this cut the new entry's first line would be glued to the torn piece and could not be
  // read.
  if (current.length != current.wholeLines && !file_.truncate(current.wholeLines)) return false;
  length = current.wholeLines;
  if (!forRun) return true;
  const std::optional<std::uint64_t> oldest = oldestEntryId(file_, current);
  // Ids stand in for a count of entries. With an oldest id of 1 and a limit of 60, nextId 60
  // leaves the journal alone and 61 trims it.
  if (!oldest || current.nextId < *oldest + kEntriesBeforeTrim) return true;
  // One run fewer than kRunsKept, as the run about to be written is the last of them.
  const std::uint64_t from = newestRunsStart(file_, current, kRunsKept - 1);
  if (from <= current.entriesStart) return true;
  if (!file_.replace(keptPart(file_, from, current.wholeLines))) return false;
  rewrote_ = true;
  length = kVersionLine.size() + (current.wholeLines - from);
  return true;
}

bool JournalWriter::open(const JournalSummary& summary, Record header) {
  std::uint64_t length = 0;
  if (summary.status != JournalStatus::Readable || !prepare(summary, header.kind == RecordKind::Run, length)) {
    fail();
    return false;
  }
  id_ = summary.nextId;
  header.number = id_;
  start_ = length;
  written_ = 0;
  // Set before flush(), which writes nothing for an entry that is not open.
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
  buffer_ += kind == RecordKind::Done ? "d\t" : "u\t";
  appendNumber(buffer_, number);
  endLine(buffer_, start);
  // The mark stays in memory until either the count or the buffer size reaches its limit.
  if (++marksSinceFlush_ < kMarksPerBatch && buffer_.size() < kBufferedBytes) return;
  marksSinceFlush_ = 0;
  // With a sync thread running, flush() has already told it about the new bytes. Otherwise the
  // sync happens here, at most once per interval.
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
    // Set after the append: set earlier, the thread could clear it and sync before the bytes were
    // there.
    unsynced_ = true;
  }
  return true;
}

bool JournalWriter::sync() {
  lastSync_ = std::chrono::steady_clock::now();
  if (!flush()) return false;
  if (!file_.sync()) fail();
  // Asks the flag, so a failure on the sync thread counts too.
  return !failed();
}

bool JournalWriter::close(EndOutcome outcome, std::uint64_t count) {
  stopSyncing();
  Record end;
  end.kind = RecordKind::End;
  end.outcome = outcome;
  end.number = count;
  // Taken before the end record is added, so it covers the bytes in front of it: 300 written and
  // 40 buffered give 340.
  end.entryBytes = written_ + buffer_.size();
  add(end);
  return sync();
}

void JournalWriter::discard() {
  stopSyncing();
  if (!opened_) return;
  // Dropped so that no later flush can write records of the entry being taken back.
  buffer_.clear();
  if (file_.truncate(start_)) file_.sync();
  opened_ = false;
}

void JournalWriter::startSyncing() {
  syncer_ = std::thread([this] { syncLoop(); });
}

void JournalWriter::stopSyncing() {
  // Makes a second call harmless, as when the destructor runs after close().
  if (!syncer_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(syncMutex_);
    // Changed under the lock so that the thread cannot miss it between testing the flag and going
    // to sleep.
    stopping_ = true;
  }
  syncWake_.notify_one();
  syncer_.join();
  stopping_ = false;
}

void JournalWriter::syncLoop() {
  std::unique_lock<std::mutex> lock(syncMutex_);
  while (!stopping_) {
    // New writes do not wake the thread; it looks for them when the interval has passed, and only
    // stopping ends the wait early.
    syncWake_.wait_for(lock, kSyncInterval, [this] { return stopping_; });
    if (stopping_ || !unsynced_) continue;
    // Cleared before the sync, so that bytes written while it runs set the flag again and get a
    // sync of their own.
    unsynced_ = false;
    // The lock is released during the sync so that flush() does not wait for the disk.
    lock.unlock();
    if (!file_.sync()) fail();
    lock.lock();
  }
}

}  // namespace orvalis::journal
