#include "ui/start_folder.h"

#include <windows.h>

#include <shlwapi.h>

namespace orvalis::ui {
namespace {

constexpr size_t kLongestFolder = 259;

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// A path cannot hold a quote, so a quoted path runs to the next quote, whatever it ends with:
// Explorer passes a drive's root as "D:\", which the C runtime's rules would read as an escaped
// quote. An unquoted path runs to the next blank.
std::wstring firstArgument(const std::wstring& arguments) {
  size_t start = 0;
  while (start < arguments.size() && isBlank(arguments[start])) ++start;
  if (start == arguments.size()) return {};
  if (arguments[start] == L'"') {
    const size_t end = arguments.find(L'"', start + 1);
    return arguments.substr(start + 1, end == std::wstring::npos ? std::wstring::npos : end - start - 1);
  }
  size_t end = start;
  while (end < arguments.size() && !isBlank(arguments[end])) ++end;
  return arguments.substr(start, end - start);
}

// "D:\" and "\" keep their backslash: without it the one names the drive's current folder and
// the other nothing.
bool isRoot(const std::wstring& path) {
  return path == L"\\" || (path.size() == 3 && path[1] == L':' && path[2] == L'\\');
}

void dropTrailingBackslashes(std::wstring& path) {
  while (path.size() > 1 && path.back() == L'\\' && !isRoot(path)) path.pop_back();
}

// The folder that holds a file: everything before its name, with the root's backslash kept.
std::wstring folderOf(const std::wstring& file) {
  const size_t slash = file.find_last_of(L'\\');
  if (slash == std::wstring::npos) return file;
  std::wstring folder = file.substr(0, slash);
  if (folder.size() == 2 && folder[1] == L':') folder += L'\\';
  return folder;
}

std::wstring fullPath(const std::wstring& path) {
  std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length == 0 || length >= full.size()) return path;
  full.resize(length);
  dropTrailingBackslashes(full);
  return full;
}

}  // namespace

std::wstring startFolderFrom(const std::wstring& arguments) {
  std::wstring path = firstArgument(arguments);
  if (path.size() > kLongestFolder) return {};
  dropTrailingBackslashes(path);
  if (path.empty()) return {};
  if (!PathFileExistsW(path.c_str())) return path;
  // A path typed relative to a command prompt's folder ("orvalis.exe ." there) names that
  // folder; kept relative, it would name whatever folder is current when Run reads it.
  if (PathIsRelativeW(path.c_str())) path = fullPath(path);
  if (!PathIsDirectoryW(path.c_str())) path = folderOf(path);
  if (path.size() > kLongestFolder) return {};
  return path;
}

}  // namespace orvalis::ui
