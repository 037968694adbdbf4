// The engine's LocalTimeOf on POSIX: localtime_r, which applies the zone's rule (TZ, else
// /etc/localtime) in force at the moment given, so a winter photo is not shifted by summer time.
#pragma once

#include <optional>

#include "engine/date_format.h"

namespace orvalis {

std::optional<DateTime> posixLocalTime(const UtcTime& moment);

}  // namespace orvalis
