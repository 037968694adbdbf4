// The engine's text services on Windows: LCMapStringEx for width, kana and one-for-one case,
// NormalizeString for NFC, StrCmpLogicalW for Explorer's order and GetStringTypeW for the
// character classes.
#pragma once

#include <memory>

#include "engine/text_services.h"

namespace orvalis {

// The platform's text services; never null.
std::unique_ptr<TextServices> makePlatformTextServices();

}  // namespace orvalis
