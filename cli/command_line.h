// Reads orvalis-cli's arguments into one rename request.
//
//   --folder DIR [--ext EXT] --search TEXT [--replace TEXT] [--subfolders] [--all] [--dry-run]
//
// A value is the next argument whatever it looks like (a search text may begin with "-"), or
// follows "=" in the same argument. --help anywhere wins over everything else, then --version
// (print the version and stop) over the rest. The request is
// taken as typed: normalising and validating it is the run's job, not the parser's.
#pragma once

#include <span>

#include "engine/rename_request.h"
#include "engine/text.h"

namespace orvalis::cli {

struct CommandLine {
  RenameRequest request;
  bool dryRunOn = false;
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
