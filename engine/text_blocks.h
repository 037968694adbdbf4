// Many short texts kept end to end, rather than one allocation apiece: a folder of a million
// names would otherwise cost a million allocations, each with its own overhead, and a vector of
// strings that holds its old and new copies at once while it grows.
//
// A text is found again by the place append() gave it and its length. Blocks never move once
// made, so a folder's texts take no more than one block of slack; a first small block spares the
// many small folders a whole block each. A view stays good until the next append.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvalis {

template <typename Unit>
class BasicTextBlocks {
 public:
  using View = std::basic_string_view<Unit>;

  BasicTextBlocks();
  // The new text's place.
  std::uint32_t append(View text);
  // Room for a text of length units at the end, for the caller to write into at once (the
  // pointer, good until the next append); its place in place.
  Unit* appendRoom(std::size_t length, std::uint32_t& place);
  View view(std::uint32_t place, std::size_t length) const {
    return View(blocks_[place >> kOffsetBits]).substr(place & kOffsetMask, length);
  }
  // Writes text over the one at place, which is at least as long.
  void overwrite(std::uint32_t place, View text);
  // The units the blocks have room for, filled or not.
  std::size_t heldUnits() const {
    std::size_t units = 0;
    for (const auto& block : blocks_) units += block.capacity();
    return units;
  }

 private:
  // A place is its block's index above its offset within the block.
  static constexpr unsigned kOffsetBits = 15;
  static constexpr std::uint32_t kOffsetMask = (std::uint32_t{1} << kOffsetBits) - 1;
  static constexpr std::size_t kBlockUnits = std::size_t{1} << kOffsetBits;
  // Room for a folder of a couple of dozen names without growing: most folders are that small.
  static constexpr std::size_t kFirstBlockUnits = 512;

  std::vector<std::basic_string<Unit>> blocks_;
};

extern template class BasicTextBlocks<char16_t>;
extern template class BasicTextBlocks<char>;

using TextBlocks = BasicTextBlocks<char16_t>;
using ByteBlocks = BasicTextBlocks<char>;

}  // namespace orvalis
