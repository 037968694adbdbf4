#include "ui/system_menu.h"

#include "resources/resource.h"
#include "ui/right_click_entry.h"
#include "ui/send_to.h"

namespace orvalis::ui {

void addSystemMenuCommands(HWND mainWindow) {
  const HMENU menu = GetSystemMenu(mainWindow, FALSE);
  if (menu == nullptr) return;
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, IDM_SEND_TO, kSendToMenuText);
  AppendMenuW(menu, MF_STRING, IDM_RIGHT_CLICK, kRightClickMenuText);
  AppendMenuW(menu, MF_STRING, IDM_ABOUT, L"バージョン情報(&A)...");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING | MF_GRAYED, IDM_UNDO, L"元に戻す(&U)");
}

void updateSystemMenuCommands(HMENU systemMenu, bool undoAvailable) {
  EnableMenuItem(systemMenu, IDM_UNDO, MF_BYCOMMAND | (undoAvailable ? MF_ENABLED : MF_GRAYED));
}

void updateSendToMenuItem(HMENU systemMenu) {
  CheckMenuItem(systemMenu, IDM_SEND_TO,
                MF_BYCOMMAND | (sendToShortcutIsOurs() ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(systemMenu, IDM_RIGHT_CLICK,
                MF_BYCOMMAND | (rightClickEntryIsOurs(programPath()) ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace orvalis::ui
