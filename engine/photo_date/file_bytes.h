// The one way the photo-date reader reaches a file's bytes: read up to n bytes at an offset of a
// file whose size is known. Whatever gives the bytes (the disk, a test's buffer) implements it;
// the reader never asks for a byte outside [0, size()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <span>

namespace orvalis::photo_date {

class FileBytes {
 public:
  virtual ~FileBytes() = default;
  virtual std::uint64_t size() const = 0;
  // Reads up to into.size() bytes at offset (offset + into.size() <= size()) and returns how
  // many it read: fewer only where the file could not be read further.
  virtual std::size_t read(std::uint64_t offset, std::span<std::uint8_t> into) = 0;
};

// Bytes held in memory, owned by the caller.
class MemoryBytes final : public FileBytes {
 public:
  explicit MemoryBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t size() const override { return bytes_.size(); }
  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> into) override {
    if (offset >= bytes_.size()) return 0;
    const std::size_t count = std::min<std::size_t>(into.size(), bytes_.size() - static_cast<std::size_t>(offset));
    if (count > 0) std::memcpy(into.data(), bytes_.data() + offset, count);
    return count;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace orvalis::photo_date
