// The main window's 「送る」メニューに表示する(&E) command: the shortcut Orvalis.lnk in the
// user's Send To folder (FOLDERID_SendTo), which lets Explorer hand a selection to this
// orvalis.exe.
//
// The command is checked while such a shortcut exists and leads to this very orvalis.exe;
// choosing it then removes the shortcut, otherwise it makes one, replacing a shortcut of that
// name that leads elsewhere (a portable folder since moved). Beside the right-click verbs
// (right_click_entry.h), the shortcut is the only thing the program writes outside its own
// folder. A shortcut that cannot be made or removed is said in a warning, and nothing else
// changes.
#pragma once

#include <windows.h>

#include <string>

namespace orvalis::ui {

inline constexpr wchar_t kSendToMenuText[] = L"「送る」メニューに表示する(&E)";

// This program's own path, however long; empty when the system does not give it.
std::wstring programPath();

// Whether Orvalis.lnk in the Send To folder leads to this program.
bool sendToShortcutIsOurs();

// The command: removes our shortcut, or makes it.
void toggleSendToShortcut(HWND mainWindow);

}  // namespace orvalis::ui
