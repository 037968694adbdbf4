// Joins a folder and a name the way every path of a run is built: folder + "\" + name.
//
// One backslash is always added, even when the folder already ends in one ("C:\" gives
// "C:\\a.txt"): both passes build the same strings, and the duplicate check compares them.
#pragma once

#include "text.h"

namespace orvalis {

Text joinPath(TextView folder, TextView name);

// A joined path taken apart again, at its last "\" (a name holds none): the folder exactly as it
// was joined, trailing "\" included, and the name. A path without one is all name.
struct SplitPath {
  TextView folder;
  TextView name;
};
SplitPath splitPath(TextView path);

}  // namespace orvalis
