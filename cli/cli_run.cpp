#include "cli_run.h"

#include "command_line.h"
#include "console.h"
#include "console_notifier.h"
#include "engine/messages.h"
#include "engine/rename_plan.h"
#include "engine/rename_run.h"
#include "plan_printer.h"
#include "usage.h"

namespace orvalis::cli {

namespace {

// The usage text ends in a line break of its own; writeLine adds one more.
TextView withoutLastLineBreak(TextView text) {
  return text.ends_with(u'\n') ? text.substr(0, text.size() - 1) : text;
}

}  // namespace

int runCommandLine(std::span<const Text> arguments, Platform& platform) {
  const ParseResult parsed = parseCommandLine(arguments);
  switch (parsed.outcome) {
    case ParseOutcome::Help:
      writeLine(Stream::Output, withoutLastLineBreak(kUsage));
      return kExitCompleted;
    case ParseOutcome::Version:
      writeLine(Stream::Output, kVersionLine);
      return kExitCompleted;
    case ParseOutcome::UsageError:
      writeLine(Stream::Error, parsed.problem);
      writeLine(Stream::Error, withoutLastLineBreak(kUsage));
      return kExitUsage;
    case ParseOutcome::Run:
      break;
  }

  ConsoleNotifier notifier;
  const RenameRequest& request = parsed.commandLine.request;
  if (!platform.folderMayHoldBackslash && request.folder.find(u'\\') != Text::npos) {
    notifier.showWarning(Text(messages::kFolderNotFound));
    return kExitRefused;
  }
  if (parsed.commandLine.dryRunOn) {
    RenamePlan plan;
    switch (planRename(platform.fileSystem, notifier, request, plan)) {
      case PlanOutcome::Planned:
        printPlan(plan);
        return kExitCompleted;
      case PlanOutcome::Refused:
        printPlan(plan);
        return kExitRefused;
      case PlanOutcome::Invalid:
        return kExitRefused;
      case PlanOutcome::Stopped:
        return kExitStopped;
    }
  }
  return exitStatusOf(runRename(platform.fileSystem, notifier, request));
}

int exitStatusOf(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Completed: return kExitCompleted;
    case RunOutcome::CompletedWithFailures: return kExitSomeFailed;
    case RunOutcome::Refused: return kExitRefused;
    case RunOutcome::Stopped: return kExitStopped;
  }
  return kExitRefused;
}

}  // namespace orvalis::cli
