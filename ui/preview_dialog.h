// The preview dialog (template IDD_PREVIEW): the rule above, every row of the plan it gives in a
// list below, the plan's summary, and the choice between 実行 and 閉じる.
//
// It opens on a tree read once (preview_planner.h) with the main window's texts, and makes the
// plan again 150 ms after each change of the rule, on its planner's thread, so that it answers
// while a plan is being made; F5 reads the tree again. The list holds no rows of its own: it reads
// the plan shown for each cell it draws. 実行 reads the tree from the disk once more and runs only
// when that gives the very rows shown; otherwise it shows the new rows and says why. Modal to the
// main window, whose fields it never changes.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "engine/rename_request.h"
#include "ui/preview_planner.h"

namespace orvalis::ui {

// The rule to run when the user chose 実行 and the tree was as shown; nothing for 閉じる, Escape,
// the close box, or a dialog that could not be made.
std::optional<RenameRequest> runPreviewDialog(HWND mainWindow, std::unique_ptr<PreviewTree> tree);

INT_PTR CALLBACK previewDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvalis::ui
