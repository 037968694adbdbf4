// orvalis-cli from its arguments to its exit status, the same on every platform: parse, then a
// whole rename run through the engine, or a dry run that prints the plan.
//
// Exit status: 0 when every planned rename was made (with --dry-run: the plan was written; with
// --undo: the run was undone, files that were gone left as they are) and after --help; 1 when
// the job was refused, by validation, by either pass, for want of a journal, or because the
// last run was cut short (nothing of it changed, unless the tree changed between the passes),
// and when there is nothing to undo or resume; 2 for a usage error, after a line on what was
// wrong and the usage text on standard error; 3 when the run went through but some renames
// failed or some names could not be handled; 4 when a run, an undo or a resume stopped because
// its journal stopped taking writes (a full disk, a volume gone): undo or resume then go on as
// after a kill; 130 when it was stopped.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "engine/date_format.h"
#include "engine/file_system.h"
#include "engine/journal/journal_file.h"
#include "engine/rename_request.h"
#include "engine/rename_run.h"
#include "engine/text.h"

namespace orvalis::cli {

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitSomeFailed = 3;
inline constexpr int kExitJournalFailed = 4;
inline constexpr int kExitStopped = 130;

// The journal a run, an undo or a resume works with, and its path as the messages show it.
struct JournalChoice {
  std::unique_ptr<JournalFile> file;  // empty when there is no path to keep it at
  Text path;
};

struct Platform {
  FileSystem& fileSystem;
  // False where "\" is a character of names rather than a separator: a folder typed with one
  // is then one the adapter cannot reach, and the run stops as for a folder not found.
  bool folderMayHoldBackslash = true;
  // The journal at the path given with --journal, or at the platform's default place.
  std::function<JournalChoice(const std::optional<Text>& path)> openJournal;
  // Set when the user asks the program to stop (see stop_signal.h); may be empty.
  const std::atomic<bool>* stop = nullptr;
  // The platform's text rules, which every request but the classic one needs.
  const TextServices* textServices = nullptr;
  // The platform's local time of a moment, which a request with dates needs.
  LocalTimeOf localTimeOf = nullptr;
};

// The arguments after the program's own name.
int runCommandLine(std::span<const Text> arguments, Platform& platform);

int exitStatusOf(RunOutcome outcome);

}  // namespace orvalis::cli
