#include "engine/photo_date/bounded_reader.h"

#include <algorithm>

namespace orvalis::photo_date {

bool BoundedReader::read(std::uint64_t offset, std::span<std::uint8_t> into) {
  if (into.size() > kStructureReadLimit || !contains(offset, into.size())) return false;
  if (into.size() > kFileReadLimit - spent_) {
    // Once spent, the budget stays spent: what follows in the file is not looked at.
    spent_ = kFileReadLimit;
    return false;
  }
  spent_ += into.size();
  return into.empty() || file_.read(offset, into) == into.size();
}

bool BoundedReader::readUpTo(std::uint64_t offset, std::uint64_t length, std::vector<std::uint8_t>& out) {
  if (offset >= size_) return false;
  const std::uint64_t count = std::min<std::uint64_t>({length, size_ - offset, kStructureReadLimit});
  out.resize(static_cast<std::size_t>(count));
  return count > 0 && read(offset, out);
}

}  // namespace orvalis::photo_date
