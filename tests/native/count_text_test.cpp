#include "engine/count_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace orvalis {
namespace {

TEST(CountText, GroupsDigitsByThreeWithACommaAndNumbersKeepPlainDigits) {
  struct Row {
    std::uint64_t count;
    const char16_t* expected;
  };
  const Row rows[] = {
      {0, u"0"},                                              // nothing: no separator
      {999, u"999"},                                          // the widest count without one
      {1000, u"1,000"},                                       // the first count with one
      {1001, u"1,001"},                                       // zeros inside a group are kept
      {100000, u"100,000"},                                   // a full leading group
      {1234567, u"1,234,567"},                                // two separators
      {std::numeric_limits<std::uint64_t>::max(), u"18,446,744,073,709,551,615"},  // the largest
  };
  for (const Row& row : rows) EXPECT_EQ(countText(row.count), row.expected) << row.count;
  EXPECT_EQ(numberText(1001), u"1001");
}

}  // namespace
}  // namespace orvalis
