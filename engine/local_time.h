// A time the journal recorded, as a person reads it: local time, to the minute,
// "2026/12/22 16:40". The journal writes UTC ("2026-12-22T07:40:00Z", journal::timeText).
#pragma once

#include "text.h"

namespace orvalis {

// Text that is not a time in the journal's form is returned as it is.
Text localMinuteText(TextView journalTime);

}  // namespace orvalis
