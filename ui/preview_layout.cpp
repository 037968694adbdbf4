/*
 * Places the dialog's controls and sizes the list's columns as the window is resized, changes DPI
 * or is opened again at a kept size. startPreviewLayout has to come first: it records in
 * PreviewLayout the starting rectangles, client size, smallest window size, list width and DPI
 * that the other functions measure from. Controls are placed from those starting rectangles at
 * each resize, so no error builds up. Columns are scaled from their present widths instead, which
 * keeps the user's own changes to them; listWidth therefore has to match the list whenever the
 * columns are set.
 */
#include "ui/preview_layout.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

#include "resources/resource.h"
#include "ui/column_widths.h"
#include "ui/preview_text.h"

namespace orvalis::ui {
namespace {

// Column widths in dialog units, so that they follow the dialog font as the template does.
constexpr int kColumnWidths[kPreviewColumnCount] = {44, 90, 90, 60, 116};

// How a control follows the client area. When it grows by 100 across and 50 down, Width adds 100
// to the right edge, WidthAndHeight also adds 50 to the bottom, BottomRight moves the control by
// both, and BottomLeft moves it down 50 only.
enum class Anchor { Width, WidthAndHeight, BottomRight, BottomLeft };

struct Moving {
  int id;
  Anchor anchor;
};

// The position in this table is also the index into PreviewLayout::starts. A control not named
// here stays where the template put it.
constexpr Moving kMoving[] = {
    {IDC_WORKBENCH_SOURCE, Anchor::Width},
    {IDC_PREVIEW_SUMMARY, Anchor::Width},
    {IDC_PREVIEW_LIST, Anchor::WidthAndHeight},
    {IDC_WORKBENCH_CHECKED_ONLY, Anchor::BottomLeft},
    {IDOK, Anchor::BottomRight},
    {IDCANCEL, Anchor::BottomRight},
    {IDC_WORKBENCH_SAVE_PRESET, Anchor::BottomLeft},
    {IDC_WORKBENCH_READ_LIST, Anchor::BottomLeft},
    {IDC_WORKBENCH_EXPORT_LIST, Anchor::BottomLeft},
};
// A control added to the table needs a place in starts as well; this stops the build until both
// have the same count.
static_assert(std::size(kMoving) == std::tuple_size_v<decltype(PreviewLayout::starts)>);

// MapDialogRect converts with the dialog's own font; as the left edge is 0, the right edge is the
// width in pixels.
int dialogUnitsToPixels(HWND dialog, int units) {
  RECT rect{0, 0, units, 0};
  MapDialogRect(dialog, &rect);
  return rect.right;
}

// GetDpiForWindow came with Windows 10 1607; where it is missing, the system's DPI, which the
// window then has.
int windowDpi(HWND window) {
  using ForWindow = UINT(WINAPI*)(HWND);
  // Looked up once, by name, because a direct import would keep the program from starting on a
  // system without the function.
  static const auto forWindow = reinterpret_cast<ForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (forWindow != nullptr) {
    if (const UINT dpi = forWindow(window); dpi > 0) return static_cast<int>(dpi);
  }
  const HDC dc = GetDC(window);
  const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSX) : 0;
  if (dc != nullptr) ReleaseDC(window, dc);
  return dpi > 0 ? dpi : kKeptDpi;
}

// The inner width, without borders or a vertical scroll bar; 0 if it cannot be read.
int clientWidth(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client.right;
}

// The columns share the list's width as it was shared before.
void fitColumns(HWND list, PreviewLayout& layout) {
  const int width = clientWidth(list);
  // With no earlier width there is no share to keep, so the new one is only recorded.
  // onPreviewDpiChanged sets 0 to get just this.
  if (layout.listWidth <= 0 || width <= 0 || width == layout.listWidth) {
    layout.listWidth = width;
    return;
  }
  for (int column = 0; column < kPreviewColumnCount; ++column) {
    const int cx = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
    // A column of 90 in a list going from 400 to 600 becomes 135. The floor of 8 pixels keeps a
    // column from shrinking to nothing, from which no later scaling could bring it back.
    const int fitted = std::max(8, MulDiv(cx, width, layout.listWidth));
    SendMessageW(list, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(fitted, 0));
  }
  layout.listWidth = width;
}

}  // namespace

// Has to run while the dialog still has its template size, so before restorePreviewSize.
void startPreviewLayout(HWND dialog, HWND list, PreviewLayout& layout) {
  layout.dpi = windowDpi(dialog);
  for (int column = 0; column < kPreviewColumnCount; ++column) {
    SendMessageW(list, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(dialogUnitsToPixels(dialog, kColumnWidths[column]), 0));
  }
  RECT client{};
  GetClientRect(dialog, &client);
  layout.startClient = {client.right, client.bottom};
  for (std::size_t i = 0; i < std::size(kMoving); ++i) {
    RECT& start = layout.starts[i];
    GetWindowRect(GetDlgItem(dialog, kMoving[i].id), &start);
    // GetWindowRect gives screen coordinates, while child windows are placed in the dialog's
    // client coordinates; the rectangle is converted as its two corner points.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&start), 2);
  }
  RECT frame{};
  GetWindowRect(dialog, &frame);
  // The whole window with its frame, as ptMinTrackSize needs, unlike startClient, which holds the
  // client area alone.
  layout.minimumTrack = {frame.right - frame.left, frame.bottom - frame.top};
  layout.listWidth = clientWidth(list);
}

void layOutPreview(HWND dialog, HWND list, PreviewLayout& layout, int width, int height) {
  // No starting size has been recorded yet, so there is nothing to measure a resize from.
  if (layout.startClient.cx == 0) return;
  const int dx = width - layout.startClient.cx;
  const int dy = height - layout.startClient.cy;
  HDWP moves = BeginDeferWindowPos(static_cast<int>(std::size(kMoving)));
  for (std::size_t i = 0; i < std::size(kMoving); ++i) {
    RECT r = layout.starts[i];
    switch (kMoving[i].anchor) {
      case Anchor::Width: r.right += dx; break;
      case Anchor::WidthAndHeight:
        r.right += dx;
        r.bottom += dy;
        break;
      case Anchor::BottomRight: OffsetRect(&r, dx, dy); break;
      case Anchor::BottomLeft: OffsetRect(&r, 0, dy); break;
    }
    if (moves != nullptr) {
      // The handle may change with each call, and null means failure: the remaining moves are then
      // skipped and EndDeferWindowPos is not called. The next resize starts from the recorded
      // rectangles again.
      moves = DeferWindowPos(moves, GetDlgItem(dialog, kMoving[i].id), nullptr, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  if (moves != nullptr) EndDeferWindowPos(moves);
  // After the moves, since it reads the list's new width from the window itself.
  fitColumns(list, layout);
  // A dialog does not clip its children: painting the area the resize uncovered can wipe out
  // a button already drawn at its new place, so everything is drawn again, children included.
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void restorePreviewSize(HWND dialog, HWND list, PreviewLayout& layout, const WorkbenchSettings& remembered) {
  // A size of 0 means none was kept. A kept size below the minimum is raised to it, each side on
  // its own.
  if (remembered.width > 0 && remembered.height > 0) {
    SetWindowPos(dialog, nullptr, 0, 0, std::max<int>(remembered.width, layout.minimumTrack.x),
                 std::max<int>(remembered.height, layout.minimumTrack.y), SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
  }
  // The first four come together or not at all; 日付, added later, keeps the template's width
  // where a settings file has none for it.
  constexpr int kOlderColumns = 4;
  bool columns = true;
  for (int column = 0; column < kOlderColumns; ++column) columns = columns && remembered.columns[column] > 0;
  if (!columns) return;
  // Set after the window's size, because a resize that reaches fitColumns would scale them again.
  for (int column = 0; column < kPreviewColumnCount; ++column) {
    if (remembered.columns[column] <= 0) continue;
    SendMessageW(list, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(columnPixels(remembered.columns[column], layout.dpi), 0));
  }
  layout.listWidth = clientWidth(list);
}

void onPreviewDpiChanged(HWND dialog, HWND list, PreviewLayout& layout, int dpi, const RECT& suggested) {
  if (dpi <= 0 || dpi == layout.dpi) return;
  // Scaled before layout.dpi is replaced, as the conversion needs both the old and the new value.
  for (int column = 0; column < kPreviewColumnCount; ++column) {
    const int cx = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
    SendMessageW(list, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(scaledWidth(cx, layout.dpi, dpi), 0));
  }
  layout.dpi = dpi;
  // The columns now fill the list as they did: a resize to the suggested size fits them anew.
  layout.listWidth = 0;
  // The size message arrives before SetWindowPos returns; if it leads to fitColumns, the 0 above
  // keeps the columns from being scaled a second time.
  SetWindowPos(dialog, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  layout.listWidth = clientWidth(list);
}

void limitPreviewSize(const PreviewLayout& layout, MINMAXINFO& limits) {
  // With no minimum recorded yet, the system's own limit stands.
  if (layout.minimumTrack.x > 0) limits.ptMinTrackSize = layout.minimumTrack;
}

void keepPreviewSize(HWND dialog, HWND list, const PreviewLayout& layout, WorkbenchSettings& kept) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  // rcNormalPosition is the restored size even while the window is maximized, so a maximized
  // dialog does not keep the screen's size as its own. If the call fails, the earlier size stays
  // in kept.
  if (GetWindowPlacement(dialog, &placement)) {
    kept.width = placement.rcNormalPosition.right - placement.rcNormalPosition.left;
    kept.height = placement.rcNormalPosition.bottom - placement.rcNormalPosition.top;
  }
  for (int column = 0; column < kPreviewColumnCount; ++column) {
    kept.columns[column] = keptColumnWidth(static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0)), layout.dpi);
  }
}

}  // namespace orvalis::ui
