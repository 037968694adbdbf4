// The preset commands of the main window: saving the current options under a name (the Save
// button, control IDC_SAVE) and recalling them when a name is chosen in the preset box.
//
// The main window calls these from its command handler and does nothing else for either event.
#pragma once

#include <windows.h>

namespace orvalis::ui {

void savePreset(HWND mainWindow);
void recallPreset(HWND mainWindow);

}  // namespace orvalis::ui
