/*
 * Converts UTC seconds to local calendar fields, giving no result when time_t or localtime_r
 * cannot represent the moment.
 */
#include "posix_local_time.h"

#include <ctime>
#include <limits>

namespace orvalis {

std::optional<DateTime> posixLocalTime(const UtcTime& moment) {
  if (moment.seconds < std::numeric_limits<std::time_t>::min() ||
      moment.seconds > std::numeric_limits<std::time_t>::max()) {
    return std::nullopt;
  }
  const std::time_t time = static_cast<std::time_t>(moment.seconds);
  std::tm local{};
  if (!localtime_r(&time, &local)) return std::nullopt;
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min,        local.tm_sec,      moment.millisecond};
}

}  // namespace orvalis
