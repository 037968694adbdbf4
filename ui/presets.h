// The preset commands of the main window: saving the current options under a name (the Save
// button, control IDC_SAVE) and recalling them when a name is chosen in the preset box.
//
// A preset is the section of the settings file named after it, holding the extension, search
// and replacement texts and the two flags, never the folder. The main window calls these from
// its command handler and does nothing else for either event.
#pragma once

#include <windows.h>

namespace orvalis::ui {

// Asks for a name; with one, puts it on top of the preset list, selected, and writes the five
// options to its section (overwriting one that differs only in letter case) in one save, or
// says with a WarningBox that the settings could not be saved.
void savePreset(HWND mainWindow);
// Loads the selected preset's options into the fields, check boxes and flags (empty and off
// where its section lacks them) and moves it to the top of the list. The folder stays.
void recallPreset(HWND mainWindow);
// The same for the entry the preset box shows, unless it is the one last recalled or saved:
// the arrow keys in the closed list show entries without recalling them.
void recallShownPreset(HWND mainWindow);

}  // namespace orvalis::ui
