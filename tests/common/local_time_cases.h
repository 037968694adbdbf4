// Moments and the wall-clock time they had in Central Europe (UTC+1, and UTC+2 from the last
// Sunday of March, 01:00 UTC, to the last Sunday of October, 01:00 UTC), for each platform's
// local time to be held to: the offset is the one in force at the moment, not today's.
#pragma once

#include <cstdint>
#include <ostream>

#include "engine/date_format.h"

namespace orvalis::test {

struct LocalTimeCase {
  const char* name;
  UtcTime moment;
  DateTime local;
};

inline constexpr LocalTimeCase kCentralEuropeanTimes[] = {
    {"winter_is_one_hour_ahead", {1705320000, 0}, {2024, 1, 15, 13, 0, 0, 0}},
    {"summer_is_two_hours_ahead", {1721044800, 0}, {2024, 7, 15, 14, 0, 0, 0}},
    {"the_last_second_before_summer_time", {1711846799, 0}, {2024, 3, 31, 1, 59, 59, 0}},
    {"the_first_second_of_summer_time", {1711846800, 0}, {2024, 3, 31, 3, 0, 0, 0}},
    {"the_last_second_of_summer_time", {1729990799, 0}, {2024, 10, 27, 2, 59, 59, 0}},
    {"the_first_second_after_summer_time", {1729990800, 0}, {2024, 10, 27, 2, 0, 0, 0}},
    {"milliseconds_are_kept", {1705320000, 123}, {2024, 1, 15, 13, 0, 0, 123}},
    {"before_1970", {-3600, 0}, {1970, 1, 1, 0, 0, 0, 0}},
};

inline void PrintTo(const LocalTimeCase& row, std::ostream* out) { *out << row.name; }

// The same zone as POSIX writes it.
inline constexpr const char* kCentralEuropeanZone = "CET-1CEST,M3.5.0,M10.5.0/3";

}  // namespace orvalis::test
