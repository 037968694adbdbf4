// The text services of the platform a test program runs on: ICU natively, the Win32 API under
// Wine, so one test source holds both to the same cases.
#pragma once

#include <memory>

#include "engine/text_services.h"

#ifdef _WIN32
#include "platform/win32/win32_text_services.h"
#else
#include "platform/posix/icu_text_services.h"
#endif

namespace orvalis::testing_support {

inline const TextServices& platformTextServices() {
  static const std::unique_ptr<TextServices> made = makePlatformTextServices();
  return *made;
}

}  // namespace orvalis::testing_support
