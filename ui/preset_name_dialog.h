// The modal dialog (template IDD_PRESET_NAME) that asks for a preset's name when the Save button
// is pressed, and the name it hands back.
//
// pendingPresetName is emptied every time the dialog opens and set only by OK with a name that
// passed the rule (letters, digits, "_", and not the main window's own section "SystemSetting"
// in any letter case), so after the dialog returns an empty name means "save nothing",
// whichever way the user left it. The value stays until the dialog opens again.
#pragma once

#include <windows.h>

#include <string>

namespace orvalis::ui {

inline std::wstring pendingPresetName;

// Runs the dialog modally, owned by the main window; returns when it has closed.
void runPresetNameDialog(HWND mainWindow);

INT_PTR CALLBACK presetNameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvalis::ui
