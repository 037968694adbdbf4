// New names the user gives rows of the workbench by hand, over the rule's: typed into an edit
// over the row's 新しい名前 cell (F2 or a double click), or pasted onto the selected rows from
// the clipboard (Ctrl+V, WM_PASTE, the list's 貼り付け). Each is kept by the file's key
// (file_keys.h), so it stays while the rule's fields change and across a new read of the tree,
// through a rename made outside the program where the volume tells the file; Delete on a row gives
// it back to the rule.
//
// The edit is a child of the list over the cell. It takes every key (WM_GETDLGCODE answers
// DLGC_WANTALLKEYS), so Enter and Escape end the edit and never reach 実行 or 閉じる: Enter, or
// the focus leaving it, keeps the name typed; Escape drops it.
#pragma once

#include <windows.h>

#include <cstddef>

#include "engine/text.h"
#include "ui/preview_list.h"

namespace orvalis::ui {

// Sent to the dialog each time the names typed change.
inline constexpr UINT kMessageTypedNamesChanged = WM_APP + 21;

// The edit over the row at that place of the list, holding the name the row shows; nothing for a
// row with no file (a folder that could not be listed).
void editNewName(PreviewList& list, HWND dialog, int index);

// Whether an edit is open over the list.
bool editingNewName(const PreviewList& list);

// The selected rows' names back to the rule; false when none had a name typed.
bool forgetTypedNames(PreviewList& list);

// The clipboard's lines onto the selected rows, top to bottom. When the lines are not as many as
// the rows, nothing changes and the text to show says so; empty otherwise.
Text pasteNewNames(PreviewList& list, HWND dialog);

}  // namespace orvalis::ui
