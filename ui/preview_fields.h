// The workbench's fields and the rule they stand for: filled from the main window's request and
// what the workbench kept from its last opening, read back into a rule at every change, and kept
// again as it closes (preview_settings.h).
//
// The folder is never a field here: a rule read back always keeps the folder the workbench was
// opened on. Which of its files the job takes (extensions, subfolders and their depth, hidden
// files, the wildcards) is, and starts as the main window gave it.
#pragma once

#include <windows.h>

#include "engine/rename_request.h"
#include "engine/text.h"
#include "ui/preview_settings.h"

namespace orvalis::ui {

// The fields at the opening: the texts and すべて置換する from opened, the rest (the options and
// the conversions) as remembered.
void fillPreviewFields(HWND dialog, const RenameRequest& opened, const WorkbenchSettings& remembered);

// The rule as the fields give it in opened's folder; what is wrong with the depth or, with
// numbering on, with a number field, if anything (empty when the rule can be planned).
TextView previewRuleFromFields(HWND dialog, const RenameRequest& opened, RenameRequest& request);

// Greys what does not count as the fields stand: the numbering's values while 連番 is off.
void enablePreviewFields(HWND dialog);

// A list read is the job's whole rule: the search and the replacement emptied, 名前全体を置き換える
// and every conversion turned off, so that a file no row names keeps its name, as with
// orvalis-cli --from-list. The choices beside them (すべて置換する, 正規表現, 連番) act only through
// a search or a replacement and stay as they were.
void clearRuleForList(HWND dialog);

// {n} at the replacement's caret, in place of what is selected there.
void insertNumberPlace(HWND dialog);

// The options beyond the main window's fields as the fields stand, for the next opening.
void keepPreviewFields(HWND dialog, WorkbenchSettings& kept);

// A field's whole text.
std::wstring previewFieldText(HWND dialog, int id);

}  // namespace orvalis::ui
