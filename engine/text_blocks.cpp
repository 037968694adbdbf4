#include "text_blocks.h"

#include <algorithm>

namespace orvalis {

template <typename Unit>
BasicTextBlocks<Unit>::BasicTextBlocks() {
  blocks_.emplace_back().reserve(kFirstBlockUnits);
}

template <typename Unit>
std::uint32_t BasicTextBlocks<Unit>::append(View text) {
  // An empty text takes a unit's room here, so that its place, too, is within its block. The
  // first block grows as a string does; every later one is made whole, or as long as a text
  // longer than a block needs, and then filled.
  if (blocks_.back().size() + std::max<std::size_t>(text.size(), 1) > kBlockUnits) {
    blocks_.emplace_back().reserve(std::max(kBlockUnits, text.size()));
  }
  std::basic_string<Unit>& block = blocks_.back();
  const auto place = static_cast<std::uint32_t>(((blocks_.size() - 1) << kOffsetBits) + block.size());
  block.append(text);
  return place;
}

template <typename Unit>
void BasicTextBlocks<Unit>::overwrite(std::uint32_t place, View text) {
  std::copy(text.begin(), text.end(), blocks_[place >> kOffsetBits].begin() + (place & kOffsetMask));
}

template class BasicTextBlocks<char16_t>;
template class BasicTextBlocks<char>;

}  // namespace orvalis
