// orvalis.exe: the command line is ignored.
#include <windows.h>

#include "ui/program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  return orvalis::ui::runProgram(instance, showCommand);
}
