// The order of the workbench's rows sorted by a column, with the platform's own natural order:
// numbers by their value, the other way on a second click, and rows of one text in the plan's
// order both ways.
#include "ui/preview_order.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win32_text_services.h"

namespace {
orvalis::Text toText(const std::string& ascii) { return orvalis::Text(ascii.begin(), ascii.end()); }
}  // namespace

namespace orvalis::ui {
namespace {

struct OrderCase {
  const char* edge;
  std::vector<Text> keys;
  bool descending;
  std::vector<std::uint32_t> order;
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.edge; }

class PreviewSortOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PreviewSortOrder, ShowsTheRowsInTheNaturalOrderOfTheColumnsTexts) {
  const std::unique_ptr<TextServices> services = makePlatformTextServices();
  const std::vector<TextView> keys(GetParam().keys.begin(), GetParam().keys.end());
  EXPECT_EQ(previewSortOrder(keys, GetParam().descending, *services), GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, PreviewSortOrder,
    ::testing::Values(
        OrderCase{"numbers_by_their_value", {u"DSC_10.jpg", u"DSC_9.jpg", u"DSC_1.jpg", u"DSC_11.jpg"}, false,
                  {2, 1, 0, 3}},
        OrderCase{"the_other_way", {u"DSC_10.jpg", u"DSC_9.jpg", u"DSC_1.jpg", u"DSC_11.jpg"}, true, {3, 0, 1, 2}},
        OrderCase{"letter_case_aside", {u"b.txt", u"A.txt", u"c.txt"}, false, {1, 0, 2}},
        // Rows of one text (a name in two folders, a status word) keep the plan's order both ways.
        OrderCase{"ties_in_the_plans_order", {u"変更", u"スキップ", u"変更", u"スキップ", u"変更"}, false,
                  {1, 3, 0, 2, 4}},
        OrderCase{"ties_in_the_plans_order_the_other_way", {u"変更", u"スキップ", u"変更", u"スキップ", u"変更"}, true,
                  {0, 2, 4, 1, 3}},
        // Texts already in order, and in the reverse order, from which runs are merged.
        OrderCase{"already_in_order", {u"a1", u"a2", u"a3", u"a10"}, false, {0, 1, 2, 3}},
        OrderCase{"in_reverse", {u"e", u"d", u"c", u"b", u"a"}, false, {4, 3, 2, 1, 0}},
        OrderCase{"runs_of_every_length", {u"c", u"d", u"a", u"e", u"f", u"g", u"b"}, false, {2, 6, 0, 1, 3, 4, 5}},
        OrderCase{"empty_texts_first", {u"a", u"", u"b", u""}, false, {1, 3, 0, 2}},
        OrderCase{"no_rows", {}, false, {}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.edge); });

// Long enough to be checked on several threads: one pair out of order near the end, where the
// last thread looks, is still found.
TEST(PreviewSortOrder, FindsOnePairOutOfOrderAnywhereInALongList) {
  const std::unique_ptr<TextServices> services = makePlatformTextServices();
  std::vector<Text> names;
  for (int i = 0; i < 70000; ++i) names.push_back(u"IMG_" + toText(std::to_string(i)));
  std::swap(names[69990], names[69991]);
  const std::vector<TextView> keys(names.begin(), names.end());
  std::vector<std::uint32_t> expected(keys.size());
  for (std::uint32_t i = 0; i < expected.size(); ++i) expected[i] = i;
  std::swap(expected[69990], expected[69991]);
  EXPECT_EQ(previewSortOrder(keys, false, *services), expected);
  std::swap(names[69990], names[69991]);
  const std::vector<TextView> inOrder(names.begin(), names.end());
  const std::vector<std::uint32_t> down = previewSortOrder(inOrder, true, *services);
  ASSERT_EQ(down.size(), 70000u);
  EXPECT_EQ(down.front(), 69999u);
  EXPECT_EQ(down.back(), 0u);
}

// Long runs merged on several threads: two runs in two blocks, runs of one and of all the rest
// (cut in the longer one), two runs that interleave row by row, and a list in reverse, a run a row.
TEST(PreviewSortOrder, MergesLongRunsOnSeveralThreadsIntoTheOneNaturalOrder) {
  const std::unique_ptr<TextServices> services = makePlatformTextServices();
  constexpr std::uint32_t kRows = 70000;
  struct Arrangement {
    const char* edge;
    std::uint32_t (*placeOf)(std::uint32_t number);  // where the name of each number is listed
  };
  const Arrangement arrangements[] = {
      {"two_blocks", [](std::uint32_t n) { return (n + kRows / 2) % kRows; }},
      {"the_rest_then_one_row", [](std::uint32_t n) { return (n + kRows - 1) % kRows; }},
      {"one_row_then_the_rest", [](std::uint32_t n) { return (n + 1) % kRows; }},
      {"two_interleaved_runs", [](std::uint32_t n) { return n % 2 == 0 ? n / 2 : kRows / 2 + n / 2; }},
      {"in_reverse", [](std::uint32_t n) { return kRows - 1 - n; }}};
  for (const Arrangement& arrangement : arrangements) {
    std::vector<Text> names(kRows);
    std::vector<std::uint32_t> expected(kRows);
    for (std::uint32_t number = 0; number < kRows; ++number) {
      names[arrangement.placeOf(number)] = u"IMG_" + toText(std::to_string(number)) + u".jpg";
      expected[number] = arrangement.placeOf(number);
    }
    const std::vector<TextView> keys(names.begin(), names.end());
    EXPECT_EQ(previewSortOrder(keys, false, *services), expected) << arrangement.edge;
  }
}

}  // namespace
}  // namespace orvalis::ui
