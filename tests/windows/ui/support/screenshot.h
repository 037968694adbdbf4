// Keeps a picture of a window as a test artifact: the window's screen area copied with GDI and
// written as a 24-bit .bmp into the folder ORVALIS_ARTIFACTS names (a host path), for people to
// look at. Without that variable nothing is written.
#pragma once

#include <windows.h>

#include <string>

namespace orvalis::e2e {

// Returns the file written, or an empty text when nothing was.
std::wstring saveScreenshot(HWND window, const std::wstring& fileName);

}  // namespace orvalis::e2e
