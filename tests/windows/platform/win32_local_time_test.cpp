#include "platform/win32/win32_local_time.h"

#include <gtest/gtest.h>

#include <cwchar>

#include "case_name.h"
#include "date_printing.h"
#include "local_time_cases.h"

namespace orvalis {
namespace {

// Central European time as Windows keeps it: the key name, and the rule for the years with no
// entry of their own.
DYNAMIC_TIME_ZONE_INFORMATION centralEurope() {
  DYNAMIC_TIME_ZONE_INFORMATION zone{};
  zone.Bias = -60;
  std::wcscpy(zone.StandardName, L"W. Europe Standard Time");
  zone.StandardDate.wMonth = 10;  // the last (fifth) Sunday of October, 03:00
  zone.StandardDate.wDayOfWeek = 0;
  zone.StandardDate.wDay = 5;
  zone.StandardDate.wHour = 3;
  std::wcscpy(zone.DaylightName, L"W. Europe Daylight Time");
  zone.DaylightDate.wMonth = 3;  // the last Sunday of March, 02:00
  zone.DaylightDate.wDayOfWeek = 0;
  zone.DaylightDate.wDay = 5;
  zone.DaylightDate.wHour = 2;
  zone.DaylightBias = -60;
  std::wcscpy(zone.TimeZoneKeyName, L"W. Europe Standard Time");
  return zone;
}

class Win32LocalTime : public ::testing::TestWithParam<test::LocalTimeCase> {};

TEST_P(Win32LocalTime, IsTheWallClockTimeByTheZonesRuleAtThatMoment) {
  EXPECT_EQ(localTimeIn(centralEurope(), GetParam().moment), GetParam().local);
}

INSTANTIATE_TEST_SUITE_P(CentralEurope, Win32LocalTime, ::testing::ValuesIn(test::kCentralEuropeanTimes),
                         testing_support::CaseName{});

TEST(Win32LocalTime, IsNoTimeBeforeTheFirstFileTime) {
  EXPECT_EQ(localTimeIn(centralEurope(), UtcTime{-11644473601, 0}), std::nullopt);
}

}  // namespace
}  // namespace orvalis
