// The paths a warning lists, in the order a user reads them.
#pragma once

#include <vector>

#include "text.h"

namespace orvalis {

class TextServices;

// In the natural order of whole paths (DSC_2 before DSC_10), where the platform gives one;
// as they came without text services.
std::vector<Text> inNaturalOrder(const std::vector<Text>& paths, const TextServices* order);

}  // namespace orvalis
