// The run journal's format: UTF-8 text, one record per line, fields separated by tabs, after a
// version line. Every record ends with a checksum field: the CRC-32C of the record's bytes before
// that field's tab, as 8 lowercase hex digits, so that a record damaged or edited by hand never
// reads as one the program wrote. Any name round-trips exactly: in a text field "\" is written "\\", a tab "\t", a
// line feed "\n", a carriage return "\r", another control character "\xHH", and a UTF-16 unit
// that is half of no pair (Windows allows them in names) "\uDXXX".
//
//   orvalis-journal<TAB>3                        (no checksum: an older program reads it as newer)
//   run<TAB>id<TAB>time<TAB>folder<TAB>ext<TAB>search<TAB>replace<TAB>subfolders<TAB>all
//   p<TAB>old path<TAB>new path<TAB>identity     a rename the run is about to make, numbered from 1
//                                               (identity: hex "first:second", or a lasting one
//                                               "volume:index:birth"; see FileIdentity)
//   t<TAB>old path<TAB>temporary path<TAB>new path<TAB>identity<TAB>files
//                                               a rename through a temporary name, numbered as a
//                                               p record: the first of a cycle of files renames
//                                               whose other files-1 records follow it; its file
//                                               takes the temporary name first and its new name
//                                               once they are made; files 1: a change of letter
//                                               case alone, made in one step, and through the
//                                               temporary name only where the volume keeps the
//                                               old spelling after it
//   planned<TAB>count                           the plan is complete (count: p and t records);
//                                               renames start after this
//   h<TAB>number                                 that t record's file is at its temporary name
//   d<TAB>number                                 that rename was made
//   undo<TAB>id<TAB>time<TAB>run id              an undo of that run; u<TAB>number: reversed
//                                               (d: a step of a cycle put back where the undo
//                                               could not finish it)
//   resume<TAB>id<TAB>time<TAB>run id            the rest of a cut run; d<TAB>number: made (u:
//                                               a step of a cycle put back, as in a run)
//   end<TAB>outcome<TAB>count<TAB>bytes          completed | failures | stopped | refused | undone
//                                               | kept (a resume that made nothing more: the cut
//                                               run stays as it is, count its renames made);
//                                               bytes: from the entry's first line to this one
//
// Records after a run, undo or resume line belong to it, until the next one. Parsing is strict:
// a line that does not read exactly as written here is damaged, never half understood. Version 1
// had no checksums and no bytes field in its end records; it is read with every other check.
// Version 2 had no t records and no h marks; its lines read the same in version 3.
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

inline constexpr std::string_view kVersionLine = "orvalis-journal\t3\n";
inline constexpr std::string_view kVersionTag = "orvalis-journal";
inline constexpr std::uint64_t kVersion = 3;
inline constexpr std::uint64_t kFirstVersion = 1;

enum class RecordKind { Version, Run, Undo, Resume, Planned, PlanComplete, AtTemporary, Done, Reversed, End };

enum class EndOutcome { Completed, Failures, Stopped, Refused, Undone, Kept };

struct Record {
  RecordKind kind = RecordKind::Version;
  std::uint64_t number = 0;  // Version: the version; Run/Undo/Resume: the entry's id;
                             // Done/Reversed/AtTemporary: the rename's number;
                             // PlanComplete/End: a count
  std::uint64_t run = 0;     // Undo/Resume: the id of the run they act on
  Text time;                 // Run/Undo/Resume
  RenameRequest request;     // Run
  Text oldPath;              // Planned
  Text newPath;              // Planned
  Text temporaryPath;        // Planned: a t record's, empty for a p record's
  std::uint64_t cycleFiles = 0;  // Planned: a t record's files
  FileIdentity identity{};   // Planned
  EndOutcome outcome = EndOutcome::Completed;  // End
  std::uint64_t entryBytes = 0;                // End: where its entry's first line begins, back
};

// The record as one line, its checksum and line feed included.
std::string encode(const Record& record);
// A line without its line feed, as a journal of that version writes it; empty when it is
// damaged. The version line reads the same in every version.
std::optional<Record> decode(std::string_view line, std::uint64_t version = kVersion);
// The line of a record, without its checksum field; empty when the checksum is missing or does
// not match.
std::optional<std::string_view> checkedBody(std::string_view line);

// Pieces of a line, for a writer that builds many records quickly. endLine closes the record
// that begins at line[start]: its checksum and its line feed.
void endLine(std::string& line, std::size_t start);
void appendText(std::string& line, TextView text);
// A text field as appendText wrote it; empty when it is not one.
std::optional<Text> parseTextField(std::string_view field);
void appendNumber(std::string& line, std::uint64_t number);
void appendIdentity(std::string& line, const FileIdentity& identity);
// The identity field on its own; empty when it does not read exactly as appendIdentity writes.
std::optional<FileIdentity> parseIdentity(std::string_view field);

// The time as the journal writes it: UTC, to the second, "2026-12-22T07:40:00Z".
Text timeText(std::chrono::system_clock::time_point time);

}  // namespace orvalis::journal
