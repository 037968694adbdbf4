// The zone the Windows tests run in: scripts/test.sh starts Wine in Central European time (UTC+1,
// and UTC+2 from the last Sunday of March to the last Sunday of October) before the prefix's
// server starts, so that a test can hold a file time, or a video's UTC time, to the wall-clock
// time that moment had there, by the rule in force at the moment.
#pragma once

#include <windows.h>

namespace orvalis::testing {

inline bool inCentralEuropeanTime() {
  DYNAMIC_TIME_ZONE_INFORMATION zone{};
  return GetDynamicTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID && zone.Bias == -60 &&
         zone.DaylightBias == -60 && zone.DaylightDate.wMonth == 3 && zone.StandardDate.wMonth == 10;
}

inline constexpr const char* kNotInCentralEuropeanTime =
    "not in Central European time: scripts/test.sh runs Wine with TZ=CET-1CEST,M3.5.0,M10.5.0/3";

}  // namespace orvalis::testing
