// The program from start to end: the Escape accelerator, the main window, its icons and the
// message loop, given the module that holds the resources.
//
// Returns the exit code: the quit message's 0 after the main window was closed, or at once a
// non-zero code when the main window cannot be created or the message loop fails.
#pragma once

#include <windows.h>

namespace orvalis::ui {

inline constexpr int kExitWindowNotCreated = 1;
inline constexpr int kExitMessageLoopFailed = 2;

// arguments: the command line after the program's name; a folder there goes into the folder box
// (start_folder.h).
int runProgram(HINSTANCE instance, int showCommand, const wchar_t* arguments = L"");

}  // namespace orvalis::ui
