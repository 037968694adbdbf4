// One main window for each settings file: a second orvalis.exe started on the same file (Explorer
// starts one for each file of a selection with the right-click entry) hands its command line to
// the window there and ends, so that the paths join one selection in one window.
//
// The window is known by a named mutex made from the settings file's path (its long form,
// without regard to case, as a hash: a path may hold characters a kernel object's name cannot),
// held by the first process for its life, and by a property on its main window holding the same
// hash. The command line goes over as WM_COPYDATA, which the window checks before reading.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace orvalis::ui {

// "Local\Orvalis-" and 16 hexadecimal digits, for the settings file at settingsPath.
std::wstring instanceMutexName(const std::wstring& settingsPath);

// Creates (or opens) the mutex, kept until the process ends; true when no other process had it.
bool claimInstance(const std::wstring& settingsPath);

// Marks the main window as the one of its settings file, for a second start to find.
void markInstanceWindow(HWND window, const std::wstring& settingsPath);

// The second start's part: finds the first process's main window (for a few seconds while it is
// still coming up), lets it come to the front and hands it the command line. False when no window
// took it.
bool handToFirstWindow(const std::wstring& settingsPath, const std::wstring& arguments);

// The command line a WM_COPYDATA of a second start brings; nothing when the data is not one
// (another program's message, a size that is no whole text, a NUL inside, too long).
std::optional<std::wstring> handedArguments(LPARAM copyData);

}  // namespace orvalis::ui
