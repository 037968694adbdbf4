// The run journal's format: UTF-8 text, one record per line, fields separated by tabs, after a
// version line. Any name round-trips exactly: in a text field "\" is written "\\", a tab "\t", a
// line feed "\n", a carriage return "\r", another control character "\xHH", and a UTF-16 unit
// that is half of no pair (Windows allows them in names) "\uDXXX".
//
//   orvalis-journal<TAB>1
//   run<TAB>id<TAB>time<TAB>folder<TAB>ext<TAB>search<TAB>replace<TAB>subfolders<TAB>all
//   p<TAB>old path<TAB>new path<TAB>identity     a rename the run is about to make, numbered from 1
//                                               (identity: hex "first:second", or a lasting one
//                                               "volume:index:birth"; see FileIdentity)
//   planned<TAB>count                           the plan is complete; renames start after this
//   d<TAB>number                                 that rename was made
//   undo<TAB>id<TAB>time<TAB>run id              an undo of that run; u<TAB>number: reversed
//   resume<TAB>id<TAB>time<TAB>run id            the rest of a cut run; d<TAB>number: made
//   end<TAB>outcome<TAB>count                    completed | failures | stopped | refused | undone
//                                               | kept (a resume that made nothing more: the cut
//                                               run stays as it is, count its renames made)
//
// Records after a run, undo or resume line belong to it, until the next one. Parsing is strict:
// a line that does not read exactly as written here is damaged, never half understood.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/file_system.h"
#include "engine/rename_request.h"
#include "engine/text.h"

namespace orvalis::journal {

inline constexpr std::string_view kVersionLine = "orvalis-journal\t1";
inline constexpr std::string_view kVersionTag = "orvalis-journal";
inline constexpr std::uint64_t kVersion = 1;

enum class RecordKind { Version, Run, Undo, Resume, Planned, PlanComplete, Done, Reversed, End };

enum class EndOutcome { Completed, Failures, Stopped, Refused, Undone, Kept };

struct Record {
  RecordKind kind = RecordKind::Version;
  std::uint64_t number = 0;  // Version: the version; Run/Undo/Resume: the entry's id;
                             // Done/Reversed: the rename's number; PlanComplete/End: a count
  std::uint64_t run = 0;     // Undo/Resume: the id of the run they act on
  Text time;                 // Run/Undo/Resume
  RenameRequest request;     // Run
  Text oldPath;              // Planned
  Text newPath;              // Planned
  FileIdentity identity{};   // Planned
  EndOutcome outcome = EndOutcome::Completed;  // End
};

// The record as one line, its line feed included.
std::string encode(const Record& record);
// A line without its line feed; empty when it is damaged.
std::optional<Record> decode(std::string_view line);

// Pieces of a line, for a writer that builds many records quickly.
void appendText(std::string& line, TextView text);
void appendNumber(std::string& line, std::uint64_t number);
void appendIdentity(std::string& line, const FileIdentity& identity);
// The identity field on its own; empty when it does not read exactly as appendIdentity writes.
std::optional<FileIdentity> parseIdentity(std::string_view field);

// The time as the journal writes it: UTC, to the second, "2026-12-22T07:40:00Z".
Text timeText(std::chrono::system_clock::time_point time);

}  // namespace orvalis::journal
