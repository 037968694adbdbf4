// The main window's バージョン情報(&A)... command: a box with the program's name, its version (the
// project version, the one the version resource and orvalis-cli --version also show) and its
// licence, with the program's icon.
#pragma once

#include <windows.h>

namespace orvalis::ui {

void showAboutBox(HWND mainWindow);

}  // namespace orvalis::ui
