// The main window's own commands in its system menu, below the system's: after a separator
// the commands about the program, 「送る」に追加 (IDM_SEND_TO, send_to.h) and バージョン情報
// (IDM_ABOUT); then, after another, the commands
// on files, last of them 元に戻す (IDM_UNDO), greyed while there is nothing to undo or a job is
// running.
//
// Commands of the main window that belong in this menu go in here, in the order shown; the
// window handles each as WM_SYSCOMMAND with (wParam & 0xFFF0) equal to its id.
#pragma once

#include <windows.h>

namespace orvalis::ui {

// Once, when the window initialises.
void addSystemMenuCommands(HWND mainWindow);

// As the system menu opens (WM_INITMENUPOPUP with the system-menu flag).
void updateSystemMenuCommands(HMENU systemMenu, bool undoAvailable);
// Checks 「送る」に追加 while the Send To shortcut leads to this program.
void updateSendToMenuItem(HMENU systemMenu);

}  // namespace orvalis::ui
