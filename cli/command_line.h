// Reads orvalis-cli's arguments: a rename request, or an undo, or the rest of a run cut short.
//
//   [--folder] DIR [--ext EXT] --search TEXT [--replace TEXT] [--subfolders] [--all] [--dry-run]
//   --undo [--dry-run]
//   --resume
//   --keep
//   each with [--journal FILE] or (a rename only) [--no-journal]
//
// A first argument that is no option is the folder (as --folder), and "-" is never one. The
// options most used have a letter too (-n --dry-run, -r --regex, -i --ignore-case,
// -s --subfolders, -a --all, -e --ext, -h --help), and letters combine as getopt reads them:
// -nr is -n -r, and -e takes the rest of its argument or else the next. A value is the next
// argument whatever it looks like (a search text may begin with "-"), or follows "=" in the
// same argument of a long option. --help (or -h) anywhere wins over everything else, then
// --version (print the version and stop) over the rest; no argument at all asks for the short
// usage. The request is taken as typed: normalising and validating it is the run's job, not
// the parser's.
#pragma once

#include <optional>
#include <span>

#include "engine/name_list/name_list.h"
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
  // --export-list FILE: write the selected files' names to FILE instead of renaming them.
  std::optional<Text> exportList;
  bool force = false;       // --force: an existing FILE is written over
  bool ruleGiven = false;   // a search or a conversion: the new names are the rule's
  // --from-list FILE: the new names are the list's, read with --list-encoding's choice.
  std::optional<Text> fromList;
  ListEncodingChoice listEncoding = ListEncodingChoice::Detect;
  // --edit: the list of the selected files opened in the user's editor, then run as read back.
  bool edit = false;
};

enum class ParseOutcome { Run, Help, Version, UsageError, ShortUsage };

struct ParseResult {
  ParseOutcome outcome = ParseOutcome::UsageError;
  CommandLine commandLine;
  Text problem;  // for a usage error: one line saying what was wrong
};

// The arguments after the program's own name.
ParseResult parseCommandLine(std::span<const Text> arguments);

}  // namespace orvalis::cli
