// --dry-run's output: the engine's plan, a line per row, fields separated by tabs, paths as the
// platform spells them. Scripts read these lines; usage.h documents them.
//
//   refused<TAB>taken<TAB>old<TAB>new       the new name still holds the search text and is taken
//   refused<TAB>same<TAB>old<TAB>new        one of the files that would share a name
//   refused<TAB>unlistable<TAB>folder       a folder that cannot be listed
//   old<TAB>new                             renamed, in this order
//   via<TAB>old<TAB>temporary<TAB>new       renamed through a temporary name: the first file
//                                           of a cycle (a swap, a rotation), whose second step
//                                           follows the cycle's other lines
//   skipped<TAB>old<TAB>new                 left alone: the new name is taken
//   skipped<TAB>path                        left alone: the platform cannot name it
//   unusable<TAB>old<TAB>new                left alone: the platform cannot give a file the new name
//   refused<TAB>not-found<TAB>path          a list's row naming no file of the folder
//   refused<TAB>listed-twice<TAB>path       a file an earlier row of the list names already
//   refused<TAB>bad-name<TAB>old<TAB>new    a list's row whose names no file can have
//
// A field that holds a control character (U+0000-U+001F, U+007F), a half of a surrogate pair
// standing alone (Windows names may hold one), or begins with a double quote is written in
// double quotes, as git quotes unusual paths, with \\, \", \t, \n, \r, \xHH and \uDXXX
// inside; every other field is written as it is, backslashes and all.
#pragma once

#include <cstdint>

#include "engine/rename_plan.h"

namespace orvalis::cli {

// Writes each row as it is handed over, so that a plan of any size is never held; counts what
// it wrote for the summary a dry run ends with.
class PlanPrinter final : public PlanRowSink {
 public:
  void onRow(PlanRowKind kind, const Text& path, const Text& newPath) override;
  void onRenameVia(const Text& path, const Text& temporaryPath, const Text& newPath) override;
  void onListRefusal(const RowRefusal& row, const Text& path) override;

  // "N 件を変更します（M 件はそのまま）。": the renames, and the files found that keep their
  // names (skipped, unusable).
  Text summary() const;

 private:
  std::uint64_t renames_ = 0;
  std::uint64_t leftAlone_ = 0;
};

// One field of a plan's line, quoted when it must be.
Text planField(TextView shownPath);

}  // namespace orvalis::cli
