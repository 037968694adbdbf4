// The new names of orvalis-cli's job from a list: --from-list FILE, and --edit, which writes the
// selected files' list to a temporary file, opens it in the user's editor and reads back what the
// editor saved.
#pragma once

#include <optional>
#include <string_view>

#include "cli_run.h"
#include "command_line.h"
#include "engine/name_list/name_list.h"
#include "engine/notifier.h"
#include "engine/rename_request.h"
#include "engine/text.h"

namespace orvalis::cli {

// The list's bytes read as its rows, put into request as its new names; false after saying why
// the list cannot be used at all. Refusals of single rows travel with the request, for the job to
// list them.
bool takeList(Platform& platform, Notifier& notifier, std::string_view bytes, ListEncodingChoice choice,
              RenameRequest& request);
// The same from the file at path.
bool takeListFile(Platform& platform, Notifier& notifier, const Text& path, ListEncodingChoice choice,
                  RenameRequest& request);

// --edit up to the run: the list written, edited and read back into commandLine's request, whose
// folder is the checked one. Returns an exit status when there is nothing to run (the edit left
// the list unchanged, or something failed, said), else nothing; editedPath is the temporary
// file then, for the caller to remove after a run.
std::optional<int> editList(Platform& platform, Notifier& notifier, CommandLine& commandLine, Text& editedPath);

// Where an edited list is kept when the job cannot use it, so that no edit is lost.
Text keptListMessage(const Text& path);

// The platform's part (list_source_posix.cpp, list_source_win32.cpp).
// A new file in the user's temporary folder, made exclusively (never one that was there),
// readable and writable by the user only, holding bytes; nothing when it cannot be made.
std::optional<Text> writeTemporaryList(std::string_view bytes);
// Opens path in the user's editor (VISUAL, then EDITOR, through the shell with the path as its
// argument; else the platform's own editor) and waits for it to end: its exit status, nothing
// when it could not be started.
std::optional<int> runEditor(const Text& path);
void removeTemporaryList(const Text& path);

}  // namespace orvalis::cli
