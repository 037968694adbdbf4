#include "ui/preview_command.h"

#include <optional>
#include <string>

#include "engine/selection/selection.h"
#include "platform/win32/wide_text.h"
#include "ui/jobs.h"
#include "ui/control_text.h"
#include "ui/main_window_state.h"
#include "ui/preview_dialog.h"
#include "ui/sent_files.h"

namespace orvalis::ui {
namespace {

// The preview is modal, but a command posted to the disabled main window still arrives: it must
// not plan again underneath the plan on show.
bool previewOpen = false;

}  // namespace

void addPreviewMenuItem(HWND mainWindow) {
  const HMENU menu = GetSystemMenu(mainWindow, FALSE);
  if (menu == nullptr) return;
  // Inserting by command fails when the menu has no IDM_UNDO item; only then are the lines below
  // reached.
  if (InsertMenuW(menu, IDM_UNDO, MF_BYCOMMAND | MF_STRING, IDM_PREVIEW, kPreviewMenuText)) return;
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, IDM_PREVIEW, kPreviewMenuText);
}

void updatePreviewMenuItem(HMENU systemMenu, bool available) {
  EnableMenuItem(systemMenu, IDM_PREVIEW, MF_BYCOMMAND | (available ? MF_ENABLED : MF_GRAYED));
}

RenameRequest requestFromFields() {
  RenameRequest request;
  request.folder = fromWide(controlText(folderBox));
  request.extensionFilter = fromWide(controlText(extensionField));
  request.searchText = fromWide(controlText(searchField));
  request.replacementText = fromWide(controlText(replacementField));
  request.subfoldersOn = subfoldersOn != 0;
  request.replaceAllOn = replaceAllOn != 0;
  request.chosenFiles = chosenFilesFor(controlText(folderBox));
  return request;
}

void previewFromFields(HWND mainWindow, const WorkbenchSelection* selection) {
  if (jobInProgress() || previewOpen) return;
  RenameRequest request = requestFromFields();
  if (selection != nullptr) {
    request.includePatterns = fromWide(selection->include);
    request.excludePatterns = fromWide(selection->exclude);
    request.hiddenOn = selection->hidden;
    // A depth counts levels of subfolders: it is only the job's with them, and one the file
    // holds wrongly (edited by hand) is none, as an empty field is.
    if (request.subfoldersOn) request.depth = parseDepth(fromWide(selection->depth));
  }
  startPreview(mainWindow, std::move(request));
}

void showPlannedPreview(HWND mainWindow, std::unique_ptr<PreviewTree> tree) {
  previewOpen = true;
  std::optional<RenameRequest> rule = runPreviewDialog(mainWindow, std::move(tree));
  previewOpen = false;
  // The modal loop kept dispatching messages, so jobInProgress is asked again.
  if (!rule || jobInProgress()) return;
  // Copied out first: function arguments are evaluated in no fixed order, and the move may empty
  // rule->folder.
  const std::wstring folder = toWide(rule->folder);
  startRun(mainWindow, folder, std::move(*rule));
}

}  // namespace orvalis::ui
