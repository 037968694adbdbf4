// The preview dialog (template IDD_PREVIEW): every row of one plan in a list, the plan's summary,
// and the choice between 実行 and 閉じる.
//
// Modal to the main window, which stays disabled while it is open. The list holds no rows of its
// own: it reads the plan for each cell it draws, so the plan must stay alive and unchanged until
// the dialog returns. A plan with problem rows cannot be run from here: 実行 is disabled.
#pragma once

#include <windows.h>

#include "engine/rename_plan.h"

namespace orvalis::ui {

// True when the user chose 実行; false for 閉じる, Escape, the close box, or a dialog that could
// not be made.
bool runPreviewDialog(HWND mainWindow, const RenamePlan& plan);

INT_PTR CALLBACK previewDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvalis::ui
