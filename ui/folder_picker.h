// The main window's 参照... button: the system's folder picker (IFileOpenDialog with
// FOS_PICKFOLDERS), opened at the folder typed in the folder box, whose choice goes into the box.
//
// A cancelled picker changes nothing. A chosen folder whose path the box could not hand back
// whole (260 characters or more) is refused with a warning rather than shown: Run would read it
// cut short, and a cut path can name another folder.
#pragma once

#include <windows.h>

namespace orvalis::ui {

void browseForFolder(HWND mainWindow);

}  // namespace orvalis::ui
