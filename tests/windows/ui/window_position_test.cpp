// Where the main window goes when it opens, on the test display (one 1280 x 1024 screen).
#include <windows.h>

#include <gtest/gtest.h>

#include "ui/window_position.h"

namespace orvalis::ui {
namespace {

struct Placement {
  const char* edge;
  int x, y;
  LONG expectedX, expectedY;
};

void PrintTo(const Placement& c, std::ostream* out) { *out << c.edge; }

class VisiblePosition : public ::testing::TestWithParam<Placement> {};

TEST_P(VisiblePosition, KeepsAPositionOnAScreenAndBringsBackOneOffEveryScreen) {
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  ASSERT_EQ(work.right, 1280) << "these cases are for the test display";
  ASSERT_EQ(work.bottom, 1024);
  const Placement& p = GetParam();
  const POINT corner = visiblePosition(p.x, p.y, 400, 300);
  EXPECT_EQ(corner.x, p.expectedX);
  EXPECT_EQ(corner.y, p.expectedY);
}

INSTANTIATE_TEST_SUITE_P(
    OnTheTestDisplay, VisiblePosition,
    ::testing::Values(
        Placement{"default corner", 10, 10, 10, 10},
        Placement{"well inside", 500, 400, 500, 400},
        // Any part of the window on a screen is enough to leave it where it was saved.
        Placement{"mostly off to the left", -390, 10, -390, 10},
        Placement{"mostly off the bottom", 10, 1020, 10, 1020},
        // A monitor that is gone: the nearest screen's edge, the whole window on it.
        Placement{"off to the right", 3000, 200, 880, 200},
        Placement{"off to the left", -2000, 200, 0, 200},
        Placement{"off below and right", 5000, 5000, 880, 724},
        Placement{"off above", 100, -900, 100, 0},
        // Values no screen could hold, as a damaged settings file may give.
        Placement{"largest integer", 2147483647, 2147483647, 880, 724},
        Placement{"smallest integer", -2147483647 - 1, 10, 0, 10}),
    [](const ::testing::TestParamInfo<Placement>& info) {
      std::string name = info.param.edge;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace orvalis::ui
