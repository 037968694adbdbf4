#include "journal_reader.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace orvalis::journal {

namespace {

// Whole lines of the file in order, each without its line feed; a last piece without one (a
// write cut short) is not a line. The buffer grows for a line longer than itself.
class LineReader {
 public:
  LineReader(JournalFile& file, std::uint64_t from) : file_(file), bufferStart_(from), lineStart_(from) {
    buffer_.resize(1 << 20);
  }

  bool next(std::string_view& line, std::uint64_t& offset) {
    while (true) {
      const char* data = buffer_.data();
      const auto found = std::find(data + begin_, data + end_, '\n');
      if (found != data + end_) {
        const std::size_t length = static_cast<std::size_t>(found - (data + begin_));
        line = std::string_view(data + begin_, length);
        offset = bufferStart_ + begin_;
        begin_ += length + 1;
        lineStart_ = bufferStart_ + begin_;
        return true;
      }
      if (ended_ || !fill()) return false;
    }
  }

  bool failed() const { return failed_; }
  // Where the last whole line ended.
  std::uint64_t wholeLines() const { return lineStart_; }
  std::uint64_t length() const { return bufferStart_ + end_; }

 private:
  bool fill() {
    // Keep the piece of a line read so far at the front, and make room behind it.
    std::move(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_), buffer_.begin() + static_cast<std::ptrdiff_t>(end_),
              buffer_.begin());
    bufferStart_ += begin_;
    end_ -= begin_;
    begin_ = 0;
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    const std::optional<std::size_t> got = file_.read(bufferStart_ + end_, buffer_.data() + end_, buffer_.size() - end_);
    if (!got) {
      failed_ = true;
      return false;
    }
    if (*got == 0) {
      ended_ = true;
      return false;
    }
    end_ += *got;
    return true;
  }

  JournalFile& file_;
  std::vector<char> buffer_;
  std::uint64_t bufferStart_;  // the file offset of buffer_[0]
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t lineStart_;
  bool ended_ = false;
  bool failed_ = false;
};

std::string_view tagOf(std::string_view line) { return line.substr(0, line.find('\t')); }

bool isEntryTag(std::string_view tag) { return tag == "run" || tag == "undo" || tag == "resume"; }

// The field count a record with this tag has; 0 for a tag the journal never writes.
std::size_t fieldCountOf(std::string_view tag) {
  if (tag == "p") return 4;
  if (tag == "planned" || tag == "d" || tag == "u") return 2;
  if (tag == "end") return 3;
  return 0;
}

std::size_t fieldCount(std::string_view line) {
  return static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')) + 1;
}

void markDamaged(JournalEntry* entry, std::size_t line) {
  if (entry && !entry->damagedLine) entry->damagedLine = line;
}

}  // namespace

const JournalEntry* JournalSummary::newestRun() const {
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    if (entry->kind == EntryKind::Run && entry->planComplete) return &*entry;
  }
  return nullptr;
}

const JournalEntry* JournalSummary::newestRunNotUndone() const {
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    if (entry->kind == EntryKind::Run && entry->planComplete && !isUndone(*entry)) return &*entry;
  }
  return nullptr;
}

bool JournalSummary::isUndone(const JournalEntry& run) const {
  return std::ranges::any_of(entries, [&run](const JournalEntry& entry) {
    return entry.kind == EntryKind::Undo && entry.run == run.id && entry.end == EndOutcome::Undone;
  });
}

bool JournalSummary::isCutShort(const JournalEntry& run) const {
  if (!run.planComplete || run.end) return false;
  return std::ranges::none_of(entries, [&run](const JournalEntry& entry) {
    return entry.kind == EntryKind::Resume && entry.run == run.id && entry.end;
  });
}

const JournalEntry* JournalSummary::cutShortRun() const {
  const JournalEntry* newest = newestRun();
  return newest && isCutShort(*newest) && !isUndone(*newest) ? newest : nullptr;
}

std::size_t JournalSummary::runCount() const {
  return static_cast<std::size_t>(
      std::ranges::count_if(entries, [](const JournalEntry& entry) { return entry.kind == EntryKind::Run; }));
}

JournalSummary readSummary(JournalFile& file) {
  JournalSummary summary;
  LineReader reader(file, 0);
  std::string_view line;
  std::uint64_t offset = 0;
  std::size_t number = 0;
  JournalEntry* current = nullptr;
  while (reader.next(line, offset)) {
    ++number;
    if (number == 1) {
      const std::optional<Record> version = decode(line);
      if (!version || version->kind != RecordKind::Version) {
        summary.status = JournalStatus::Damaged;
        return summary;
      }
      if (version->number > kVersion) {
        summary.status = JournalStatus::NewerVersion;
        return summary;
      }
      continue;
    }
    const std::string_view tag = tagOf(line);
    if (isEntryTag(tag)) {
      std::optional<Record> header = decode(line);
      if (!header) {
        // Its records would be taken for the entry before; marking that one keeps them unused.
        markDamaged(current, number);
        continue;
      }
      JournalEntry entry;
      entry.kind = header->kind == RecordKind::Run ? EntryKind::Run
                   : header->kind == RecordKind::Undo ? EntryKind::Undo
                                                      : EntryKind::Resume;
      entry.id = header->number;
      entry.run = header->run;
      entry.time = std::move(header->time);
      entry.request = std::move(header->request);
      entry.offset = offset;
      entry.line = number;
      summary.nextId = std::max(summary.nextId, entry.id + 1);
      summary.entries.push_back(std::move(entry));
      current = &summary.entries.back();
      continue;
    }
    // The other records are read in full only for the run an undo or a resume acts on; here
    // their shape and their place are enough.
    if (!current || current->end || fieldCountOf(tag) == 0 || fieldCount(line) != fieldCountOf(tag)) {
      markDamaged(current, number);
      continue;
    }
    const bool inRun = current->kind == EntryKind::Run;
    if (tag == "p" && inRun) {
      ++current->renames;
    } else if (tag == "planned" && inRun && !current->planComplete) {
      const std::optional<Record> record = decode(line);
      if (!record || record->number != current->renames) markDamaged(current, number);
      current->planComplete = true;
    } else if (tag == "d" && ((inRun && current->planComplete) || current->kind == EntryKind::Resume)) {
      ++current->marks;
    } else if (tag == "u" && current->kind == EntryKind::Undo) {
      ++current->marks;
    } else if (tag == "end") {
      const std::optional<Record> record = decode(line);
      if (!record) {
        markDamaged(current, number);
        continue;
      }
      current->end = record->outcome;
    } else {
      markDamaged(current, number);
    }
  }
  if (reader.failed()) summary.status = JournalStatus::Unreadable;
  summary.length = reader.length();
  summary.wholeLines = reader.wholeLines();
  return summary;
}

RunRenames readRunRenames(JournalFile& file, const JournalEntry& run) {
  RunRenames result;
  std::vector<std::size_t> byNumber;  // index into renames, by number - 1
  LineReader reader(file, run.offset);
  std::string_view line;
  std::uint64_t offset = 0;
  std::size_t number = run.line - 1;
  enum class Reading { Run, ResumeOfRun, Other } reading = Reading::Other;
  auto damaged = [&result](std::size_t at) {
    if (!result.damagedLine) result.damagedLine = at;
  };
  while (reader.next(line, offset)) {
    ++number;
    const std::string_view tag = tagOf(line);
    if (isEntryTag(tag)) {
      const std::optional<Record> header = decode(line);
      if (!header) {
        if (reading != Reading::Other) damaged(number);
        continue;
      }
      if (offset == run.offset) {
        reading = Reading::Run;
      } else if (header->kind == RecordKind::Resume && header->run == run.id) {
        reading = Reading::ResumeOfRun;
      } else {
        reading = Reading::Other;
      }
      continue;
    }
    if (reading == Reading::Other) continue;
    const std::optional<Record> record = decode(line);
    if (!record) {
      damaged(number);
      continue;
    }
    if (record->kind == RecordKind::Planned && reading == Reading::Run) {
      PlannedRename rename;
      rename.number = result.renames.size() + 1;
      rename.oldPath = record->oldPath;
      rename.newPath = record->newPath;
      rename.identity = record->identity;
      rename.line = number;
      byNumber.push_back(result.renames.size());
      result.renames.push_back(std::move(rename));
    } else if (record->kind == RecordKind::Done) {
      if (record->number == 0 || record->number > byNumber.size()) {
        damaged(number);
        continue;
      }
      result.renames[byNumber[record->number - 1]].marked = true;
    }
  }
  result.readable = !reader.failed();
  return result;
}

}  // namespace orvalis::journal
