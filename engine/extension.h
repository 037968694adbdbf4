// The extension of a file name as the Windows shell finds it: from the last "." to the end,
// unless a space or a backslash comes after that dot, in which case the name has none.
//
// "x.tar.gz" has ".gz", "README" and "a.b c" have "", ".profile" has ".profile", "a." has ".".
// The result is a view into the name given.
#pragma once

#include "text.h"

namespace orvalis {

TextView findExtension(TextView name);

}  // namespace orvalis
