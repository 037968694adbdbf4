/*
 * Picks both icon sizes for a DPI, loads each image and hands it to the window, destroying the
 * icon it displaces, so repeated calls do not pile up handles.
 */
#include "ui/window_icons.h"

#include "resources/resource.h"

namespace orvalis::ui {
namespace {

// GetSystemMetricsForDpi came with Windows 10 1607; where it is missing, the system's DPI is
// the only one there is.
int metricFor(int metric, UINT dpi) {
  using ForDpi = int(WINAPI*)(int, UINT);
  // Looked up by name once, so the program still starts where user32.dll lacks the export.
  static const auto forDpi = reinterpret_cast<ForDpi>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
  if (dpi == 0 || forDpi == nullptr) return GetSystemMetrics(metric);
  return forDpi(metric, dpi);
}

void setIcon(HINSTANCE instance, HWND window, WPARAM which, int id, int width, int height) {
  // Loaded without LR_SHARED, so the icon is this program's to destroy.
  const HANDLE icon =
      LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_ICON, width, height, LR_LOADTRANSPARENT);
  const auto before = reinterpret_cast<HICON>(
      SendMessageW(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon)));
  // WM_SETICON returned the previous icon, freed only after the window has stopped using it.
  if (before != nullptr && before != icon) DestroyIcon(before);
}

}  // namespace

void setWindowIcons(HINSTANCE instance, HWND window, UINT dpi) {
  setIcon(instance, window, ICON_BIG, IDI_LARGE, metricFor(SM_CXICON, dpi), metricFor(SM_CYICON, dpi));
  setIcon(instance, window, ICON_SMALL, IDI_SMALL, metricFor(SM_CXSMICON, dpi),
          metricFor(SM_CYSMICON, dpi));
}

}  // namespace orvalis::ui
