// The engine's LocalTimeOf on Windows: the zone's dynamic rules (GetTimeZoneInformationForYear, as
// SystemTimeToTzSpecificLocalTimeEx applies them), so the offset is the one in force in that year
// and season, not today's.
#pragma once

#include <windows.h>

#include <optional>

#include "engine/date_format.h"

namespace orvalis {

std::optional<DateTime> win32LocalTime(const UtcTime& moment);
// The same in a zone given, so that a zone's rules can be held to a table whatever zone the
// machine is in.
std::optional<DateTime> localTimeIn(const DYNAMIC_TIME_ZONE_INFORMATION& zone, const UtcTime& moment);

}  // namespace orvalis
