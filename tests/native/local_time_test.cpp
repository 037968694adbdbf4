#include "engine/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace orvalis {
namespace {

// The time zone of the process, for one test, put back afterwards.
class InTimeZone {
 public:
  explicit InTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~InTimeZone() {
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

TEST(LocalMinuteText, ShowsTheJournalsUtcTimeAsLocalTimeToTheMinute) {
  {
    const InTimeZone tokyo("JST-9");
    EXPECT_EQ(localMinuteText(u"2026-12-22T07:40:59Z"), u"2026/12/22 16:40");  // seconds dropped
    EXPECT_EQ(localMinuteText(u"2026-12-31T20:05:00Z"), u"2027/01/01 05:05");  // into the next year
  }
  const InTimeZone utc("UTC0");
  EXPECT_EQ(localMinuteText(u"2026-02-28T23:59:00Z"), u"2026/02/28 23:59");
  // Not the journal's form: shown as it is.
  EXPECT_EQ(localMinuteText(u"2026-02-30T00:00:00Z"), u"2026-02-30T00:00:00Z");  // no such day
  EXPECT_EQ(localMinuteText(u"2026-12-22 07:40"), u"2026-12-22 07:40");
  EXPECT_EQ(localMinuteText(u""), u"");
}

}  // namespace
}  // namespace orvalis
