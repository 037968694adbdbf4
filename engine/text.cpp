/*
 * Extends the single-unit asciiLower() to whole texts, as a folded copy or a comparison that
 * builds none.
 */
#include "text.h"

#include <algorithm>

namespace orvalis {

Text asciiLower(TextView text) {
  Text lower(text);
  for (char16_t& c : lower) c = asciiLower(c);
  return lower;
}

bool equalsIgnoringAsciiCase(TextView a, TextView b) {
  return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return asciiLower(x) == asciiLower(y); });
}

}  // namespace orvalis
