// How the program reads a control's text and ticks a check box, the same in every window: the
// main window, the dialogs it opens and the commands that read its fields.
//
// A text comes through a 260-character buffer, as the classic window always read its fields, so
// a caller never gets more than 259 characters (a longer folder would be run cut short).
#pragma once

#include <windows.h>

#include <string>

namespace orvalis::ui {

// A control's text as the program reads it: at most 259 characters.
std::wstring controlText(HWND control);

// Ticks a check box when on is 1, clears it when 0.
void setCheck(HWND box, int on);

}  // namespace orvalis::ui
