/*
 * Makes the temporary list on Windows, runs the user's editor on it and deletes it afterwards.
 * runEditor gathers the environment settings and the system folder, editorCommand turns them into
 * a program and a command line without touching the system, and startEditor launches that.
 * runEditor then blocks until the started process ends and passes its exit status back.
 */
#include <windows.h>

#include <algorithm>
#include <string>

#include "editor_win32.h"
#include "list_source.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/write_all.h"

namespace orvalis::cli {

namespace {

// An unset variable and an empty one both come back as an empty string.
std::wstring environmentValue(const wchar_t* name) {
  std::wstring value(256, L'\0');
  for (;;) {
    const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) return {};
    if (length < value.size()) {
      value.resize(length);
      return value;
    }
    // When the buffer is too small, the length counts the closing null. A value of 300 characters
    // gives 301 here; the next call then gives 300, which is below the size, and the string is cut
    // to it.
    value.resize(length);
  }
}

}  // namespace

std::optional<Text> writeTemporaryList(std::string_view bytes) {
  wchar_t folder[MAX_PATH + 2] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH + 1) return std::nullopt;
  // The user's own temporary folder, which only that user may read; a name taken is never
  // opened (CREATE_NEW), another is tried.
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    // The tick count does not run backwards and attempt grows, so each try in this loop gets a new
    // name.
    const std::wstring path = std::wstring(folder) + L"orvalis-list-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount64() + attempt) + L".tsv";
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return std::nullopt;
    }
    const bool written = win32::writeAll(file, bytes);
    // CloseHandle stands first so that the handle is closed even when the write failed; the file
    // must be closed before DeleteFileW, as it was opened without sharing.
    if (!CloseHandle(file) || !written) {
      DeleteFileW(path.c_str());
      return std::nullopt;
    }
    return fromWide(path);
  }
  return std::nullopt;
}

// VISUAL wins over EDITOR; with both empty, Notepad is started directly, without a shell.
EditorCommand editorCommand(std::wstring_view visual, std::wstring_view editor, std::wstring_view comSpec,
                            std::wstring_view systemFolder, const Text& path) {
  const std::wstring_view chosen = !visual.empty() ? visual : editor;
  // The path is ours (the temporary folder and a name of digits), quoted as one argument; the
  // editor is the user's own setting, run through the shell as the user wrote it.
  const std::wstring quoted = L"\"" + toWide(path) + L"\"";
  const std::wstring system = std::wstring(systemFolder) + L"\\";
  if (chosen.empty()) return EditorCommand{system + L"notepad.exe", L"notepad.exe " + quoted};
  // With /s, cmd.exe strips the first and the last quote after /c and keeps the rest. For the
  // setting ed -x, the text "ed -x "C:\T\a.tsv"" runs as ed -x "C:\T\a.tsv", so the path's own
  // quotes survive. /d skips the AutoRun commands of the registry.
  return EditorCommand{comSpec.empty() ? system + L"cmd.exe" : std::wstring(comSpec),
                       L"cmd.exe /d /s /c \"" + std::wstring(chosen) + L" " + quoted + L"\""};
}

// Takes the command by value because CreateProcessW may write into the command line's buffer. The
// caller must close the process handle it gets; null means the process did not start.
HANDLE startEditor(EditorCommand command) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(command.application.empty() ? nullptr : command.application.c_str(), command.commandLine.data(),
                      nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return nullptr;
  }
  CloseHandle(process.hThread);
  return process.hProcess;
}

std::optional<int> runEditor(const Text& path) {
  wchar_t system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::nullopt;
  // The strings from environmentValue live until this whole statement ends, so the views
  // editorCommand takes of them stay valid.
  const HANDLE process = startEditor(editorCommand(environmentValue(L"VISUAL"), environmentValue(L"EDITOR"),
                                                   environmentValue(L"ComSpec"), system, path));
  if (process == nullptr) return std::nullopt;
  WaitForSingleObject(process, INFINITE);
  // Starts as 1 so that a status that cannot be read counts as a failed edit: editList renames
  // nothing on a status other than 0.
  DWORD status = 1;
  GetExitCodeProcess(process, &status);
  CloseHandle(process);
  return static_cast<int>(status);
}

void removeTemporaryList(const Text& path) { DeleteFileW(toWide(path).c_str()); }

}  // namespace orvalis::cli
