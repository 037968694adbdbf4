#include "plan_printer.h"

#include "console.h"

namespace orvalis::cli {

void printPlan(const RenamePlan& plan) {
  for (const PlanRow& row : plan.rows()) {
    const Text path = displayPath(plan.path(row));
    switch (row.kind) {
      case PlanRowKind::RefusedTaken:
        writeLine(Stream::Output, u"refused\ttaken\t" + path + u'\t' + displayPath(plan.newPath(row)));
        break;
      case PlanRowKind::RefusedSame:
        writeLine(Stream::Output, u"refused\tsame\t" + path + u'\t' + displayPath(plan.newPath(row)));
        break;
      case PlanRowKind::RefusedUnlistable:
        writeLine(Stream::Output, u"refused\tunlistable\t" + path);
        break;
      case PlanRowKind::RefusedTooComplex:
        writeLine(Stream::Output, u"refused\tcomplex\t" + path);
        break;
      case PlanRowKind::Rename:
        writeLine(Stream::Output, path + u'\t' + displayPath(plan.newPath(row)));
        break;
      case PlanRowKind::NameTaken:
        writeLine(Stream::Output, u"skipped\t" + path + u'\t' + displayPath(plan.newPath(row)));
        break;
      case PlanRowKind::Unrepresentable:
        writeLine(Stream::Output, u"skipped\t" + path);
        break;
    }
  }
}

}  // namespace orvalis::cli
