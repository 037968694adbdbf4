#include "ui/main_window.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/rename_request.h"
#include "platform/win32/wide_text.h"
#include "resources/resource.h"
#include "settings/recent_lists.h"
#include "settings/settings_file.h"
#include "settings/settings_save.h"
#include "ui/about_box.h"
#include "ui/control_text.h"
#include "ui/folder_picker.h"
#include "ui/jobs.h"
#include "ui/main_window_state.h"
#include "ui/options.h"
#include "ui/presets.h"
#include "ui/preview_command.h"
#include "ui/right_click_entry.h"
#include "ui/send_to.h"
#include "ui/sent_files.h"
#include "ui/single_instance.h"
#include "ui/preview_settings.h"
#include "ui/system_menu.h"
#include "ui/window_icons.h"
#include "ui/window_messages.h"
#include "ui/window_position.h"

namespace orvalis::ui {
namespace {

using settings::kSystemSection;

constexpr int kTextBufferSize = 260;
constexpr int kVisibleListItems = 5;

int isChecked(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0; }

// A drop-down combo box's height in the template is that of its opened list; make both lists
// show five entries whatever the font, and give the preset box the folder box's width.
void fitDropDownHeights() {
  const LRESULT editHeight = SendMessageW(folderBox, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  const LRESULT itemHeight = SendMessageW(folderBox, CB_GETITEMHEIGHT, 0, 0);
  const int height = static_cast<int>(editHeight + kVisibleListItems * itemHeight) +
                     4 * GetSystemMetrics(SM_CYEDGE);
  RECT folder{};
  GetWindowRect(folderBox, &folder);
  const int width = folder.right - folder.left;
  SetWindowPos(folderBox, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
  SetWindowPos(presetBox, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
}

void restorePosition(HWND window) {
  const int x = settings::readInt(kSystemSection, L"x", 10);
  const int y = settings::readInt(kSystemSection, L"y", 10);
  RECT frame{};
  GetWindowRect(window, &frame);
  const POINT corner = visiblePosition(x, y, frame.right - frame.left, frame.bottom - frame.top);
  SetWindowPos(window, nullptr, corner.x, corner.y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

void onInitDialog(HWND window, const std::wstring* startFolder) {
  folderBox = GetDlgItem(window, IDC_FOLDER);
  presetBox = GetDlgItem(window, IDC_PRESET);
  extensionField = GetDlgItem(window, IDC_EXTENSION);
  subfoldersBox = GetDlgItem(window, IDC_SUBFOLDERS);
  searchField = GetDlgItem(window, IDC_SEARCH);
  replacementField = GetDlgItem(window, IDC_REPLACEMENT);
  replaceAllBox = GetDlgItem(window, IDC_REPLACE_ALL);

  fitDropDownHeights();
  // The folder box scrolls as the user types, so it must stop where Run stops reading: a longer
  // path would be run cut short, and a cut path can name another folder.
  SendMessageW(folderBox, CB_LIMITTEXT, kTextBufferSize - 1, 0);
  settings::computeSettingsPath();

  settings::loadFolderHistory(folderBox);
  SetWindowTextW(folderBox, settings::readString(kSystemSection, L"dir").c_str());
  // A folder the program was started with (from Explorer's Send To, say) is shown, not added to
  // the history: only a run that completes adds to it.
  if (startFolder != nullptr && !startFolder->empty()) {
    SetWindowTextW(folderBox, startFolder->c_str());
  }
  settings::loadPresetList(presetBox);

  restoreOptions(kSystemSection);
  loadWorkbenchSettings();

  restorePosition(window);
  markInstanceWindow(window, settings::settingsPath());
  DragAcceptFiles(window, TRUE);
  addSystemMenuCommands(window);
  addPreviewMenuItem(window);
  PostMessageW(window, kMessageShown, 0, 0);
}

// The job runs on the worker; the folder goes on top of the history once it has ended, if it
// reached its completion message (jobs.h). A press while a job is in progress does nothing.
void onRun(HWND window) {
  if (jobInProgress()) return;
  // A preset shown with the arrow keys is chosen when Run starts, so the run uses its options;
  // a preset of the whole job opens the workbench instead, the only place that holds it all.
  if (recallShownPreset(window)) return;
  RenameRequest request = requestFromFields();
  const std::wstring folder = toWide(request.folder);
  startRun(window, folder, std::move(request));
}

void onFolderChosen() {
  const LRESULT index = SendMessageW(folderBox, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return;
  settings::moveToFront(folderBox, settings::entryText(folderBox, static_cast<int>(index)));
  SendMessageW(folderBox, CB_SETCURSEL, 0, 0);
}

// An entry of the folder history or the preset list is chosen when the open list closes on it
// (a click, or Enter, in the list). With the list closed the arrow keys only show the entries
// one by one: the box reports each as a selection change, and the system also reports it as
// ended-OK, but a folder that moved to the top at each press would swap the top two entries
// for ever, and a preset recalled at each press would overwrite the fields on the way.
bool listIsOpen(HWND comboBox) { return SendMessageW(comboBox, CB_GETDROPPEDSTATE, 0, 0) != 0; }

// The tests run in a fixed order: a check box's notification, whatever its code, only updates
// its flag, and the two combo boxes' selection notifications are consumed before the Run and
// Exit tests, which the accelerator's command (code 1, no control) reaches as "any other
// sender".
void onCommand(HWND window, WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  const HWND sender = reinterpret_cast<HWND>(lParam);

  if (id == IDC_SUBFOLDERS) {
    subfoldersOn = isChecked(subfoldersBox);
    return;
  }
  if (id == IDC_REPLACE_ALL) {
    replaceAllOn = isChecked(replaceAllBox);
    return;
  }
  if (id == IDC_SAVE) {
    savePreset(window);
    return;
  }
  if (id == IDC_PREVIEW_BUTTON) {
    previewFromFields(window);
    return;
  }
  if (id == IDC_BROWSE) {
    browseForFolder(window);
    return;
  }
  if (code == CBN_SELENDOK && (sender == presetBox || sender == folderBox)) {
    if (!listIsOpen(sender)) return;
    if (sender == presetBox) {
      recallPreset(window);
    } else {
      onFolderChosen();
    }
    return;
  }
  if (code == CBN_SELCHANGE && (sender == presetBox || sender == folderBox)) return;
  if (id == IDOK) {
    onRun(window);
    return;
  }
  if (id == IDCANCEL) SendMessageW(window, WM_CLOSE, 0, 0);
}

// One save for every key, so the file is left wholly as it was or wholly as it is now. A job in
// progress is stopped first; its boxes are shown, and then this runs again.
void onClose(HWND window) {
  if (closeAfterJob(window)) return;
  settings::beginSave();
  settings::saveFolderHistory(folderBox);
  settings::writeString(kSystemSection, L"dir", controlText(folderBox));
  settings::savePresetList(presetBox);
  saveOptions(kSystemSection, L"ReplaceALl");
  saveWorkbenchSettings();
  const RECT frame = restoredFrame(window);
  settings::writeString(kSystemSection, L"x", std::to_wstring(frame.left));
  settings::writeString(kSystemSection, L"y", std::to_wstring(frame.top));
  if (!settings::commitSave()) settings::showSettingsNotSaved(window);
  DestroyWindow(window);
}

void onSysCommand(HWND window, WPARAM wParam) {
  if ((wParam & 0xFFF0) == IDM_UNDO && !jobInProgress()) startUndo(window);
  if (isPreviewCommand(wParam)) previewFromFields(window);
  if ((wParam & 0xFFF0) == IDM_ABOUT) showAboutBox(window);
  if ((wParam & 0xFFF0) == IDM_SEND_TO) toggleSendToShortcut(window);
  if ((wParam & 0xFFF0) == IDM_RIGHT_CLICK) toggleRightClickEntry(window);
}

void onInitMenuPopup(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(lParam) == 0) return;  // not the system menu
  updateSystemMenuCommands(reinterpret_cast<HMENU>(wParam), undoAvailable() && !jobInProgress());
  updatePreviewMenuItem(reinterpret_cast<HMENU>(wParam), !jobInProgress());
  updateSendToMenuItem(reinterpret_cast<HMENU>(wParam));
}

// Only the first item counts, and only when it is a folder; the history is left as it is.
// A path too long for the box's 260-character buffer would come back cut short and could name
// another folder, whose files the next run would rename: such a drop is ignored like a file.
// Files among the items are the job's selection instead (sent_files.h).
void onDropFiles(HWND window, HDROP drop) {
  std::vector<std::wstring> items;
  bool files = false;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    if (length == 0 || length > 32767) continue;
    std::wstring item(length + 1, L'\0');
    item.resize(DragQueryFileW(drop, i, item.data(), length + 1));
    files = files || (PathFileExistsW(item.c_str()) && !PathIsDirectoryW(item.c_str()));
    items.push_back(std::move(item));
  }
  DragFinish(drop);
  if (files) {
    receiveDroppedPaths(window, std::move(items));
    return;
  }
  if (!items.empty() && items.front().size() < kTextBufferSize && PathIsDirectoryW(items.front().c_str())) {
    SetWindowTextW(folderBox, items.front().c_str());
  }
}

}  // namespace

INT_PTR CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      onInitDialog(window, reinterpret_cast<const std::wstring*>(lParam));
      break;
    case WM_COMMAND:
      onCommand(window, wParam, lParam);
      break;
    case WM_CLOSE:
      onClose(window);
      break;
    case WM_DESTROY:
      PostQuitMessage(0);
      break;
    case WM_DROPFILES:
      onDropFiles(window, reinterpret_cast<HDROP>(wParam));
      break;
    case WM_SYSCOMMAND:
      onSysCommand(window, wParam);
      break;
    // On a screen of another DPI the dialog manager scales the window; the icons are loaded
    // again at that DPI's sizes.
    case WM_DPICHANGED:
      setWindowIcons(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE)), window,
                     HIWORD(wParam));
      break;
    case WM_INITMENUPOPUP:
      onInitMenuPopup(wParam, lParam);
      break;
    case WM_TIMER:
      if (!onSentFilesTimer(window, wParam)) onTimer(window, wParam);
      break;
    // A second start's command line (single_instance.h).
    case WM_COPYDATA: {
      const std::optional<std::wstring> arguments = handedArguments(lParam);
      if (arguments) receivePaths(window, *arguments);
      SetWindowLongPtrW(window, DWLP_MSGRESULT, arguments ? TRUE : FALSE);
      return TRUE;
    }
    // Only to let a running job end cleanly: the settings are not written at the end of a session.
    case WM_ENDSESSION:
      if (wParam) onEndSession(window);
      break;
    case kMessageShown:
      onShown(window);
      break;
    case kMessageNotice:
      onNotice(lParam);
      break;
    case kMessageChecking:
    case kMessageRenaming:
      onProgress(message, wParam, lParam);
      break;
    case kMessageQuestion:
      onQuestion(window, lParam);
      break;
    case kMessageJobEnded:
      onRunFinished(window, lParam);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace orvalis::ui
