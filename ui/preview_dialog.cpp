#include "ui/preview_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <cstddef>

#include "engine/text.h"
#include "resources/resource.h"
#include "ui/preview_text.h"

namespace orvalis::ui {
namespace {

// Column widths in dialog units, so that they follow the dialog font as the template does.
constexpr int kColumnWidths[kPreviewColumnCount] = {56, 110, 110, 160};
const wchar_t* const kColumnTitles[kPreviewColumnCount] = {L"状態", L"元の名前", L"新しい名前", L"フォルダ"};

// How a control follows the dialog's size: the summary grows in width, the list in both
// directions, and the buttons keep their distance from the bottom right corner.
enum class Anchor { Width, WidthAndHeight, BottomRight };

struct LaidOut {
  int id;
  Anchor anchor;
  RECT start;  // in client coordinates, at the template's size
};

LaidOut laidOut[] = {
    {IDC_PREVIEW_SUMMARY, Anchor::Width, {}},
    {IDC_PREVIEW_LIST, Anchor::WidthAndHeight, {}},
    {IDOK, Anchor::BottomRight, {}},
    {IDCANCEL, Anchor::BottomRight, {}},
};

// The dialog's state while it is open; there is only ever one.
const RenamePlan* shownPlan = nullptr;
HWND previewList = nullptr;
SIZE startClient{};
POINT minimumTrack{};

bool refused() { return shownPlan->problemCount() > 0; }

// The list's buffer may be shorter than a long path: the text is cut there, never between the
// two halves of a surrogate pair.
void copyCell(const Text& text, wchar_t* buffer, int capacity) {
  std::size_t length = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
  if (length < text.size() && length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) {
    --length;
  }
  std::copy_n(text.data(), length, buffer);
  buffer[length] = L'\0';
}

int dialogUnitsToPixels(HWND dialog, int units) {
  RECT rect{0, 0, units, 0};
  MapDialogRect(dialog, &rect);
  return rect.right;
}

void addColumns(HWND dialog) {
  for (int column = 0; column < kPreviewColumnCount; ++column) {
    LVCOLUMNW header{};
    header.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    header.pszText = const_cast<wchar_t*>(kColumnTitles[column]);
    header.cx = dialogUnitsToPixels(dialog, kColumnWidths[column]);
    header.iSubItem = column;
    SendMessageW(previewList, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&header));
  }
}

void rememberLayout(HWND dialog) {
  RECT client{};
  GetClientRect(dialog, &client);
  startClient = {client.right, client.bottom};
  for (LaidOut& control : laidOut) {
    const HWND window = GetDlgItem(dialog, control.id);
    GetWindowRect(window, &control.start);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&control.start), 2);
  }
  // Half the template's size still leaves the buttons below the list and a few rows to read.
  RECT frame{};
  GetWindowRect(dialog, &frame);
  minimumTrack = {(frame.right - frame.left) / 2, (frame.bottom - frame.top) / 2};
}

void onSize(HWND dialog, int width, int height) {
  if (startClient.cx == 0) return;
  const int dx = width - startClient.cx;
  const int dy = height - startClient.cy;
  HDWP moves = BeginDeferWindowPos(static_cast<int>(std::size(laidOut)));
  for (const LaidOut& control : laidOut) {
    RECT r = control.start;
    switch (control.anchor) {
      case Anchor::Width: r.right += dx; break;
      case Anchor::WidthAndHeight:
        r.right += dx;
        r.bottom += dy;
        break;
      case Anchor::BottomRight: OffsetRect(&r, dx, dy); break;
    }
    if (moves != nullptr) {
      moves = DeferWindowPos(moves, GetDlgItem(dialog, control.id), nullptr, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  if (moves != nullptr) EndDeferWindowPos(moves);
  // A dialog does not clip its children: painting the area the resize uncovered can wipe out
  // a button already drawn at its new place, so everything is drawn again, children included.
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void onInitDialog(HWND dialog) {
  previewList = GetDlgItem(dialog, IDC_PREVIEW_LIST);
  SendMessageW(previewList, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  addColumns(dialog);
  SendMessageW(previewList, LVM_SETITEMCOUNT, shownPlan->rows().size(), 0);
  SetDlgItemTextW(dialog, IDC_PREVIEW_SUMMARY,
                  reinterpret_cast<const wchar_t*>(previewSummary(*shownPlan).c_str()));
  if (refused()) {
    EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
    // Enter must not land on a button that does nothing.
    SendMessageW(dialog, DM_SETDEFID, IDCANCEL, 0);
  }
  if (!shownPlan->rows().empty()) {
    LVITEMW focused{};
    focused.stateMask = LVIS_FOCUSED;
    focused.state = LVIS_FOCUSED;
    SendMessageW(previewList, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&focused));
  }
  rememberLayout(dialog);
  SetFocus(previewList);
}

void onGetDisplayInfo(NMLVDISPINFOW& info) {
  LVITEMW& item = info.item;
  if (!(item.mask & LVIF_TEXT) || item.pszText == nullptr || item.cchTextMax <= 0) return;
  const std::vector<PlanRow>& rows = shownPlan->rows();
  if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= rows.size() || item.iSubItem < 0 ||
      item.iSubItem >= kPreviewColumnCount) {
    item.pszText[0] = L'\0';
    return;
  }
  const Text cell = previewCell(*shownPlan, rows[item.iItem], static_cast<PreviewColumn>(item.iSubItem));
  copyCell(cell, item.pszText, item.cchTextMax);
}

// Typing in the list finds the next row whose original name begins with what was typed, as in
// a list that holds its rows itself; letters compare as everywhere else in the program.
LRESULT onFindItem(const NMLVFINDITEMW& find) {
  if (!(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || find.lvfi.psz == nullptr) return -1;
  const TextView typed(reinterpret_cast<const char16_t*>(find.lvfi.psz));
  const std::vector<PlanRow>& rows = shownPlan->rows();
  if (rows.empty()) return -1;
  const std::size_t start = find.iStart >= 0 && static_cast<std::size_t>(find.iStart) < rows.size()
                                ? static_cast<std::size_t>(find.iStart) : 0;
  for (std::size_t step = 0; step < rows.size(); ++step) {
    const std::size_t index = (start + step) % rows.size();
    const Text& name = rows[index].name;
    if (name.size() >= typed.size() && equalsIgnoringAsciiCase(TextView(name).substr(0, typed.size()), typed)) {
      return static_cast<LRESULT>(index);
    }
  }
  return -1;
}

INT_PTR onNotify(HWND dialog, const NMHDR& header) {
  if (header.idFrom != IDC_PREVIEW_LIST) return FALSE;
  switch (header.code) {
    case LVN_GETDISPINFOW:
      onGetDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
      return TRUE;
    case LVN_ODFINDITEMW:
      SetWindowLongPtrW(dialog, DWLP_MSGRESULT, onFindItem(*reinterpret_cast<const NMLVFINDITEMW*>(&header)));
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

bool runPreviewDialog(HWND mainWindow, const RenamePlan& plan) {
  // The list view lives in comctl32; without this its class may not be registered when the
  // template names it, and the dialog would not be made.
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);
  shownPlan = &plan;
  startClient = {};
  minimumTrack = {};
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(mainWindow, GWLP_HINSTANCE));
  const INT_PTR chosen =
      DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_PREVIEW), mainWindow, previewDialogProc, 0);
  shownPlan = nullptr;
  previewList = nullptr;
  return chosen == IDOK;
}

// Every way out but 実行 ends the dialog as 閉じる does. 実行 is refused here as well as by its
// disabled button, since a command can reach the dialog without a click.
INT_PTR CALLBACK previewDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      onInitDialog(dialog);
      return FALSE;  // the focus is on the list; the dialog manager must not move it
    case WM_SIZE:
      onSize(dialog, LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_GETMINMAXINFO:
      if (minimumTrack.x > 0) reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = minimumTrack;
      return TRUE;
    case WM_NOTIFY:
      return onNotify(dialog, *reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
      if (wParam == IDOK && !refused()) EndDialog(dialog, IDOK);
      if (wParam == IDCANCEL) EndDialog(dialog, IDCANCEL);
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace orvalis::ui
