/*
 * Sets the process's TZ to a Central European rule around each case and checks posixLocalTime
 * against a table of moments and their wall-clock times, then puts the former zone back for the
 * tests that follow.
 */
#include "platform/posix/posix_local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "case_name.h"
#include "local_time_cases.h"
#include "date_printing.h"

namespace orvalis {
namespace {

using test::LocalTimeCase;

class PosixLocalTime : public ::testing::TestWithParam<LocalTimeCase> {
 protected:
  void SetUp() override {
    // Copied, since the setenv below may invalidate the pointer getenv gave.
    if (const char* zone = std::getenv("TZ")) saved_ = zone;
    setenv("TZ", test::kCentralEuropeanZone, 1);
    tzset();
  }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST_P(PosixLocalTime, IsTheWallClockTimeByTheZonesRuleAtThatMoment) {
  EXPECT_EQ(posixLocalTime(GetParam().moment), GetParam().local);
}

INSTANTIATE_TEST_SUITE_P(CentralEurope, PosixLocalTime, ::testing::ValuesIn(test::kCentralEuropeanTimes),
                         testing_support::CaseName{});

}  // namespace
}  // namespace orvalis
