// Reads orvalis-cli's arguments: a rename request, or an undo, or the rest of a run cut short.
//
//   --folder DIR [--ext EXT] --search TEXT [--replace TEXT] [--subfolders] [--all] [--dry-run]
//   --undo [--dry-run]
//   --resume
//   --keep
//   each with [--journal FILE] or (a rename only) [--no-journal]
//
// A value is the next argument whatever it looks like (a search text may begin with "-"), or
// follows "=" in the same argument. --help anywhere wins over everything else, then --version
// (print the version and stop) over the rest. The request is taken as typed: normalising and
// validating it is the run's job, not the parser's.
#pragma once

#include <optional>
#include <span>

#include "engine/rename_request.h"
#include "engine/text.h"

namespace orvalis::cli {

enum class Action { Rename, Undo, Resume, Keep };

struct CommandLine {
  Action action = Action::Rename;
  RenameRequest request;
  bool dryRunOn = false;
  std::optional<Text> journal;  // --journal FILE
  bool noJournal = false;
};

enum class ParseOutcome { Run, Help, Version, UsageError };

struct ParseResult {
  ParseOutcome outcome = ParseOutcome::UsageError;
  CommandLine commandLine;
  Text problem;  // for a usage error: one line saying what was wrong
};

// The arguments after the program's own name.
ParseResult parseCommandLine(std::span<const Text> arguments);

}  // namespace orvalis::cli
