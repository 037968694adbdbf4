/*
 * Turns the engine's plan rows into tab-separated lines on standard output, writing each as it
 * arrives and keeping only two running counts. Engine paths are first put in display form and then
 * quoted where the line format needs it. The counts feed the closing summary, so that is to be
 * asked for after the last row.
 */
#include "plan_printer.h"

#include "console.h"
#include "engine/count_text.h"
#include "engine/spelled_text.h"

namespace orvalis::cli {

namespace {

Text fieldOf(TextView enginePath) { return planField(displayPath(enginePath)); }

}  // namespace

// Quoting starts only for a leading quote or an unsafe unit, but once it starts, backslashes and
// quotes are escaped as well so that the field can be read back. Thus a\b stays as it is, a name
// with a tab between a and b becomes "a\tb", and "x" becomes "\"x\"". The leading quote must
// trigger it, or a plain name would look like a quoted field.
Text planField(TextView shownPath) {
  // What would split the line or the field, or could not be written as it is.
  const Spelling unsafe{.controls = true, .loneSurrogates = kLoneSurrogatesAreNameUnits};
  if (!shownPath.starts_with(u'"') && !holdsSpelled(shownPath, unsafe)) return Text(shownPath);
  Spelling quoted = unsafe;
  quoted.backslash = true;
  quoted.quote = true;
  Text field(1, u'"');
  appendSpelledOut(field, shownPath, quoted);
  field += u'"';
  return field;
}

// Refused rows raise neither count, as they are reasons not to run. The rows that carry only one
// path do not look at newPath.
void PlanPrinter::onRow(PlanRowKind kind, const Text& enginePath, const Text& newPath) {
  const Text path = fieldOf(enginePath);
  switch (kind) {
    case PlanRowKind::RefusedTaken:
      writeLine(Stream::Output, u"refused\ttaken\t" + path + u'\t' + fieldOf(newPath));
      break;
    case PlanRowKind::RefusedSame:
      writeLine(Stream::Output, u"refused\tsame\t" + path + u'\t' + fieldOf(newPath));
      break;
    case PlanRowKind::RefusedUnlistable:
      writeLine(Stream::Output, u"refused\tunlistable\t" + path);
      break;
    case PlanRowKind::RefusedTooComplex:
      writeLine(Stream::Output, u"refused\tcomplex\t" + path);
      break;
    case PlanRowKind::Rename:
      ++renames_;
      writeLine(Stream::Output, path + u'\t' + fieldOf(newPath));
      break;
    case PlanRowKind::NameTaken:
      ++leftAlone_;
      writeLine(Stream::Output, u"skipped\t" + path + u'\t' + fieldOf(newPath));
      break;
    case PlanRowKind::Unrepresentable:
      ++leftAlone_;
      writeLine(Stream::Output, u"skipped\t" + path);
      break;
    case PlanRowKind::UnusableName:
      ++leftAlone_;
      writeLine(Stream::Output, u"unusable\t" + path + u'\t' + fieldOf(newPath));
      break;
    case PlanRowKind::NoDate:
      ++leftAlone_;
      writeLine(Stream::Output, u"no-date\t" + path);
      break;
    case PlanRowKind::LeftOut:
      // Left alone by the user's choice: nothing to say of it.
      break;
  }
}

// Counts as one rename although the line carries three paths.
void PlanPrinter::onRenameVia(const Text& enginePath, const Text& temporaryPath, const Text& newPath) {
  ++renames_;
  writeLine(Stream::Output, u"via\t" + fieldOf(enginePath) + u'\t' + fieldOf(temporaryPath) + u'\t' + fieldOf(newPath));
}

// Leaves both counts alone. Any problem other than the two named ones is written as bad-name, so a
// new RowProblem value would land there unless it gets its own case.
void PlanPrinter::onListRefusal(const RowRefusal& row, const Text& path) {
  switch (row.problem) {
    case RowProblem::NotFound: writeLine(Stream::Output, u"refused\tnot-found\t" + fieldOf(path)); return;
    case RowProblem::ListedTwice: writeLine(Stream::Output, u"refused\tlisted-twice\t" + fieldOf(path)); return;
    default:
      // The new name as the row wrote it: it may hold a separator, so it is no path.
      writeLine(Stream::Output, u"refused\tbad-name\t" + fieldOf(path) + u'\t' + planField(row.newName));
      return;
  }
}

// After three Rename rows, one onRenameVia and two NameTaken rows, the counts are 4 and 2. LeftOut
// rows and refusals appear in neither.
Text PlanPrinter::summary() const {
  return countText(renames_) + u" 件を変更します（" + countText(leftAlone_) + u" 件はそのまま）。";
}

}  // namespace orvalis::cli
