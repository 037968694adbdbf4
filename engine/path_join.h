// Joins a folder and a name the way every path of a run is built: folder + "\" + name.
//
// One backslash is always added, even when the folder already ends in one ("C:\" gives
// "C:\\a.txt"): both passes build the same strings, and the duplicate check compares them.
#pragma once

#include "text.h"

namespace orvalis {

Text joinPath(TextView folder, TextView name);

}  // namespace orvalis
