// Where a restored window goes: where the settings file says, unless that would put the whole
// window off every screen (a monitor since removed, or a bad value), in which case it is moved
// into the work area of the nearest screen so the user can always see it.
#pragma once

#include <windows.h>

namespace orvalis::ui {

// The top-left corner for a window of the given size wanted at (x, y).
POINT visiblePosition(int x, int y, int width, int height);

// The window's rectangle on the screen as it is when not minimised: a minimised window's own
// rectangle is parked far off the screen (at -32000), which must never be saved as its place.
RECT restoredFrame(HWND window);

// Moves dialog so that its centre is over owner's centre, kept on a screen as visiblePosition
// keeps a restored window.
void centreOver(HWND dialog, HWND owner);

}  // namespace orvalis::ui
