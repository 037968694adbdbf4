// The main window's 右クリックメニューに表示する(&K) command: a verb "Orvalis でリネーム" in
// Explorer's context menu of files, of folders and of a folder's background, for the current
// user only (HKCU\Software\Classes\<kind>\shell\Orvalis, no shell extension, no administrator),
// whose command starts this orvalis.exe with the path ("%1"; "%V" for the background).
//
// The command is checked while all three verbs exist and start this very orvalis.exe; choosing
// it then removes them, otherwise it writes them, over verbs of that name that start another
// (a portable folder since moved). A verb that cannot be written or removed is said in a
// warning.
#pragma once

#include <windows.h>

#include <string>

namespace orvalis::ui {

inline constexpr wchar_t kRightClickMenuText[] = L"右クリックメニューに表示する(&K)";
inline constexpr wchar_t kRightClickVerbText[] = L"Orvalis でリネーム";

// Whether the three verbs start the program at programPath.
bool rightClickEntryIsOurs(const std::wstring& programPath);

// The command: removes our verbs, or writes them.
void toggleRightClickEntry(HWND mainWindow);

}  // namespace orvalis::ui
