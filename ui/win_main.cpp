// orvalis.exe [FOLDER]: a folder (or a file, or several, as Explorer's Send To passes them) to
// start with in the folder box.
#include <windows.h>

#include "ui/program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int showCommand) {
  return orvalis::ui::runProgram(instance, showCommand, arguments);
}
