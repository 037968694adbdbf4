// The program's system menu as read inside the program's own process: menus belong to the
// process that made them (under Wine another process cannot read them at all), so a small DLL
// loaded into the program reads it into this block, which the test then copies back.
// Shared, byte for byte, by that DLL and the test.
#pragma once

#include <windows.h>

namespace orvalis::e2e {

struct MenuItemReadout {
  UINT type;   // MFT_ flags: MFT_SEPARATOR for a separator
  UINT id;
  UINT state;  // MFS_ flags: MFS_GRAYED when greyed
  wchar_t text[64];
};

struct SystemMenuReadout {
  HWND window;  // filled in by the test
  int count;    // items read, -1 when the window has no system menu
  MenuItemReadout items[32];
};

// The sizes of the main window's two icons (WM_GETICON), read the same way: icons, like menus,
// live in the process that loaded them.
struct WindowIconsReadout {
  HWND window;     // filled in by the test
  int largeWidth;  // 0 when the window has no such icon
  int smallWidth;
  int systemLarge;  // SM_CXICON and SM_CXSMICON in the program: the sizes the system asks for
  int systemSmall;
};

}  // namespace orvalis::e2e
