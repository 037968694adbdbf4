#include <windows.h>

#include <algorithm>
#include <string>

#include "list_source.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_list_file.h"

namespace orvalis::cli {

namespace {

std::wstring environmentValue(const wchar_t* name) {
  std::wstring value(256, L'\0');
  for (;;) {
    const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) return {};
    if (length < value.size()) {
      value.resize(length);
      return value;
    }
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
    const std::wstring path = std::wstring(folder) + L"orvalis-list-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount64() + attempt) + L".tsv";
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return std::nullopt;
    }
    const bool written = win32::writeAll(file, bytes);
    if (!CloseHandle(file) || !written) {
      DeleteFileW(path.c_str());
      return std::nullopt;
    }
    return fromWide(path);
  }
  return std::nullopt;
}

std::optional<int> runEditor(const Text& path) {
  std::wstring editor = environmentValue(L"VISUAL");
  if (editor.empty()) editor = environmentValue(L"EDITOR");
  // The path is ours (the temporary folder and a name of digits), quoted as one argument; the
  // editor is the user's own setting, run through the shell as the user wrote it.
  const std::wstring quoted = L"\"" + toWide(path) + L"\"";
  std::wstring commandLine;
  std::wstring application;
  if (editor.empty()) {
    commandLine = L"notepad.exe " + quoted;
  } else {
    application = environmentValue(L"ComSpec");
    if (application.empty()) application = L"cmd.exe";
    commandLine = L"cmd.exe /d /s /c \"" + editor + L" " + quoted + L"\"";
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(application.empty() ? nullptr : application.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      0, nullptr, nullptr, &startup, &process)) {
    return std::nullopt;
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}

void removeTemporaryList(const Text& path) { DeleteFileW(toWide(path).c_str()); }

}  // namespace orvalis::cli
