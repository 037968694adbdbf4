// The engine's text services on POSIX, from ICU: its transliterators for width and kana, its
// simple case mappings, its NFC normalizer and a root collator with numeric ordering for the
// natural order.
#pragma once

#include <memory>

#include "engine/text_services.h"

namespace orvalis {

// The platform's text services; never null (ICU's data is built into the library).
std::unique_ptr<TextServices> makePlatformTextServices();

}  // namespace orvalis
