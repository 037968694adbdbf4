#include "journal_writer.h"

#include <vector>

namespace orvalis::journal {

namespace {

// The offset from which the newest kRunsKept - 1 runs, and everything after them, are kept.
std::uint64_t keptFrom(const JournalSummary& summary) {
  std::vector<std::uint64_t> runStarts;
  for (const JournalEntry& entry : summary.entries) {
    if (entry.kind == EntryKind::Run) runStarts.push_back(entry.offset);
  }
  if (runStarts.size() < kRunsKept) return 0;
  return runStarts[runStarts.size() - (kRunsKept - 1)];
}

}  // namespace

bool JournalWriter::open(const JournalSummary& summary, Record header) {
  if (summary.status != JournalStatus::Readable) {
    failed_ = true;
    return false;
  }
  std::uint64_t length = summary.wholeLines;
  if (length == 0) {
    // A new journal starts with its version line; one that holds no whole line (a first write
    // cut short) starts again with it, in one step.
    Record version;
    version.number = kVersion;
    const std::string head = encode(version);
    if (!(summary.length == 0 ? file_.append(head) : file_.rewrite(head, summary.length))) {
      failed_ = true;
      return false;
    }
    length = head.size();
  } else {
    if (summary.length != length && !file_.truncate(length)) {
      failed_ = true;
      return false;
    }
    const std::uint64_t from = header.kind == RecordKind::Run ? keptFrom(summary) : 0;
    if (from > 0) {
      Record version;
      version.number = kVersion;
      const std::string head = encode(version);
      if (!file_.rewrite(head, from)) {
        failed_ = true;
        return false;
      }
      length = head.size() + (length - from);
    }
  }
  id_ = summary.nextId;
  header.number = id_;
  start_ = length;
  opened_ = true;
  buffer_ = encode(header);
  return flush();
}

void JournalWriter::addLine(std::string_view line) {
  buffer_ += line;
  if (buffer_.size() >= kBufferedBytes) flush();
}

void JournalWriter::mark(RecordKind kind, std::uint64_t number) {
  // One per rename: written as encode() would, without a record of its own.
  buffer_ += kind == RecordKind::Done ? "d\t" : "u\t";
  appendNumber(buffer_, number);
  buffer_.push_back('\n');
  if (++marksSinceFlush_ < kMarksPerBatch && buffer_.size() < kBufferedBytes) return;
  marksSinceFlush_ = 0;
  if (std::chrono::steady_clock::now() - lastSync_ >= kSyncInterval) {
    sync();
  } else {
    flush();
  }
}

bool JournalWriter::flush() {
  if (failed_ || !opened_) return false;
  if (buffer_.empty()) return true;
  if (!file_.append(buffer_)) {
    failed_ = true;
    return false;
  }
  buffer_.clear();
  return true;
}

bool JournalWriter::sync() {
  lastSync_ = std::chrono::steady_clock::now();
  if (!flush()) return false;
  if (!file_.sync()) failed_ = true;
  return !failed_;
}

bool JournalWriter::close(EndOutcome outcome, std::uint64_t count) {
  Record end;
  end.kind = RecordKind::End;
  end.outcome = outcome;
  end.number = count;
  add(end);
  return sync();
}

void JournalWriter::discard() {
  if (!opened_) return;
  buffer_.clear();
  if (file_.truncate(start_)) file_.sync();
  opened_ = false;
}

}  // namespace orvalis::journal
