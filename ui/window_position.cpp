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

RECT restoredFrame(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  if (!IsIconic(window)) return frame;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!GetWindowPlacement(window, &placement)) return frame;
  // The placement is in work-area coordinates: they start at the work area's corner, which is
  // not the screen's when the taskbar is at the top or the left.
  RECT restored = placement.rcNormalPosition;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromRect(&restored, MONITOR_DEFAULTTONEAREST), &monitor)) {
    OffsetRect(&restored, monitor.rcWork.left - monitor.rcMonitor.left,
               monitor.rcWork.top - monitor.rcMonitor.top);
  }
  return restored;
}

void centreOver(HWND dialog, HWND owner) {
  RECT ownerFrame = restoredFrame(owner);
  RECT frame{};
  GetWindowRect(dialog, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const int x = ownerFrame.left + (ownerFrame.right - ownerFrame.left - width) / 2;
  const int y = ownerFrame.top + (ownerFrame.bottom - ownerFrame.top - height) / 2;
  const POINT corner = visiblePosition(x, y, width, height);
  SetWindowPos(dialog, nullptr, corner.x, corner.y, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace orvalis::ui
