#include "journal_upkeep.h"

#include <algorithm>
#include <string>

#include "engine/journal/journal_format.h"
#include "engine/journal/line_reading.h"

namespace orvalis::journal {

namespace {

constexpr std::size_t kPieceBytes = 1 << 20;

// The journal from `from` on, behind a version line of this version.
PieceSource keptPart(JournalFile& file, std::uint64_t from, std::uint64_t limit) {
  return [&file, from, limit, head = true, at = from](std::string& piece) mutable {
    piece.clear();
    if (head) {
      head = false;
      piece = kVersionLine;
      return true;
    }
    if (at >= limit) return true;
    piece.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kPieceBytes, limit - at)));
    const std::optional<std::size_t> got = file.read(at, piece.data(), piece.size());
    if (!got || *got == 0) return false;
    piece.resize(*got);
    at += *got;
    return true;
  };
}

// An older journal as this version writes it: every record that reads well written again (from
// version 1, now with its checksum and an end record with its entry's length; from version 2, as
// it was); a line that does not read is kept as it was, where it still reads as damage.
struct Upgrade {
  Upgrade(JournalFile& file, const JournalSummary& summary)
      : lines(file, summary.entriesStart, summary.wholeLines), version(summary.version) {}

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
      std::optional<Record> record = decode(line, version);
      if (!record || record->kind == RecordKind::Version) {
        piece += line;
        piece.push_back('\n');
      } else {
        if (record->kind == RecordKind::Run || record->kind == RecordKind::Undo || record->kind == RecordKind::Resume) {
          entryStart = written + before;
        } else if (record->kind == RecordKind::End) {
          record->entryBytes = written + before - entryStart;
        }
        piece += encode(*record);
      }
    }
    written += piece.size();
    return !lines.failed();
  }

  LineReader lines;
  std::uint64_t version;
  bool head = true;
  std::uint64_t written = 0;
  std::uint64_t entryStart = 0;
};

}  // namespace

std::optional<EntryPlace> makeReadyForEntry(JournalFile& file, const JournalSummary& summary, bool forRun) {
  if (summary.status != JournalStatus::Readable) return std::nullopt;
  EntryPlace place;
  if (summary.length == 0) {
    place.at = kVersionLine.size();
    if (!file.append(kVersionLine)) return std::nullopt;
    return place;
  }
  if (summary.wholeLines == 0) {
    // No whole line: a first write cut short. It starts again with the version line, in one step.
    place.at = kVersionLine.size();
    if (!file.replace(keptPart(file, 0, 0))) return std::nullopt;
    return place;
  }
  JournalSummary current = summary;
  if (summary.version < kVersion) {
    Upgrade upgrade(file, summary);
    if (!file.replace([&upgrade](std::string& piece) { return upgrade.next(piece); })) return std::nullopt;
    place.rewrote = true;
    current = readSummary(file);
    if (current.status != JournalStatus::Readable) return std::nullopt;
  }
  if (current.length != current.wholeLines && !file.truncate(current.wholeLines)) return std::nullopt;
  place.at = current.wholeLines;
  if (!forRun) return place;
  const std::optional<std::uint64_t> oldest = oldestEntryId(file, current);
  if (!oldest || current.nextId < *oldest + kEntriesBeforeTrim) return place;
  const std::uint64_t from = newestRunsStart(file, current, kRunsKept - 1);
  if (from <= current.entriesStart) return place;
  if (!file.replace(keptPart(file, from, current.wholeLines))) return std::nullopt;
  place.rewrote = true;
  place.at = kVersionLine.size() + (current.wholeLines - from);
  return place;
}


}  // namespace orvalis::journal
