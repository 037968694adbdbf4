#include "ui/program.h"

#include <commctrl.h>
#include <objbase.h>

#include <string>

#include "resources/resource.h"
#include "settings/settings_file.h"
#include "ui/main_window.h"
#include "ui/sent_files.h"
#include "ui/single_instance.h"
#include "ui/start_folder.h"
#include "ui/window_icons.h"

namespace orvalis::ui {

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

  const std::wstring commandLine = arguments != nullptr ? arguments : L"";
  // One window for each settings file: a second start hands its paths to the first and ends.
  settings::computeSettingsPath();
  if (!claimInstance(settings::settingsPath()) && handToFirstWindow(settings::settingsPath(), commandLine)) {
    return 0;
  }

  const std::wstring startFolder = startFolderFrom(commandLine);
  const HWND window = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_MAIN), nullptr,
                                         mainWindowProc, reinterpret_cast<LPARAM>(&startFolder));
  // Only the window's destruction would end the loop: without a window it would wait for ever.
  if (window == nullptr) return kExitWindowNotCreated;
  ShowWindow(window, showCommand);
  setWindowIcons(instance, window);
  // Files on the command line are the job's selection, with those of the starts that follow.
  if (!sentFilesFrom(pathsOf(commandLine)).files.empty()) receivePaths(window, commandLine);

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
