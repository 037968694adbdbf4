/*
 * Makes the platform's text services on first use and lends that one instance to callers.
 */
#include "test_text_services.h"

#include <memory>

#include "platform/posix/icu_text_services.h"

namespace orvalis::testing {

const TextServices& testTextServices() {
  static const std::unique_ptr<TextServices> services = makePlatformTextServices();
  return *services;
}

}  // namespace orvalis::testing
