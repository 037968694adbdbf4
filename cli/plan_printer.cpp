#include "plan_printer.h"

#include "console.h"

namespace orvalis::cli {

void PlanPrinter::onRow(PlanRowKind kind, const Text& enginePath, const Text& newPath) {
  const Text path = displayPath(enginePath);
  switch (kind) {
    case PlanRowKind::RefusedTaken:
      writeLine(Stream::Output, u"refused\ttaken\t" + path + u'\t' + displayPath(newPath));
      break;
    case PlanRowKind::RefusedSame:
      writeLine(Stream::Output, u"refused\tsame\t" + path + u'\t' + displayPath(newPath));
      break;
    case PlanRowKind::RefusedUnlistable:
      writeLine(Stream::Output, u"refused\tunlistable\t" + path);
      break;
    case PlanRowKind::RefusedTooComplex:
      writeLine(Stream::Output, u"refused\tcomplex\t" + path);
      break;
    case PlanRowKind::Rename:
      writeLine(Stream::Output, path + u'\t' + displayPath(newPath));
      break;
    case PlanRowKind::NameTaken:
      writeLine(Stream::Output, u"skipped\t" + path + u'\t' + displayPath(newPath));
      break;
    case PlanRowKind::Unrepresentable:
      writeLine(Stream::Output, u"skipped\t" + path);
      break;
    case PlanRowKind::UnusableName:
      writeLine(Stream::Output, u"unusable\t" + path + u'\t' + displayPath(newPath));
      break;
  }
}

}  // namespace orvalis::cli
