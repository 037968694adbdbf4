// The journal's checksum: the processor's instruction and the tables agree with CRC-32C's
// published values, at every length and wherever the bytes start.
#include "engine/journal/crc32c.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace orvalis::journal {
namespace {

// Byte i is from + step * i, so counting(31, -1, 32) runs from 31 down to 0.
std::string counting(int from, int step, std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>(from + step * static_cast<int>(i)));
  return bytes;
}

// A mixed pattern long enough for the eight-byte steps and the bytes left after them.
std::string mixed(std::size_t count) {
  std::string bytes;
  // 131 is odd, so no value repeats within 256 bytes; the first three are 7, 138 and 13 (269 &
  // 0xFF).
  for (std::size_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
  return bytes;
}

struct Known {
  const char* name;
  // A std::string carries its own length, so the row of 32 zero bytes is not cut at the first
  // zero.
  std::string bytes;
  std::uint32_t sum;
};

TEST(Crc32c, BothWaysGiveThePublishedValues) {
  const Known known[] = {
      {"check value", "123456789", 0xE3069283u},
      {"empty", "", 0x00000000u},
      {"one byte, no eight-byte step", "a", 0xC1D04330u},
      {"32 zeros (iSCSI)", std::string(32, '\0'), 0x8A9136AAu},
      {"32 ones (iSCSI)", std::string(32, '\xFF'), 0x62A8AB43u},
      {"0 to 31 (iSCSI)", counting(0, 1, 32), 0x46DD794Eu},
      {"31 to 0 (iSCSI)", counting(31, -1, 32), 0x113FDB5Cu},
      {"7 bytes, all left over", mixed(7), 0xF8078C71u},
      {"8 bytes, one step exactly", mixed(8), 0x0E9DB014u},
      {"9 bytes, a step and one over", mixed(9), 0xCBFA65DAu},
      {"15 bytes", mixed(15), 0xA939F375u},
      {"16 bytes", mixed(16), 0x6332CF65u},
      {"17 bytes", mixed(17), 0xE200CBBAu},
      {"63 bytes", mixed(63), 0x768E33DBu},
      {"300 bytes", mixed(300), 0x297F2E1Bu},
  };
  for (const Known& row : known) {
    // Each way is held to the published sum rather than to the other, so a mistake common to both
    // shows as well.
    EXPECT_EQ(crc32c(row.bytes), row.sum) << row.name;
    EXPECT_EQ(crc32cPortable(row.bytes), row.sum) << row.name;
  }
}

TEST(Crc32c, TheSumDoesNotDependOnWhereTheBytesStart) {
  const std::string pattern = mixed(300);
  for (std::size_t start = 0; start < 8; ++start) {
    // The filler moves the same 300 bytes along by 0 to 7 places and the view then skips it, so
    // the expected sum stays that of mixed(300).
    std::string shifted(start, 'x');
    shifted += pattern;
    const std::string_view view = std::string_view(shifted).substr(start);
    EXPECT_EQ(crc32c(view), 0x297F2E1Bu) << "start " << start;
    EXPECT_EQ(crc32cPortable(view), 0x297F2E1Bu) << "start " << start;
  }
}

TEST(Crc32c, TheInstructionAndTheTablesAgreeAtEveryLengthAndStart) {
  // No sums are listed here, only agreement is asked for. With 96 bytes, start 0 covers lengths 0
  // to 96 and start 7 covers 0 to 89, so each count of left-over bytes meets each start.
  const std::string pattern = mixed(96);
  for (std::size_t start = 0; start < 8; ++start)
    for (std::size_t length = 0; start + length <= pattern.size(); ++length) {
      const std::string_view view = std::string_view(pattern).substr(start, length);
      EXPECT_EQ(crc32c(view), crc32cPortable(view)) << "start " << start << ", length " << length;
    }
}

}  // namespace
}  // namespace orvalis::journal
