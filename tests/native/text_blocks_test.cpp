#include "engine/text_blocks.h"
#include "engine/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvalis {
namespace {

// Texts of every length that meets a block's end differently, empty ones among them, and one
// longer than a block, each read back after all the others were added.
TEST(TextBlocks, GivesBackEveryTextWhereverItMetABlocksEndAndOneLongerThanABlock) {
  TextBlocks blocks;
  std::vector<std::pair<std::uint32_t, Text>> kept;
  auto add = [&](Text text) { kept.emplace_back(blocks.append(text), std::move(text)); };
  for (int i = 0; i < 20000; ++i) {
    add(Text(static_cast<std::size_t>(i % 23), static_cast<char16_t>(u'a' + i % 26)));
    if (i == 9000) add(Text(40000, u'L'));
  }
  for (const auto& [place, text] : kept) {
    ASSERT_EQ(blocks.view(place, text.size()), text) << "at " << place;
  }
}

}  // namespace
}  // namespace orvalis
