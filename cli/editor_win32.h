// The editor orvalis-cli --edit opens on Windows: VISUAL, then EDITOR, the user's own setting
// run through the shell (ComSpec, else the system's cmd.exe) as written, with the list's path as
// its argument; the system's Notepad when neither is set. The programs of the system are named
// by their whole paths, never found by a search that looks in the current folder first.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "engine/text.h"

namespace orvalis::cli {

struct EditorCommand {
  std::wstring application;
  std::wstring commandLine;
};

// systemFolder: GetSystemDirectoryW's.
EditorCommand editorCommand(std::wstring_view visual, std::wstring_view editor, std::wstring_view comSpec,
                            std::wstring_view systemFolder, const Text& path);

// The editor started on the command; its process (the caller waits for it and closes it), null
// when it could not be started.
HANDLE startEditor(EditorCommand command);

}  // namespace orvalis::cli
