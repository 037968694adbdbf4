/*
 * Copies the paths out in the order of the positions the text services return, leaving the
 * caller's list untouched.
 */
#include "natural_order.h"

#include <string_view>

#include "text_services.h"

namespace orvalis {

std::vector<Text> inNaturalOrder(const std::vector<Text>& paths, const TextServices* order) {
  if (!order) return paths;
  const std::vector<TextView> views(paths.begin(), paths.end());
  std::vector<Text> sorted;
  sorted.reserve(paths.size());
  // Positions index views and paths alike.
  for (const std::size_t position : order->naturalOrder(views)) sorted.push_back(paths[position]);
  return sorted;
}

}  // namespace orvalis
