// The reader's budget on one file: at most kFileReadLimit bytes in all, and at most
// kStructureReadLimit in one read (one box, chunk, segment or IFD), at any offset within the
// file. Whatever the bytes claim, a read outside the file or past the budget is refused, so a
// damaged or hostile file ends in "no date" after a bounded amount of work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/photo_date/file_bytes.h"

namespace orvalis::photo_date {

inline constexpr std::size_t kFileReadLimit = std::size_t{1} << 20;
inline constexpr std::size_t kStructureReadLimit = std::size_t{64} << 10;

class BoundedReader {
 public:
  explicit BoundedReader(FileBytes& file) : file_(file), size_(file.size()) {}

  std::uint64_t size() const { return size_; }
  // Whether [offset, offset + length) lies within the file, without overflow.
  bool contains(std::uint64_t offset, std::uint64_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }

  // Fills into whole from offset; false when those bytes are not all in the file, are more than
  // one structure's worth, would pass the budget, or could not be read.
  bool read(std::uint64_t offset, std::span<std::uint8_t> into);
  // Reads length bytes at offset, cut to the structure limit and to the file's end, into out;
  // false when nothing could be read.
  bool readUpTo(std::uint64_t offset, std::uint64_t length, std::vector<std::uint8_t>& out);

 private:
  FileBytes& file_;
  std::uint64_t size_;
  std::size_t spent_ = 0;
};

// Numbers stored in either byte order.
inline std::uint16_t readU16(const std::uint8_t* at, bool bigEndian) {
  return bigEndian ? static_cast<std::uint16_t>(at[0] << 8 | at[1]) : static_cast<std::uint16_t>(at[1] << 8 | at[0]);
}
inline std::uint32_t readU32(const std::uint8_t* at, bool bigEndian) {
  return bigEndian ? std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3]
                   : std::uint32_t{at[3]} << 24 | std::uint32_t{at[2]} << 16 | std::uint32_t{at[1]} << 8 | at[0];
}
// A big-endian number of 0 to 8 bytes.
inline std::uint64_t readBigEndian(const std::uint8_t* at, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value = value << 8 | at[i];
  return value;
}

}  // namespace orvalis::photo_date
