// The folder orvalis.exe starts with when it is given one: `orvalis.exe FOLDER`, as a user types
// it or as Explorer's Send To passes a selection (each path in quotes when it holds a space,
// several paths one after another).
//
// The first path counts. A file gives the folder it is in; a trailing backslash is dropped
// (but kept on a drive's root, "D:\"); a path that names nothing is kept as it is, so that the
// box shows it and Run says what it says of a missing folder. A path relative to the current
// folder that names something is made whole. A path longer than the folder box can hand back
// (259 characters) gives nothing: cut short, it could name another folder.
#pragma once

#include <string>

namespace orvalis::ui {

// arguments: the command line after the program's name. Empty when no folder is given.
std::wstring startFolderFrom(const std::wstring& arguments);

}  // namespace orvalis::ui
