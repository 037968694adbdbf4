#include "journal_reader.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/journal/line_reading.h"

namespace orvalis::journal {

namespace {

std::string_view tagOf(std::string_view line) { return line.substr(0, line.find('\t')); }

bool isEntryTag(std::string_view tag) { return tag == "run" || tag == "undo" || tag == "resume"; }

EntryKind entryKindOf(std::string_view tag) {
  return tag == "run" ? EntryKind::Run : tag == "undo" ? EntryKind::Undo : EntryKind::Resume;
}

void markDamaged(JournalEntry& entry, std::uint64_t offset, Damage why) {
  if (entry.damagedAt) return;
  entry.damagedAt = offset;
  entry.damage = why;
}

// Why a line that does not decode is damaged.
Damage damageOf(std::string_view line, std::uint64_t version) {
  return version >= 2 && !line.starts_with(kVersionTag) && !checkedBody(line) ? Damage::Checksum : Damage::Field;
}

// The entry's header, from its first line; false when that line is not one.
bool readHeader(JournalEntry& entry, std::string_view line, std::uint64_t version) {
  std::optional<Record> header = decode(line, version);
  if (!header || (header->kind != RecordKind::Run && header->kind != RecordKind::Undo &&
                  header->kind != RecordKind::Resume)) {
    return false;
  }
  entry.kind = header->kind == RecordKind::Run ? EntryKind::Run
               : header->kind == RecordKind::Undo ? EntryKind::Undo
                                                  : EntryKind::Resume;
  entry.id = header->number;
  entry.run = header->run;
  entry.time = std::move(header->time);
  entry.request = std::move(header->request);
  return true;
}

}  // namespace

JournalEntry readEntry(JournalFile& file, std::uint64_t offset, std::uint64_t limit, std::uint64_t version,
                       bool& readable, const RecordSink& sink) {
  JournalEntry entry;
  entry.offset = offset;
  entry.limit = limit;
  LineReader reader(file, offset, limit);
  std::string_view line;
  std::uint64_t at = 0;
  std::uint64_t renames = 0;
  bool first = true;
  while (reader.next(line, at)) {
    if (first) {
      first = false;
      entry.kind = entryKindOf(tagOf(line));
      if (!readHeader(entry, line, version)) {
        const bool read = decode(line, version).has_value();
        markDamaged(entry, at, read ? Damage::Place : damageOf(line, version));
        entry.known = false;
      }
      continue;
    }
    const std::optional<Record> record = decode(line, version);
    if (!record) {
      markDamaged(entry, at, damageOf(line, version));
      continue;
    }
    if (entry.end) {
      markDamaged(entry, at, Damage::Place);
      continue;
    }
    const bool inRun = entry.kind == EntryKind::Run;
    switch (record->kind) {
      case RecordKind::Planned:
        // The renames are made from the plan as it stood when it was complete.
        if (!inRun || entry.planComplete) markDamaged(entry, at, Damage::Place);
        ++renames;
        break;
      case RecordKind::PlanComplete:
        if (!inRun || entry.planComplete || record->number != renames) markDamaged(entry, at, Damage::Place);
        entry.planComplete = entry.planComplete || inRun;
        break;
      case RecordKind::Done:
        // In an undo: a step of a cycle put back when the undo could not finish it.
        if (!((inRun && entry.planComplete) || entry.kind == EntryKind::Resume || entry.kind == EntryKind::Undo)) {
          markDamaged(entry, at, Damage::Place);
        }
        // A resume's marks are checked against its run's plan (recorded_run.h).
        if (record->number == 0 || (inRun && record->number > renames)) markDamaged(entry, at, Damage::Place);
        break;
      case RecordKind::Reversed:
        // In a run or a resume: a step of a cycle put back when the cycle could not be finished.
        if (!(entry.kind == EntryKind::Undo || entry.kind == EntryKind::Resume || (inRun && entry.planComplete))) {
          markDamaged(entry, at, Damage::Place);
        }
        break;
      case RecordKind::AtTemporary:
        // A step of a cycle, made by the run, a resume or an undo.
        if (inRun && !entry.planComplete) markDamaged(entry, at, Damage::Place);
        break;
      case RecordKind::End:
        entry.end = record->outcome;
        break;
      default:
        markDamaged(entry, at, Damage::Place);
    }
    if (sink) sink(*record, at);
  }
  readable = !reader.failed();
  // A run whose lines cannot all be read may have renamed whatever they say; it is never passed
  // over as one that renamed nothing.
  if (entry.damagedAt && entry.kind == EntryKind::Run) entry.planComplete = true;
  return entry;
}

namespace {

// Steps back over a journal's entries, newest first.
class EntryWalker {
 public:
  EntryWalker(JournalFile& file, const JournalSummary& summary)
      : file_(file), version_(summary.version), floor_(summary.entriesStart), position_(summary.wholeLines) {}

  // The entry before the last one given; false at the journal's start or when it cannot be read.
  bool previous(JournalEntry& entry) {
    if (position_ <= floor_) return false;
    if (jumpOverEndedEntry(entry)) return true;
    // Did not end, or its end cannot be trusted: back line by line to its first line.
    BackwardLineReader back(file_, position_, floor_);
    std::string_view line;
    std::uint64_t at = position_;
    std::uint64_t start = floor_;
    while (back.previous(line, at)) {
      if (isEntryTag(tagOf(line))) {
        start = at;
        break;
      }
    }
    if (back.failed()) {
      failed_ = true;
      return false;
    }
    if (start == floor_ && !isEntryTag(tagOf(line))) {
      // Lines before any entry's first line were written by nothing this program does (random
      // bytes, an editor): a run of which nothing can be read, damaged at its first line.
      entry = JournalEntry{};
      entry.offset = floor_;
      entry.limit = position_;
      entry.planComplete = true;
      entry.damagedAt = floor_;
      entry.damage = Damage::Place;
      entry.known = false;
      position_ = floor_;
      return true;
    }
    bool readable = true;
    entry = readEntry(file_, start, position_, version_, readable);
    if (!readable) {
      failed_ = true;
      return false;
    }
    position_ = start;
    return true;
  }

  bool failed() const { return failed_; }

 private:
  // An entry whose end record says where it begins, and whose first line is there.
  bool jumpOverEndedEntry(JournalEntry& entry) {
    if (version_ < 2) return false;
    BackwardLineReader back(file_, position_, floor_);
    std::string_view line;
    std::uint64_t endAt = 0;
    if (!back.previous(line, endAt) || tagOf(line) != "end") return false;
    const std::optional<Record> end = decode(line, version_);
    // The distance may not reach back past floor_. With floor_ at 18, just after the version line,
    // and the end line at 500, a count of 380 leads to 120, while anything above 482 is refused.
    if (!end || end->kind != RecordKind::End || end->entryBytes == 0 || end->entryBytes > endAt - floor_) {
      return false;
    }
    const std::uint64_t start = endAt - end->entryBytes;
    LineReader forward(file_, start, endAt);
    std::string_view first;
    std::uint64_t firstAt = 0;
    // A wrong distance could land inside a line, at bytes that happen to look like a header; so
    // unless it is floor_ itself, the start must follow a line end.
    if (start > floor_ && !forward.followsLineEnd()) return false;
    if (!forward.next(first, firstAt)) return false;
    // Filled on the side, so that a refusal leaves the caller's entry alone for the line-by-line
    // way.
    JournalEntry read;
    if (!readHeader(read, first, version_)) return false;
    read.offset = start;
    read.limit = position_;
    // Taken from the kind alone, as the lines between header and end are not read here. For the
    // same reason, damage among them is not noted until readRunRenames goes through a run in full.
    read.planComplete = read.kind == EntryKind::Run;
    read.end = end->outcome;
    entry = std::move(read);
    position_ = start;
    return true;
  }

  JournalFile& file_;
  std::uint64_t version_;
  std::uint64_t floor_;
  // Where the entries already given begin, and so where the next older one ends. It starts after
  // the last whole line, leaving out one cut off in writing, and only moves down towards floor_.
  std::uint64_t position_;
  bool failed_ = false;
};

// Reads the version line; false when the summary's status says why nothing more is read.
bool readVersionLine(JournalFile& file, JournalSummary& summary) {
  LineReader reader(file, 0, summary.length);
  std::string_view line;
  std::uint64_t at = 0;
  if (!reader.next(line, at)) {
    if (reader.failed()) summary.status = JournalStatus::Unreadable;
    // No whole line: a first write cut short, started again by the next writer.
    return false;
  }
  const std::optional<Record> version = decode(line);
  if (!version || version->kind != RecordKind::Version) {
    summary.status = JournalStatus::Damaged;
    return false;
  }
  if (version->number > kVersion) {
    summary.status = JournalStatus::NewerVersion;
    return false;
  }
  summary.version = version->number;
  summary.entriesStart = reader.wholeLines();
  return true;
}

}  // namespace

const JournalEntry* JournalSummary::newestRun() const {
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    // Renames start only after the plan is complete, so a run without that has nothing to offer.
    // The pointer is into entries and lasts until that changes.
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
  if (!run.known) return false;
  return std::ranges::any_of(entries, [&run](const JournalEntry& entry) {
    return entry.kind == EntryKind::Undo && entry.run == run.id && entry.end == EndOutcome::Undone &&
           entry.offset > run.offset;
  });
}

bool JournalSummary::isCutShort(const JournalEntry& run) const {
  if (!run.planComplete || run.end || !run.known) return false;
  return std::ranges::none_of(entries, [&run](const JournalEntry& entry) {
    return entry.kind == EntryKind::Resume && entry.run == run.id && entry.end && entry.offset > run.offset;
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

JournalSummary readSummary(JournalFile& file, Reach reach) {
  JournalSummary summary;
  const std::optional<std::uint64_t> length = file.length();
  if (!length) {
    summary.status = JournalStatus::Unreadable;
    return summary;
  }
  summary.length = *length;
  if (summary.length == 0 || !readVersionLine(file, summary)) return summary;

  BackwardLineReader tail(file, summary.length, summary.entriesStart);
  summary.wholeLines = tail.wholeLinesEnd();
  if (tail.failed()) {
    summary.status = JournalStatus::Unreadable;
    return summary;
  }

  // Newest first, then turned round.
  EntryWalker walker(file, summary);
  JournalEntry entry;
  while (walker.previous(entry)) {
    summary.entries.push_back(std::move(entry));
    const JournalEntry& read = summary.entries.back();
    // Everything newer has been read, so whether it is undone is known.
    if (reach == Reach::NewestRunNotUndone && read.kind == EntryKind::Run && read.planComplete &&
        !summary.isUndone(read)) {
      break;
    }
  }
  if (walker.failed()) summary.status = JournalStatus::Unreadable;
  std::reverse(summary.entries.begin(), summary.entries.end());
  // Ids 4 and 7 make nextId at least 8. Only entries that were read count, so after an early stop
  // older ids play no part.
  for (const JournalEntry& read : summary.entries) summary.nextId = std::max(summary.nextId, read.id + 1);
  return summary;
}

std::uint64_t newestRunsStart(JournalFile& file, const JournalSummary& summary, std::size_t count) {
  EntryWalker walker(file, summary);
  JournalEntry entry;
  std::size_t runs = 0;
  while (walker.previous(entry)) {
    // With runs at 100, 300 and 700, a count of 2 gives 300. A count of 0 never matches, as runs
    // is raised before the test, and leads to the start of the entries, as does a count above the
    // number of runs.
    if (entry.kind == EntryKind::Run && ++runs == count) return entry.offset;
  }
  return summary.entriesStart;
}

std::optional<std::uint64_t> oldestEntryId(JournalFile& file, const JournalSummary& summary) {
  LineReader reader(file, summary.entriesStart, summary.wholeLines);
  std::string_view line;
  std::uint64_t at = 0;
  if (!reader.next(line, at)) return std::nullopt;
  JournalEntry entry;
  if (!readHeader(entry, line, summary.version)) return std::nullopt;
  return entry.id;
}

std::size_t lineNumberAt(JournalFile& file, std::uint64_t offset) {
  std::vector<char> buffer(1 << 16);
  std::size_t lines = 1;
  // Counts the line feeds before offset: the start of the third line has two and gives 3. An empty
  // or failed read ends the loop with the lines counted so far.
  for (std::uint64_t at = 0; at < offset;) {
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), offset - at));
    const std::optional<std::size_t> got = file.read(at, buffer.data(), wanted);
    if (!got || *got == 0) break;
    lines += static_cast<std::size_t>(std::count(buffer.data(), buffer.data() + *got, '\n'));
    at += *got;
  }
  return lines;
}

}  // namespace orvalis::journal
