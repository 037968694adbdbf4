#include "ui/progress_dialog.h"

#include <commctrl.h>
#include <objbase.h>
#include <shobjidl.h>

#include <string>

#include "engine/count_text.h"
#include "platform/win32/wide_text.h"
#include "resources/resource.h"

namespace orvalis::ui {
namespace {

struct Figures {
  bool renaming = false;
  std::size_t done = 0;   // checked, while checking
  std::size_t toDo = 0;
};

HWND dialog = nullptr;
HWND owner = nullptr;
ProgressWork shownWork = ProgressWork::Renaming;
void (*stopHandler)(HWND) = nullptr;
Figures figures;
ITaskbarList3* taskbar = nullptr;

std::wstring count(std::size_t value) { return toWide(countText(value)); }

std::wstring statusText() {
  if (!figures.renaming) return L"確認中: " + count(figures.done) + L" 件";
  const wchar_t* doing = shownWork == ProgressWork::Undoing ? L"元に戻し中: " : L"リネーム中: ";
  return doing + count(figures.done) + L" / 全 " + count(figures.toDo) + L" 件";
}

// The classic progress bar takes 32-bit positions; a scale keeps any count inside them.
int scaled(std::size_t value) {
  std::size_t top = figures.toDo;
  while (top > 0x7FFFFFFF) {
    top >>= 1;
    value >>= 1;
  }
  return static_cast<int>(value);
}

void showFigures() {
  // Out of the indeterminate state of the check once there is a count to show.
  if (taskbar != nullptr && figures.renaming && figures.toDo > 0) {
    taskbar->SetProgressValue(owner, figures.done, figures.toDo);
  }
  if (dialog == nullptr) return;
  SetDlgItemTextW(dialog, IDC_PROGRESS_STATUS, statusText().c_str());
  const HWND bar = GetDlgItem(dialog, IDC_PROGRESS_BAR);
  SendMessageW(bar, PBM_SETRANGE32, 0, figures.renaming ? scaled(figures.toDo) : 1);
  SendMessageW(bar, PBM_SETPOS, figures.renaming ? scaled(figures.done) : 0, 0);
}

// Taskbar progress is a courtesy: where COM or the taskbar object is missing (Wine), the
// dialog alone shows it.
void beginTaskbarProgress() {
  static const bool comReady = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  if (!comReady) return;
  void* object = nullptr;
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                              &object))) {
    return;
  }
  taskbar = static_cast<ITaskbarList3*>(object);
  if (FAILED(taskbar->HrInit())) {
    taskbar->Release();
    taskbar = nullptr;
    return;
  }
  taskbar->SetProgressState(owner, TBPF_INDETERMINATE);
}

void endTaskbarProgress() {
  if (taskbar == nullptr) return;
  taskbar->SetProgressState(owner, TBPF_NOPROGRESS);
  taskbar->Release();
  taskbar = nullptr;
}

void centreOnOwner(HWND window) {
  RECT outer{}, own{};
  GetWindowRect(owner, &outer);
  GetWindowRect(window, &own);
  const int x = outer.left + ((outer.right - outer.left) - (own.right - own.left)) / 2;
  const int y = outer.top + ((outer.bottom - outer.top) - (own.bottom - own.top)) / 2;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

void onInitDialog(HWND window) {
  dialog = window;
  centreOnOwner(window);
  showFigures();
  // Off the button: with the focus there, Enter still held from the Run button would press 中止.
  SetFocus(GetDlgItem(window, IDC_PROGRESS_BAR));
}

INT_PTR CALLBACK progressDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      onInitDialog(window);
      return FALSE;  // the focus is set
    case WM_COMMAND:
      // Escape and the close box arrive here as IDCANCEL too; Enter as IDOK, which does nothing.
      if (LOWORD(wParam) == IDCANCEL && stopHandler != nullptr) stopHandler(owner);
      return TRUE;
    case WM_DESTROY:
      dialog = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void runProgressDialog(HWND mainWindow, ProgressWork work, void (*onStop)(HWND)) {
  owner = mainWindow;
  shownWork = work;
  stopHandler = onStop;
  beginTaskbarProgress();
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(mainWindow, GWLP_HINSTANCE));
  DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_PROGRESS), mainWindow, progressDialogProc, 0);
  dialog = nullptr;
  endTaskbarProgress();
}

bool endProgressDialog() {
  if (dialog == nullptr) return false;
  EndDialog(dialog, 0);
  return true;
}

void showChecking(std::size_t filesChecked) {
  figures = Figures{false, filesChecked, 0};
  showFigures();
}

void showRenaming(std::size_t filesDone, std::size_t filesToDo) {
  figures = Figures{true, filesDone, filesToDo};
  showFigures();
}

void resetProgress() { figures = Figures{}; }

}  // namespace orvalis::ui
