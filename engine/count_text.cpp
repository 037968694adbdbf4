/*
 * Writes numbers in decimal, plain or grouped; the grouped form starts from the plain digits and
 * copies them with commas put in between.
 */
#include "count_text.h"

#include <string>

namespace orvalis {

Text numberText(std::uint64_t number) {
  const std::string digits = std::to_string(number);
  // Copying char by char is enough, as the digits are ASCII and have the same values in UTF-16.
  return Text(digits.begin(), digits.end());
}

Text countText(std::uint64_t count) {
  const Text digits = numberText(count);
  Text grouped;
  // A third of the digit count is at least the number of commas, so the text does not grow again
  // while it is filled.
  grouped.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one
    // before index 1 (6 left) and one before index 4 (3 left). The test for i > 0 keeps 123 from
    // becoming ",123".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(u',');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

}  // namespace orvalis
