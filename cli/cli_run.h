// orvalis-cli from its arguments to its exit status, the same on every platform: parse, then a
// whole rename run through the engine, or a dry run that prints the plan.
//
// Exit status: 0 after the completion message (or, with --dry-run, the whole plan) and after
// --help; 1 when validation or the check pass refused the job; 2 for a usage error, after a
// line on what was wrong and the usage text on standard error.
#pragma once

#include <functional>
#include <span>

#include "engine/file_system.h"
#include "engine/rename_request.h"
#include "engine/text.h"

namespace orvalis::cli {

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;

struct Platform {
  FileSystem& fileSystem;
  bool ignoresAsciiCase = false;  // how the volume matches names, for the dry run's stand-in
  // False where "\" is a character of names rather than a separator: a folder typed with one
  // is then one the adapter cannot reach, and the run stops as for a folder not found.
  bool folderMayHoldBackslash = true;
  // Called before a dry run walks its plan, with the request it plans.
  std::function<void(const RenameRequest&)> beforePlan;
};

// The arguments after the program's own name.
int runCommandLine(std::span<const Text> arguments, Platform& platform);

}  // namespace orvalis::cli
