// The text services native tests run with: the POSIX implementation itself (ICU), so what a
// test expects of a conversion or of the natural order is what the program does on Linux.
#pragma once

#include "engine/text_services.h"

namespace orvalis::testing {

const TextServices& testTextServices();

}  // namespace orvalis::testing
