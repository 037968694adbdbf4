#include "ui/window_position.h"

#include <algorithm>

namespace orvalis::ui {
namespace {

// Any value outside this range is off every screen already; keeping inside it means adding the
// window's size to the corner cannot overflow.
constexpr int kFarthest = 1 << 28;

int keptInRange(int value) { return std::clamp(value, -kFarthest, kFarthest); }

}  // namespace

POINT visiblePosition(int x, int y, int width, int height) {
  x = keptInRange(x);
  y = keptInRange(y);
  const RECT wanted{x, y, x + width, y + height};
  if (MonitorFromRect(&wanted, MONITOR_DEFAULTTONULL) != nullptr) return POINT{x, y};

  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return POINT{x, y};
  }
  const RECT& area = monitor.rcWork;
  // A window larger than the work area keeps its top-left corner (and so its caption) visible.
  const LONG left = std::max(area.left, std::min<LONG>(x, area.right - width));
  const LONG top = std::max(area.top, std::min<LONG>(y, area.bottom - height));
  return POINT{left, top};
}

}  // namespace orvalis::ui
