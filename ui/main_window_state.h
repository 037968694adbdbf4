// The main window's program-wide state: the handles of its seven working controls, taken once
// when it initialises, and the two option flags that the Run command reads.
//
// Only the check-box handlers, loading the SystemSetting section and recalling a preset change
// the flags; anything else that needs an option reads it here, not from the check box.
#pragma once

#include <windows.h>

namespace orvalis::ui {

inline HWND folderBox = nullptr;
inline HWND presetBox = nullptr;
inline HWND extensionField = nullptr;
inline HWND subfoldersBox = nullptr;
inline HWND searchField = nullptr;
inline HWND replacementField = nullptr;
inline HWND replaceAllBox = nullptr;

// 1 = on, 0 = off.
inline int subfoldersOn = 0;
inline int replaceAllOn = 0;

}  // namespace orvalis::ui
