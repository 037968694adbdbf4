// How the workbench fills its window: the rule's fields keep their places, the source line and
// the summary grow in width, the list in both directions, チェックした行だけ表示 keeps its distance from the bottom and the buttons keep their distance
// from the bottom right corner; the list's columns share its width as they shared it before.
//
// The template's size is the smallest the dialog takes, so that every field stays in view. The
// size and the column widths are kept for the next opening (preview_settings.h).
#pragma once

#include <windows.h>

#include <array>

#include "ui/preview_settings.h"

namespace orvalis::ui {

struct PreviewLayout {
  SIZE startClient{};   // the client area at the template's size
  POINT minimumTrack{};
  std::array<RECT, 9> starts{};  // each moving control's place at that size, in client coordinates
  int listWidth = 0;    // the list's client width the columns were last fitted to
  int dpi = 96;         // the window's, which the columns are drawn at
};

// Once the controls are made: the columns at the template's widths, and the places to move from.
void startPreviewLayout(HWND dialog, HWND list, PreviewLayout& layout);
// The size and the columns as the workbench last had them, never smaller than the template; the
// columns kept at 96 DPI drawn at the window's.
void restorePreviewSize(HWND dialog, HWND list, PreviewLayout& layout, const WorkbenchSettings& remembered);
// WM_SIZE: width and height of the client area.
void layOutPreview(HWND dialog, HWND list, PreviewLayout& layout, int width, int height);
void limitPreviewSize(const PreviewLayout& layout, MINMAXINFO& limits);
// WM_DPICHANGED: the columns at the new DPI, and the window where the system suggests.
void onPreviewDpiChanged(HWND dialog, HWND list, PreviewLayout& layout, int dpi, const RECT& suggested);
// The size it would go back to (a maximised dialog's normal size) and the column widths, at
// 96 DPI.
void keepPreviewSize(HWND dialog, HWND list, const PreviewLayout& layout, WorkbenchSettings& kept);

}  // namespace orvalis::ui
