#include "ui/program.h"

#include <commctrl.h>
#include <objbase.h>

#include <string>

#include "resources/resource.h"
#include "ui/main_window.h"
#include "ui/start_folder.h"

namespace orvalis::ui {
namespace {

// At the sizes the system draws them at: 32 and 16 px at 96 DPI, 48 and 24 px at 144 DPI. The
// icons hold an image for each of those sizes, so neither is a stretched copy of another.
void setIcons(HINSTANCE instance, HWND window) {
  const HANDLE large = LoadImageW(instance, MAKEINTRESOURCEW(IDI_LARGE), IMAGE_ICON,
                                  GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                                  LR_LOADTRANSPARENT);
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
  const HANDLE small = LoadImageW(instance, MAKEINTRESOURCEW(IDI_SMALL), IMAGE_ICON,
                                  GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                  LR_LOADTRANSPARENT);
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

}  // namespace

int runProgram(HINSTANCE instance, int showCommand, const wchar_t* arguments) {
  // The dialog manager turns Escape into IDCANCEL only for the keys it is given; this catches
  // the ones that reach the loop some other way.
  ACCEL escape{FVIRTKEY, VK_ESCAPE, IDCANCEL};
  const HACCEL accelerators = CreateAcceleratorTableW(&escape, 1);
  // The progress dialog's bar, from the visual-style common controls the manifest selects.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  // The folder picker and the Send To shortcut are shell objects; the window's thread is their
  // apartment for the whole run. Without COM they say so when used.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  const std::wstring startFolder = startFolderFrom(arguments != nullptr ? arguments : L"");
  const HWND window = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_MAIN), nullptr,
                                         mainWindowProc, reinterpret_cast<LPARAM>(&startFolder));
  // Only the window's destruction would end the loop: without a window it would wait for ever.
  if (window == nullptr) return kExitWindowNotCreated;
  ShowWindow(window, showCommand);
  setIcons(instance, window);

  MSG message{};
  while (true) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got == -1) return kExitMessageLoopFailed;
    if (IsDialogMessageW(window, &message)) continue;
    if (TranslateAcceleratorW(window, accelerators, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace orvalis::ui
