#include "text_blocks.h"

#include <algorithm>

namespace orvalis {

template <typename Unit>
BasicTextBlocks<Unit>::BasicTextBlocks() {
  blocks_.emplace_back().reserve(kFirstBlockUnits);
}

template <typename Unit>
std::uint32_t BasicTextBlocks<Unit>::append(View text) {
  std::uint32_t place = 0;
  std::copy(text.begin(), text.end(), appendRoom(text.size(), place));
  return place;
}

template <typename Unit>
Unit* BasicTextBlocks<Unit>::appendRoom(std::size_t length, std::uint32_t& place) {
  // An empty text takes a unit's room here, so that its place, too, is within its block. The
  // first block grows as a string does; every later one is made whole, or as long as a text
  // longer than a block needs, and then filled.
  if (blocks_.back().size() + std::max<std::size_t>(length, 1) > kBlockUnits) {
    blocks_.emplace_back().reserve(std::max(kBlockUnits, length));
  }
  std::basic_string<Unit>& block = blocks_.back();
  const std::size_t start = block.size();
  place = static_cast<std::uint32_t>(((blocks_.size() - 1) << kOffsetBits) + start);
  block.resize(start + length);
  return block.data() + start;
}

template <typename Unit>
void BasicTextBlocks<Unit>::overwrite(std::uint32_t place, View text) {
  std::copy(text.begin(), text.end(), blocks_[place >> kOffsetBits].begin() + (place & kOffsetMask));
}

template class BasicTextBlocks<char16_t>;
template class BasicTextBlocks<char>;

}  // namespace orvalis
