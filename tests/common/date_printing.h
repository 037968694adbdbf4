// How a date shows in a failed assertion: "2024-05-03 14:30:15.000".
#pragma once

#include <cstdio>
#include <ostream>

#include "engine/date_format.h"

namespace orvalis {

inline void PrintTo(const DateTime& time, std::ostream* out) {
  // The text takes 23 characters for a four-digit year; snprintf cuts anything longer than the
  // array instead of writing past it.
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", time.year, time.month, time.day, time.hour,
                time.minute, time.second, time.millisecond);
  *out << text;
}

inline void PrintTo(const FileDate& date, std::ostream* out) {
  PrintTo(date.time, out);
  // Indexed by the value of date.from, so the order must follow that enum's.
  static constexpr const char* kFrom[] = {" (Exif)", " (video)", " (modified)", " (created)"};
  *out << kFrom[static_cast<int>(date.from)];
}

}  // namespace orvalis
