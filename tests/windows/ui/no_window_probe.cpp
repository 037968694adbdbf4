// The program's logic run from a module that has no dialog templates, so its main window cannot
// be created. Its exit code is what the program returns then.
#include <windows.h>

#include "ui/program.h"

int main() { return orvalis::ui::runProgram(GetModuleHandleW(nullptr), SW_SHOWNORMAL); }
