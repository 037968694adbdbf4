// Reads the running program's system menu (see system_menu_readout.h): loads the reader DLL
// into the program, runs its reader on a thread there, and copies the items back, each as the
// menu shows it once the window has brought it up to date for opening.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace orvalis::e2e {

struct MenuItem {
  bool separator = false;
  UINT id = 0;
  bool greyed = false;
  std::wstring text;
  bool checked = false;
};

// readerDll: the reader DLL's path. None (and a failure) when it cannot be read.
std::optional<std::vector<MenuItem>> readSystemMenu(HANDLE process, HWND window,
                                                    const std::wstring& readerDll);

struct IconWidths {
  int large = 0;
  int small = 0;
  int systemLarge = 0;  // SM_CXICON and SM_CXSMICON as the program has them
  int systemSmall = 0;
};

// The widths of the window's large and small icons as the program holds them, through the same
// reader DLL; none (and a failure) when they cannot be read.
std::optional<IconWidths> readWindowIcons(HANDLE process, HWND window, const std::wstring& readerDll);

}  // namespace orvalis::e2e
