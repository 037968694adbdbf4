/*
 * Lets the user name rows by hand, through an edit over the cell or by a paste, and take those
 * names back. Both ways store the name with giveName, in list.typed under the file's key, and then
 * call typedNamesChanged. editNewName opens the edit and hangs a NameEdit on it; from then on
 * editProc handles its messages, and endEdit settles it on Enter, Escape or loss of focus.
 * openEdit holds the one edit alive.
 */
#include "ui/preview_typed.h"

#include <commctrl.h>

#include <memory>
#include <vector>

#include "platform/win32/wide_text.h"
#include "ui/pasted_names.h"
#include "ui/preview_text.h"

namespace orvalis::ui {
namespace {

constexpr UINT_PTR kEditSubclass = 1;

// What the edit knows of the row it is over, freed with the edit.
struct NameEdit {
  PreviewList* list;
  HWND dialog;
  // The file is held by key, path and identity and not by a row pointer or index, so storing the
  // name does not depend on the row still being there.
  FileKey file;
  Text path;
  FileIdentity seen;
  bool ended = false;
};

HWND openEdit = nullptr;  // one at a time, on the dialog's thread

// A name given the row's file; one read from a list keeps its line.
void giveName(PreviewList& list, FileKey key, Text path, const FileIdentity& seen, Text name) {
  // Finds the file's entry or makes one, so a second name for the same file replaces the first.
  TypedName& typed = list.typed[std::move(key)];
  typed.name = std::move(name);
  typed.path = std::move(path);
  typed.seen = seen;
  typed.round = list.round;
}

// The buffer has one unit more than the text, for the closing NUL, and is then cut to what was
// copied: for abc, 4 units are made and 3 kept.
Text windowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return fromWide(text);
}

// Once: the name kept or dropped, the edit gone. From the edit's own messages it is closed
// later, never destroyed while it is still handling one.
void endEdit(HWND edit, NameEdit& state, bool keep, bool now) {
  if (state.ended) return;
  // Set before the focus moves: SetFocus below sends WM_KILLFOCUS to this edit at once, which
  // calls endEdit again with keep true. Without the flag, Escape would store the very name it
  // drops.
  state.ended = true;
  if (keep) {
    giveName(*state.list, state.file, state.path, state.seen, windowText(edit));
    typedNamesChanged(*state.list);
    SendMessageW(state.dialog, kMessageTypedNamesChanged, 0, 0);
  }
  if (GetFocus() == edit) SetFocus(state.list->window);
  if (now) {
    DestroyWindow(edit);
  } else {
    PostMessageW(edit, WM_CLOSE, 0, 0);
  }
}

LRESULT CALLBACK editProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  NameEdit& state = *reinterpret_cast<NameEdit*>(data);
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | DefSubclassProc(edit, message, wParam, lParam);
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        endEdit(edit, state, wParam == VK_RETURN, false);
        return 0;
      }
      break;
    case WM_CHAR:
      // Enter and Escape are done with at their key; their characters would only beep.
      if (wParam == L'\r' || wParam == L'\x1b' || wParam == L'\n') return 0;
      break;
    case WM_KILLFOCUS:
      // The message still goes on to DefSubclassProc, as the edit control has its own work to do
      // when it loses the focus.
      endEdit(edit, state, true, false);
      break;
    // The last message a window gets, however it came to be destroyed, so the state is freed here.
    // After the delete only the window and the message's own values may be used.
    case WM_NCDESTROY: {
      RemoveWindowSubclass(edit, editProc, kEditSubclass);
      if (openEdit == edit) openEdit = nullptr;
      delete &state;
      return DefSubclassProc(edit, message, wParam, lParam);
    }
    default:
      break;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

// True means that text was read, even if it is empty; otherwise text is left as it was. The data
// handle stays the clipboard's, so it is unlocked but not freed.
bool clipboardText(HWND owner, Text& text) {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) return false;
  bool read = false;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data)); wide != nullptr) {
      // The clipboard's block may be larger than its text: up to the first NUL.
      const std::size_t units = GlobalSize(data) / sizeof(wchar_t);
      std::size_t length = 0;
      while (length < units && wide[length] != L'\0') ++length;
      text = fromWide(std::wstring_view(wide, length));
      GlobalUnlock(data);
      read = true;
    }
  }
  CloseClipboard();
  return read;
}

}  // namespace

void editNewName(PreviewList& list, HWND dialog, int index) {
  const PlanRow* row = planRowAt(list, index);
  if (row == nullptr || row->kind == PlanRowKind::RefusedUnlistable || list.stale) return;
  // DestroyWindow sends WM_NCDESTROY before it returns, so the old edit's state is freed and
  // openEdit is null before a new edit is made.
  if (openEdit != nullptr) DestroyWindow(openEdit);
  SendMessageW(list.window, LVM_ENSUREVISIBLE, index, FALSE);
  RECT cell{};
  // The list reads the question from the rectangle it then fills: top holds the column, 2 for
  // NewName, and left the part wanted. The answer is in the list's client coordinates, which also
  // place its child windows.
  cell.top = static_cast<LONG>(PreviewColumn::NewName);
  cell.left = LVIR_LABEL;
  if (!SendMessageW(list.window, LVM_GETSUBITEMRECT, index, reinterpret_cast<LPARAM>(&cell))) return;
  auto* state = new NameEdit{&list, dialog, fileKeyOf(list.shown->plan, *row), list.shown->plan.path(*row), row->identity};
  const TypedName* typed = typedNameOf(list, *row);
  // A name typed earlier wins over the rule's, so opening the edit again goes on from it.
  const Text shown = typed != nullptr ? typed->name : row->newName;
  const HWND edit = CreateWindowExW(0, L"EDIT", toWide(shown).c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL,
                                    cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, list.window,
                                    nullptr, reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(list.window, GWLP_HINSTANCE)),
                                    nullptr);
  if (edit == nullptr) {
    // Without a window no WM_NCDESTROY will come to free the state.
    delete state;
    return;
  }
  // From here on the state belongs to the edit. The subclass is in place before the edit gets the
  // focus, so no key or loss of focus is missed.
  SetWindowSubclass(edit, editProc, kEditSubclass, reinterpret_cast<DWORD_PTR>(state));
  SendMessageW(edit, WM_SETFONT, SendMessageW(list.window, WM_GETFONT, 0, 0), FALSE);
  openEdit = edit;
  ShowWindow(edit, SW_SHOW);
  SetFocus(edit);
  // Selects the whole text, so the first character typed replaces it.
  SendMessageW(edit, EM_SETSEL, 0, -1);
}

bool editingNewName(const PreviewList& list) { return openEdit != nullptr && GetParent(openEdit) == list.window; }

// Selected rows with no typed name do not count, since erase returns 0 for them. typedNamesChanged
// runs once for the whole selection, and only when a name was removed.
bool forgetTypedNames(PreviewList& list) {
  bool forgot = false;
  for (const int index : selectedPlaces(list.selection, list.window)) {
    const PlanRow* row = planRowAt(list, index);
    if (row != nullptr && row->kind != PlanRowKind::RefusedUnlistable &&
        list.typed.erase(fileKeyOf(list.shown->plan, *row)) > 0) {
      forgot = true;
    }
  }
  if (forgot) typedNamesChanged(list);
  return forgot;
}

// The counts are compared before any name is given, so a mismatch leaves the list untouched. Rows
// of folders that cannot be listed take no line: four selected rows with one of those need three
// lines. The result is also empty when the clipboard has no text to read.
Text pasteNewNames(PreviewList& list, HWND dialog) {
  Text clipboard;
  if (!clipboardText(dialog, clipboard)) return {};
  const std::vector<Text> names = pastedNames(clipboard);
  std::vector<const PlanRow*> rows;
  for (const int index : selectedPlaces(list.selection, list.window)) {
    const PlanRow* row = planRowAt(list, index);
    if (row != nullptr && row->kind != PlanRowKind::RefusedUnlistable) rows.push_back(row);
  }
  if (names.size() != rows.size()) return pastedCountMismatch(names.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    giveName(list, fileKeyOf(list.shown->plan, *rows[i]), list.shown->plan.path(*rows[i]), rows[i]->identity, names[i]);
  }
  typedNamesChanged(list);
  return {};
}

}  // namespace orvalis::ui
