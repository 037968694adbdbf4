// Loaded into the running orvalis.exe by the test (support/system_menu_reader.h) to read the
// main window's system menu from inside the process that owns it.
#include <windows.h>

#include "system_menu_readout.h"

using orvalis::e2e::SystemMenuReadout;
using orvalis::e2e::WindowIconsReadout;

namespace {

int iconWidth(HWND window, WPARAM which) {
  DWORD_PTR icon = 0;
  if (!SendMessageTimeoutW(window, WM_GETICON, which, 0, SMTO_NORMAL, 10000, &icon) || icon == 0) {
    return 0;
  }
  ICONINFO info{};
  if (!GetIconInfo(reinterpret_cast<HICON>(icon), &info)) return 0;
  BITMAP bitmap{};
  GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

}  // namespace

extern "C" __declspec(dllexport) DWORD WINAPI readWindowIcons(void* parameter) {
  auto* readout = static_cast<WindowIconsReadout*>(parameter);
  readout->largeWidth = iconWidth(readout->window, ICON_BIG);
  readout->smallWidth = iconWidth(readout->window, ICON_SMALL);
  readout->systemLarge = GetSystemMetrics(SM_CXICON);
  readout->systemSmall = GetSystemMetrics(SM_CXSMICON);
  return 1;
}

// A thread's start routine: the test runs it in the program with CreateRemoteThread.
extern "C" __declspec(dllexport) DWORD WINAPI readSystemMenu(void* parameter) {
  auto* readout = static_cast<SystemMenuReadout*>(parameter);
  const HMENU menu = GetSystemMenu(readout->window, FALSE);
  if (menu == nullptr) {
    readout->count = -1;
    return 0;
  }
  // What the menu's opening would send first: the window brings its items up to date then.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(readout->window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                      MAKELPARAM(0, TRUE), SMTO_NORMAL, 10000, &ignored);
  const int count = GetMenuItemCount(menu);
  readout->count = 0;
  for (int i = 0; i < count && i < 32; ++i) {
    auto& item = readout->items[i];
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING;
    info.dwTypeData = item.text;
    info.cch = 64;
    item.text[0] = L'\0';
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
    item.type = info.fType;
    item.id = info.wID;
    item.state = info.fState;
    readout->count = i + 1;
  }
  return 1;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, void*) { return TRUE; }
