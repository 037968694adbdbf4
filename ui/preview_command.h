// The main window's preview command: "プレビュー(&P)..." on its system menu, which plans the job
// its fields describe, shows the plan, and on 実行 runs the job as the Run button does.
//
// The plan is the one the run's check pass makes (planRename), made on the worker like any job
// (jobs.h), with its progress dialog and its 中止. The rows thus promise what the run then does on
// an unchanged tree. 実行 presses Run itself once the preview has closed: the run reads the same
// fields, checks the tree again and says what its checks say.
#pragma once

#include <windows.h>

#include "engine/rename_plan.h"
#include "engine/rename_request.h"
#include "resources/resource.h"

namespace orvalis::ui {

inline constexpr wchar_t kPreviewMenuText[] = L"プレビュー(&P)...";

// Just above 元に戻す when the menu has it; otherwise after a separator at the end.
void addPreviewMenuItem(HWND mainWindow);
// As the system menu opens: greyed while a job is in progress.
void updatePreviewMenuItem(HMENU systemMenu, bool available);

// The system uses the low four bits of a system command.
constexpr bool isPreviewCommand(WPARAM wParam) { return (wParam & 0xFFF0) == IDM_PREVIEW; }

// The request from the main window's fields, read one way for Run and the preview alike: the four
// texts through their 260-character buffers, as typed, and the two flags.
RenameRequest requestFromFields();

// The system menu's command; nothing while a job is in progress or a preview is open.
void previewFromFields(HWND mainWindow);

// Once the plan has been made: the preview, and Run pressed when 実行 was chosen.
void showPlannedPreview(HWND mainWindow, const RenamePlan& plan);

}  // namespace orvalis::ui
