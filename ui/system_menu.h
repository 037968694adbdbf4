// The main window's own commands in its system menu, below the system's: after a separator
// the commands about the program, 「送る」メニューに表示する (IDM_SEND_TO, send_to.h),
// 右クリックメニューに表示する (IDM_RIGHT_CLICK, right_click_entry.h), both check items, and
// バージョン情報 (IDM_ABOUT); then, after another, the commands on files, last of them 元に戻す
// (IDM_UNDO), greyed while there is nothing to undo or a job is running. Every access key is
// the menu's only one, the system's own included (移動 M, サイズ変更 S, 最小化 N, 最大化 X,
// 元のサイズに戻す R, 閉じる C).
//
// Commands of the main window that belong in this menu go in here, in the order shown; the
// window handles each as WM_SYSCOMMAND with (wParam & 0xFFF0) equal to its id.
#pragma once

#include <windows.h>

namespace orvalis::ui {

// Once, when the window initialises.
void addSystemMenuCommands(HWND mainWindow);

// As the system menu opens (WM_INITMENUPOPUP with the system-menu flag).
void updateSystemMenuCommands(HMENU systemMenu, bool undoAvailable);
// Checks 「送る」メニューに表示する while the Send To shortcut leads to this program, and
// 右クリックメニューに表示する while the right-click verbs start it.
void updateSendToMenuItem(HMENU systemMenu);

}  // namespace orvalis::ui
