// The workbench's column widths between 96 DPI, at which they are kept, and a window's DPI, and
// from one DPI to another as the window moves between screens.
#include "ui/column_widths.h"

#include <gtest/gtest.h>

namespace orvalis::ui {
namespace {

struct ScaleCase {
  const char* edge;
  int width, fromDpi, toDpi, scaled;
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.edge; }

class ColumnWidthScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ColumnWidthScaling, FollowsTheDpiToTheNearestPixel) {
  const ScaleCase& c = GetParam();
  EXPECT_EQ(scaledWidth(c.width, c.fromDpi, c.toDpi), c.scaled);
}

INSTANTIATE_TEST_SUITE_P(
    Dpis, ColumnWidthScaling,
    ::testing::Values(ScaleCase{"the_same_dpi", 105, 96, 96, 105},
                      ScaleCase{"to_150_percent", 100, 96, 144, 150},
                      ScaleCase{"to_125_percent_rounding_a_half_up", 98, 96, 120, 123},  // 122.5
                      ScaleCase{"back_from_150_percent", 151, 144, 96, 101},            // 100.67
                      ScaleCase{"to_200_percent", 70, 96, 192, 140},
                      ScaleCase{"from_150_to_200_percent", 150, 144, 192, 200},
                      ScaleCase{"a_dpi_of_nothing_changes_nothing", 80, 0, 144, 80}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.edge); });

// Opened and closed again on a screen of any DPI, the workbench keeps the widths it was given.
TEST(ColumnWidths, AWidthKeptIsKeptAgainAfterAnOpeningAtAnyDpi) {
  for (const int dpi : {96, 120, 144, 168, 192, 288}) {
    for (int kept = 8; kept < 600; ++kept) {
      if (keptColumnWidth(columnPixels(kept, dpi), dpi) != kept) ADD_FAILURE() << kept << " at " << dpi << " DPI";
    }
  }
  EXPECT_EQ(columnPixels(80, 144), 120);
  EXPECT_EQ(keptColumnWidth(120, 144), 80);
}

}  // namespace
}  // namespace orvalis::ui
