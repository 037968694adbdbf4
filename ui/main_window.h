// The program's only main window: the dialog of template IDD_MAIN, created modeless.
//
// It restores its state from the settings file when it initialises and writes it back from its
// one close handler, which every way of closing reaches; destroying it posts the quit message.
// The procedure returns 0 for every message, so the dialog manager does the rest.
#pragma once

#include <windows.h>

namespace orvalis::ui {

// The creation parameter is a const std::wstring* naming the folder to show instead of the
// saved one when it is not empty, or 0 for none.
INT_PTR CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvalis::ui
