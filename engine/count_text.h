// A count as people read it: digits grouped by three with a comma, "1,001", the way every
// count the program shows is written. Line numbers, character positions and machine-readable
// records keep their plain digits (numberText).
#pragma once

#include <cstdint>

#include "text.h"

namespace orvalis {

Text countText(std::uint64_t count);

// Plain digits, for what is a position rather than an amount.
Text numberText(std::uint64_t number);

}  // namespace orvalis
