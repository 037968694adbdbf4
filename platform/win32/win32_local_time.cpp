#include "win32_local_time.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace orvalis {

namespace {

// Seconds from 1601-01-01, the epoch of FILETIME, to 1970-01-01.
constexpr std::int64_t kFileTimeToUnix = 11644473600;
constexpr std::int64_t kTicksPerSecond = 10000000;

// The zone's rule for one year: its entry for that year where the system keeps one (zones whose
// rules changed), else the rule the zone gives itself. This is what
// SystemTimeToTzSpecificLocalTimeEx does; Wine 8 lacks that one.
TIME_ZONE_INFORMATION ruleForYear(const DYNAMIC_TIME_ZONE_INFORMATION& zone, USHORT year) {
  TIME_ZONE_INFORMATION rule{};
  if (GetTimeZoneInformationForYear(year, const_cast<DYNAMIC_TIME_ZONE_INFORMATION*>(&zone), &rule)) return rule;
  rule.Bias = zone.Bias;
  std::copy(std::begin(zone.StandardName), std::end(zone.StandardName), rule.StandardName);
  rule.StandardDate = zone.StandardDate;
  rule.StandardBias = zone.StandardBias;
  std::copy(std::begin(zone.DaylightName), std::end(zone.DaylightName), rule.DaylightName);
  rule.DaylightDate = zone.DaylightDate;
  rule.DaylightBias = zone.DaylightBias;
  return rule;
}

}  // namespace

std::optional<DateTime> localTimeIn(const DYNAMIC_TIME_ZONE_INFORMATION& zone, const UtcTime& moment) {
  // A FILETIME holds 1601 to about 30828; SYSTEMTIME only years to 30827.
  if (moment.seconds < -kFileTimeToUnix || moment.seconds > 800000000000 || moment.millisecond < 0 ||
      moment.millisecond > 999) {
    return std::nullopt;
  }
  const std::uint64_t ticks = static_cast<std::uint64_t>(moment.seconds + kFileTimeToUnix) * kTicksPerSecond +
                              static_cast<std::uint64_t>(moment.millisecond) * 10000;
  FILETIME fileTime;
  fileTime.dwLowDateTime = static_cast<DWORD>(ticks);
  fileTime.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  SYSTEMTIME utc, local;
  if (!FileTimeToSystemTime(&fileTime, &utc)) return std::nullopt;
  const TIME_ZONE_INFORMATION rule = ruleForYear(zone, utc.wYear);
  if (!SystemTimeToTzSpecificLocalTime(&rule, &utc, &local)) return std::nullopt;
  return DateTime{local.wYear, local.wMonth,  local.wDay,         local.wHour,
                  local.wMinute, local.wSecond, local.wMilliseconds};
}

std::optional<DateTime> win32LocalTime(const UtcTime& moment) {
  DYNAMIC_TIME_ZONE_INFORMATION zone{};
  if (GetDynamicTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) return std::nullopt;
  return localTimeIn(zone, moment);
}

}  // namespace orvalis
