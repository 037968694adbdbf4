// The main window's preview command: "詳細設定とプレビュー(&P)..." on its system menu and on its
// button, which reads the tree its fields name, opens the preview on it with their texts, and on
// 実行 runs the preview's rule as the Run button runs the fields'.
//
// The tree is read on the worker like any job (jobs.h), with its progress dialog and its 中止; the
// preview's plans are the ones the run's check pass makes (planRename), so the rows promise what
// the run then does on an unchanged tree. The run starts once the preview has closed: it checks
// the tree again, says what its checks say, and puts the folder on top of the history as Run
// does. The main window's fields stay as they were.
#pragma once

#include <windows.h>

#include <memory>

#include "engine/rename_request.h"
#include "resources/resource.h"
#include "ui/preview_planner.h"
#include "ui/preview_settings.h"

namespace orvalis::ui {

inline constexpr wchar_t kPreviewMenuText[] = L"詳細設定とプレビュー(&P)...";

// Just above 元に戻す when the menu has it; otherwise after a separator at the end.
void addPreviewMenuItem(HWND mainWindow);
// As the system menu opens: greyed while a job is in progress.
void updatePreviewMenuItem(HMENU systemMenu, bool available);

// The system uses the low four bits of a system command.
constexpr bool isPreviewCommand(WPARAM wParam) { return (wParam & 0xFFF0) == IDM_PREVIEW; }

// The request from the main window's fields, read one way for Run and the preview alike: the four
// texts through their 260-character buffers, as typed, and the two flags.
RenameRequest requestFromFields();

// The system menu's command; nothing while a job is in progress or a preview is open. With a
// recalled preset's choice of files beyond the fields, the preview opens with it.
void previewFromFields(HWND mainWindow, const WorkbenchSelection* selection = nullptr);

// Once the tree has been read: the preview, and its rule run when 実行 was chosen.
void showPlannedPreview(HWND mainWindow, std::unique_ptr<PreviewTree> tree);

}  // namespace orvalis::ui
