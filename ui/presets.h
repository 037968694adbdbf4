// The preset commands of the main window: saving the current options under a name (the Save
// button, control IDC_SAVE) and recalling them when a name is chosen in the preset box.
//
// A preset is the section of the settings file named after it, holding the extension, search
// and replacement texts and the two flags, never the folder. The main window calls these from
// its command handler and does nothing else for either event.
#pragma once

#include <windows.h>

#include <string>

namespace orvalis::ui {

// Asks for a name; with one, puts it on top of the preset list, selected, and writes the five
// options to its section (overwriting one that differs only in letter case) in one save, or
// says with a WarningBox that the settings could not be saved.
void savePreset(HWND mainWindow);
// Loads the selected preset's options into the fields, check boxes and flags (empty and off
// where its section lacks them) and moves it to the top of the list. The folder stays. A
// preset saved from the workbench then opens the workbench with the rest of its job (true);
// one of the main window's turns the workbench's other options off.
bool recallPreset(HWND mainWindow);
// The same for the entry the preset box shows, unless it is the one last recalled or saved:
// the arrow keys in the closed list show entries without recalling them.
bool recallShownPreset(HWND mainWindow);

// The workbench's 保存...: asks for a name, owned by owner, and with one puts it on top of the
// main window's preset list; the caller writes the section. Empty for no name.
std::wstring askPresetName(HWND owner);

}  // namespace orvalis::ui
