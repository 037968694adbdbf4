#include "ui/preset_name_dialog.h"

#include "engine/text.h"
#include "platform/win32/wide_text.h"
#include "resources/resource.h"
#include "settings/settings_file.h"
#include "ui/control_text.h"
#include "ui/window_position.h"

namespace orvalis::ui {
namespace {

const wchar_t kNameRefused[] = L"使えるのは英数字とアンダーバーのみです。";
const wchar_t kNameReserved[] = L"この名前はプリセット名に使えません。";

// The name becomes a section name of the settings file: keeping it to these characters keeps
// out anything that could close the bracket, start a comment or break the line.
bool isNameCharacter(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') ||
         c == L'_';
}

// The main window keeps its own state in that section: a preset of that name would be
// overwritten by the next close.
bool isWindowSection(const std::wstring& name) {
  return equalsIgnoringAsciiCase(fromWide(name), fromWide(settings::kSystemSection));
}

void refuse(HWND dialog, const wchar_t* message) {
  MessageBoxW(dialog, message, L"Orvalis", MB_OK | MB_ICONEXCLAMATION);
}

void onInitDialog(HWND dialog) {
  pendingPresetName.clear();
  // Over the window whose options it names, not wherever the system puts a new dialog.
  centreOver(dialog, GetWindow(dialog, GW_OWNER));
  SetFocus(GetDlgItem(dialog, IDC_PRESET_NAME));
}

// The field goes through the 260-character buffer before the check, so a longer text is judged
// and saved as its first 259 characters. An empty text passes and leaves the name empty.
void onOk(HWND dialog) {
  const std::wstring name = controlText(GetDlgItem(dialog, IDC_PRESET_NAME));
  for (const wchar_t c : name) {
    if (!isNameCharacter(c)) {
      refuse(dialog, kNameRefused);
      return;
    }
  }
  if (isWindowSection(name)) {
    refuse(dialog, kNameReserved);
    return;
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
