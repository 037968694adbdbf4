/*
 * Turns the parsed arguments into one job and that job into an exit status. A rename first has its
 * folder checked, then goes to a list export, an edited list, a dry run or a real run; undo, keep
 * and resume work from the journal alone, which is opened only once the earlier branches have
 * returned. Real runs share a RunControl that carries the stop flag, the progress line and the
 * callbacks into the engine, and the engine's outcome enums are mapped to exit codes at the end.
 * Plan rows and results are kept apart from notes, which go to standard error.
 */
#include "cli_run.h"

#include <cstdint>

#include "command_line.h"
#include "console.h"
#include "console_notifier.h"
#include "engine/checked_request.h"
#include "engine/count_text.h"
#include "engine/journal/journal_reader.h"
#include "engine/journal/keep.h"
#include "engine/journal/recorded_run.h"
#include "engine/journal/run_facts.h"
#include "engine/journal/resume.h"
#include "engine/journal/run_journal.h"
#include "engine/journal/undo.h"
#include "engine/local_time.h"
#include "engine/messages.h"
#include "engine/rename_plan.h"
#include "engine/rename_run.h"
#include "list_export.h"
#include "list_source.h"
#include "plan_printer.h"
#include "progress_line.h"
#include "usage.h"

namespace orvalis::cli {

namespace {

// The usage text ends in a line break of its own; writeLine adds one more.
TextView withoutLastLineBreak(TextView text) {
  // Only one line break is taken off, and an empty text is left alone because ends_with fails
  // first, so size() - 1 cannot wrap.
  return text.ends_with(u'\n') ? text.substr(0, text.size() - 1) : text;
}

// A message about a path: its sentence, then the path (as the user reads paths) on a line of
// its own.
Text aboutPath(TextView sentence, TextView shownPath) {
  Text message(sentence);
  // With no path to show, the sentence stands alone, without a dangling line break.
  if (!shownPath.empty()) {
    message += u'\n';
    message += shownPath;
  }
  return message;
}

// Used both when there is no journal file to begin with and when the run asks whether it may go on
// without one.
Text journalNotWritable(const Text& path) {
  return aboutPath(messages::kJournalCannotBeWritten, displayPath(path)) +
         u"\n記録なしでリネームするには --no-journal を付けてください。";
}

// Names the run by its time and folder and offers the three ways out, since a new rename is
// refused until one of them is taken.
Text cutShortMessage(const journal::JournalEntry& run) {
  return u"前回のリネーム (" + localMinuteText(run.time) + u", " + displayPath(run.request.folder) +
         u") は途中で終わっています。\norvalis-cli --undo で元に戻すか、orvalis-cli --resume で残りをリネームするか、"
         u"orvalis-cli --keep でこのままにしてください。";
}

// Keeping with temporary names left behind still prints the kept message, but exits with 3 so that
// a script can tell. The two refusing outcomes print nothing here. The return after the switch
// serves a value that matches no case.
int keep(Platform& platform, JournalFile& journal) {
  ConsoleNotifier notifier;
  switch (keepCutShortRun(platform.fileSystem, notifier, journal)) {
    case KeepOutcome::Kept:
      writeLine(Stream::Output, messages::kKept);
      return kExitCompleted;
    case KeepOutcome::KeptWithTemporaryNames:
      writeLine(Stream::Output, messages::kKept);
      return kExitSomeFailed;
    case KeepOutcome::NothingToKeep:
    case KeepOutcome::Refused:
      return kExitRefused;
  }
  return kExitRefused;
}

// Shared by the real undo and its dry run. Files left alone do not spoil an undo (0), while a
// failed move back does (3); declined, refused and nothing to undo all give 1.
int undoExitStatus(UndoOutcome outcome) {
  switch (outcome) {
    case UndoOutcome::Undone:
    case UndoOutcome::UndoneWithLeft: return kExitCompleted;
    case UndoOutcome::UndoneWithFailed: return kExitSomeFailed;
    case UndoOutcome::Refused:
    case UndoOutcome::Declined:
    case UndoOutcome::NothingToUndo: return kExitRefused;
    case UndoOutcome::Stopped: return kExitStopped;
    case UndoOutcome::JournalFailed: return kExitJournalFailed;
  }
  return kExitRefused;
}

// Needs no journal, so the control carries just what planning uses: the stop flag, the text rules
// and the local time.
int dryRun(Platform& platform, Notifier& notifier, const RenameRequest& request) {
  RunControl control;
  control.stop = platform.stop;
  control.textServices = platform.textServices;
  control.localTimeOf = platform.localTimeOf;
  PlanPrinter printer;
  switch (streamPlan(platform.fileSystem, notifier, request, printer, control)) {
    case PlanOutcome::Planned:
      // The summary goes to standard error and only after a complete plan, so a refused or stopped
      // one never ends in a count.
      writeLine(Stream::Error, printer.summary());
      return kExitCompleted;
    case PlanOutcome::Refused:
      return kExitRefused;
    case PlanOutcome::Invalid:
      return kExitRefused;
    case PlanOutcome::Stopped:
      return kExitStopped;
  }
  return kExitRefused;
}

// Prints the steps planUndo collected as tab-separated rows. Whatever steps there are get printed,
// even when the outcome is a refusal, so the user can see which names stand in the way.
int undoDryRun(Platform& platform, Notifier& notifier, JournalFile& journal) {
  std::vector<UndoStep> steps;
  const UndoOutcome outcome = planUndo(platform.fileSystem, notifier, journal, steps);
  std::uint64_t movedBack = 0;
  std::uint64_t leftAlone = 0;
  for (const UndoStep& step : steps) {
    (step.kind == UndoStep::Kind::MoveBack ? movedBack : leftAlone) += 1;
    const Text from = planField(displayPath(step.from));
    const Text to = planField(displayPath(step.to));
    switch (step.kind) {
      case UndoStep::Kind::MoveBack:
        // A move by way of a middle name gets a row of its own shape: "via", from, through, to. A
        // direct move has just from and to.
        if (!step.through.empty()) {
          writeLine(Stream::Output, u"via\t" + from + u'\t' + planField(displayPath(step.through)) + u'\t' + to);
        } else {
          writeLine(Stream::Output, from + u'\t' + to);
        }
        break;
      case UndoStep::Kind::LeftAlone: writeLine(Stream::Output, u"skipped\t" + from + u'\t' + to); break;
      case UndoStep::Kind::OriginalNameTaken:
        writeLine(Stream::Output, u"refused\ttaken\t" + from + u'\t' + to);
        break;
    }
  }
  // The count is written only when the undo could go through. Three steps to move back and one
  // left alone give 3 件 changed and 1 件 left as it is.
  if (outcome == UndoOutcome::Undone || outcome == UndoOutcome::UndoneWithLeft) {
    writeLine(Stream::Error, countText(movedBack) + u" 件を変更します（" + countText(leftAlone) + u" 件はそのまま）。");
  }
  return undoExitStatus(outcome);
}

constexpr TextView kUndoHint = u"元に戻すには orvalis-cli --undo を実行してください。";

// Holds the completion message back until the run has told how many files it renamed: the word
// of a run that renamed none is a note on standard error, not a result on standard output.
class RunNotifier final : public Notifier {
 public:
  explicit RunNotifier(ConsoleNotifier& console) : console_(console) {}
  // Warnings are passed on at once; only the completion message waits.
  void showWarning(const Text& message) override { console_.showWarning(message); }
  void showCompletion(const Text& message) override { completion_ = message; }
  void finish(std::size_t renamed) {
    // A run that was refused before it had a completion message leaves nothing to say here.
    if (!completion_) return;
    if (renamed == 0) {
      console_.showWarning(*completion_);
    } else {
      console_.showCompletion(*completion_);
    }
  }

 private:
  // Held by reference, so the console notifier must outlive this one; rename() declares it first.
  ConsoleNotifier& console_;
  std::optional<Text> completion_;
};

// Points the control at a local counter for the length of the run, and calls finish only after
// runRename has returned, when the count is final. A null journal means a run that keeps no
// record.
int runAndSay(Platform& platform, const RenameRequest& request, RunControl& control, RunNotifier& notifier,
              RunJournal* journal) {
  std::size_t renamed = 0;
  control.renamedCount = &renamed;
  const RunOutcome outcome = runRename(platform.fileSystem, notifier, request, control, journal);
  notifier.finish(renamed);
  return exitStatusOf(outcome);
}

// The progress line, console and notifier are declared in the order in which each refers to the
// one before, so they are destroyed in the reverse order.
int rename(Platform& platform, const CommandLine& commandLine, JournalChoice& journal) {
  ProgressLine progress;
  ConsoleNotifier console(&progress);
  RunNotifier notifier(console);
  RunControl control;
  control.stop = platform.stop;
  control.progress = &progress;
  control.textServices = platform.textServices;
  control.localTimeOf = platform.localTimeOf;
  control.undoHint = kUndoHint;
  // Has to come before the test of journal.file: without a journal wanted, a missing file is no
  // reason to refuse.
  if (commandLine.noJournal) return runAndSay(platform, commandLine.request, control, notifier, nullptr);

  if (!journal.file) {
    notifier.showWarning(journalNotWritable(journal.path));
    return kExitRefused;
  }
  RunJournal runJournal(*journal.file);
  const journal::JournalSummary* summary = runJournal.read();
  // Only a busy lock ends the job here. A null summary for another reason goes on to the run,
  // which has the callbacks set below.
  if (!summary && runJournal.lockResult() == LockResult::Busy) {
    notifier.showWarning(Text(messages::kJournalBusy));
    return kExitRefused;
  }
  control.journalPath = displayPath(journal.path);
  // Both callbacks capture locals by reference, which is sound because the run ends before this
  // function returns.
  control.refusedForCutShortRun = [&](const journal::JournalEntry& run) { notifier.showWarning(cutShortMessage(run)); };
  control.renameWithoutJournal = [&] {
    notifier.showWarning(journalNotWritable(journal.path));
    // Answers no: renaming without a record has to be asked for with --no-journal.
    return false;
  };
  return runAndSay(platform, commandLine.request, control, notifier, &runJournal);
}

// --edit: the list edited, then run (or printed) as --from-list would; the temporary file is
// removed once a run has used it, and kept, its path said, when the job did not go through.
int runEditedList(Platform& platform, Notifier& notifier, CommandLine& commandLine) {
  Text edited;
  // A status from editList ends the job there; without one, the edited list has replaced the
  // request in commandLine and edited names its file.
  if (const std::optional<int> status = editList(platform, notifier, commandLine, edited)) return *status;
  int status = kExitRefused;
  if (commandLine.dryRunOn) {
    status = dryRun(platform, notifier, commandLine.request);
  } else {
    JournalChoice journal = platform.openJournal(commandLine.journal);
    status = rename(platform, commandLine, journal);
  }
  // Exit 0 or 3 means the list was used up. A dry run, a refusal (1), a journal failure (4) or a
  // stop (130) keeps the file, so the user's edits are not lost.
  if (!commandLine.dryRunOn && (status == kExitCompleted || status == kExitSomeFailed)) {
    removeTemporaryList(edited);
  } else {
    notifier.showWarning(keptListMessage(edited));
  }
  return status;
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
    case ParseOutcome::ShortUsage:
      // Running with no arguments is a usage error, so the synopsis goes to standard error with
      // exit 2, unlike --help.
      writeLine(Stream::Error, withoutLastLineBreak(kSynopsis));
      writeLine(Stream::Error, u"詳しくは orvalis-cli --help");
      return kExitUsage;
    case ParseOutcome::UsageError:
      // One line on what is wrong and where to read more, as command-line tools say it.
      writeLine(Stream::Error, u"orvalis-cli: " + parsed.problem);
      writeLine(Stream::Error, u"詳しくは orvalis-cli --help");
      return kExitUsage;
    case ParseOutcome::Run:
      break;
  }

  // A copy that can be changed, because reading or editing a list rewrites its request.
  CommandLine commandLine = parsed.commandLine;
  ConsoleNotifier notifier;
  if (commandLine.action == Action::Rename) {
    // A reference, not a copy: the dry run below must see what takeListFile puts into
    // commandLine.request.
    const RenameRequest& request = commandLine.request;
    // Checked here as the run checks it first, so that the message can name the folder as the
    // run would look for it, whole and clean; one with a "\\" where that is a character of a
    // name, which no path reaches, whole but as typed.
    const bool unreachable = !platform.folderMayHoldBackslash && request.folder.find(u'\\') != Text::npos;
    const Text whole = request.folder.empty() ? Text() : platform.fileSystem.wholePath(request.folder);
    const Text folder = unreachable ? whole : cleanPath(whole);
    // The empty test comes before the file system calls, so --folder "" is reported as not found
    // without asking about an empty path.
    if (unreachable || folder.empty() || !platform.fileSystem.exists(folder) || !platform.fileSystem.isDirectory(folder)) {
      // Written as it is: the notifier would show a "\\" of the name as a separator.
      writeLine(Stream::Error, aboutPath(messages::kFolderNotFound, folder));
      return kExitRefused;
    }
    if (commandLine.exportList) {
      return exportList(platform, notifier, request, commandLine.ruleGiven, *commandLine.exportList, commandLine.force);
    }
    if (commandLine.fromList &&
        !takeListFile(platform, notifier, *commandLine.fromList, commandLine.listEncoding, commandLine.request)) {
      return kExitRefused;
    }
    // Comes before the dry-run test because an edited list does its own dry run after the editing.
    if (commandLine.edit) return runEditedList(platform, notifier, commandLine);
    if (commandLine.dryRunOn) return dryRun(platform, notifier, request);
  }

  // Opened this late so that exports and dry runs of a rename never touch a journal.
  JournalChoice journal = platform.openJournal(commandLine.journal);
  if (commandLine.action == Action::Rename) return rename(platform, commandLine, journal);
  // Undo, keep and resume have nothing to work on without a journal file. A rename has already
  // gone its own way, with its own message.
  if (!journal.file) {
    notifier.showWarning(aboutPath(messages::kJournalUnreadable, displayPath(journal.path)));
    return kExitRefused;
  }
  if (commandLine.action == Action::Undo) {
    if (commandLine.dryRunOn) return undoDryRun(platform, notifier, *journal.file);
    ProgressLine progress;
    ConsoleNotifier undoNotifier(&progress);
    RunControl control{platform.stop, &progress, {}};
    // Said, not asked: a script has no one to answer.
    control.confirmUndo = [&undoNotifier](const journal::RunFacts& run) {
      undoNotifier.showWarning(messages::undoStatementMessage(localMinuteText(run.time), run.folder, run.made));
      return true;
    };
    return undoExitStatus(undoNewestRun(platform.fileSystem, undoNotifier, *journal.file, control));
  }
  if (commandLine.action == Action::Keep) return keep(platform, *journal.file);
  // Rename, undo and keep have returned by now, so what remains is resume.
  ProgressLine progress;
  ConsoleNotifier resumeNotifier(&progress);
  RunControl resumeControl;
  resumeControl.stop = platform.stop;
  resumeControl.progress = &progress;
  resumeControl.undoHint = kUndoHint;
  return exitStatusOf(resumeCutShortRun(platform.fileSystem, resumeNotifier, *journal.file, resumeControl));
}

// Used for renames and resumes alike. Completed with failures is 3, not 1: the run did go through.
int exitStatusOf(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Completed: return kExitCompleted;
    case RunOutcome::CompletedWithFailures: return kExitSomeFailed;
    case RunOutcome::Refused: return kExitRefused;
    case RunOutcome::Stopped: return kExitStopped;
    case RunOutcome::JournalFailed: return kExitJournalFailed;
  }
  return kExitRefused;
}

}  // namespace orvalis::cli
