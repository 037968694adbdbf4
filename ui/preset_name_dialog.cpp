#include "ui/preset_name_dialog.h"

#include "resources/resource.h"
#include "ui/main_window.h"

namespace orvalis::ui {
namespace {

const wchar_t kNameRefused[] = L"使えるのは英数字とアンダーバーのみです。";

// The name becomes a section name of the settings file: keeping it to these characters keeps
// out anything that could close the bracket, start a comment or break the line.
bool isNameCharacter(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') ||
         c == L'_';
}

void onInitDialog(HWND dialog) {
  pendingPresetName.clear();
  SetFocus(GetDlgItem(dialog, IDC_PRESET_NAME));
}

// The field goes through the 260-character buffer before the check, so a longer text is judged
// and saved as its first 259 characters. An empty text passes and leaves the name empty.
void onOk(HWND dialog) {
  const std::wstring name = controlText(GetDlgItem(dialog, IDC_PRESET_NAME));
  for (const wchar_t c : name) {
    if (!isNameCharacter(c)) {
      MessageBoxW(dialog, kNameRefused, L"Orvalis", MB_OK | MB_ICONEXCLAMATION);
      return;
    }
  }
  pendingPresetName = name;
  SendMessageW(dialog, WM_CLOSE, 0, 0);
}

void onCancel(HWND dialog) {
  pendingPresetName.clear();
  SendMessageW(dialog, WM_CLOSE, 0, 0);
}

}  // namespace

void runPresetNameDialog(HWND mainWindow) {
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(mainWindow, GWLP_HINSTANCE));
  DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_PRESET_NAME), mainWindow, presetNameDialogProc, 0);
}

// Only the whole parameter 1 or 2 counts as OK or Cancel: a notification other than a click
// from either button is not the user's choice. Every way out sends WM_CLOSE, so the dialog ends
// in one place.
INT_PTR CALLBACK presetNameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      onInitDialog(dialog);
      return 0;  // the focus is set; the dialog manager must not move it
    case WM_COMMAND:
      if (wParam == IDOK) onOk(dialog);
      if (wParam == IDCANCEL) onCancel(dialog);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) onCancel(dialog);
      return 0;
    case WM_CLOSE:
      EndDialog(dialog, 1);
      return 1;
    default:
      return 0;
  }
}

}  // namespace orvalis::ui
