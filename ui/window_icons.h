// The main window's two icons, loaded at the sizes the system draws them at for the window's
// DPI: 32 and 16 px at 96 DPI, 48 and 24 px at 144 DPI. The icons hold an image for each of
// those sizes, so neither is a stretched copy of another.
#pragma once

#include <windows.h>

namespace orvalis::ui {

// dpi 0: the system's DPI, as the window starts. Replaces (and frees) icons set before.
void setWindowIcons(HINSTANCE instance, HWND window, UINT dpi = 0);

}  // namespace orvalis::ui
