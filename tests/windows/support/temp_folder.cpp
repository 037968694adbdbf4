/*
 * Builds, fills, inspects and deletes real folder trees on disk for tests. The constructor claims
 * a new folder name, callers extend it with at() and hand the result to the free functions, and
 * the destructor passes the same path to removeTree, which relies on namesIn to walk down. Paths
 * stay in their ordinary spelling between these calls and gain the prefix only at the API call, so
 * it is never added twice. Failures come back as false, an empty list or a marker text, not as
 * exceptions.
 */
#include "temp_folder.h"

#include <algorithm>
#include <atomic>

namespace orvalis::testing {

namespace {

// Windows does not normalise a path with this prefix, so it must be absolute, with backslashes
// only and no "." or ".." parts.
std::wstring longForm(const std::wstring& path) { return L"\\\\?\\" + path; }

std::wstring tempRoot() {
  // Called with no buffer, GetTempPathW returns a size that counts the terminating null; the
  // second call returns the length without it, so the resize drops the null.
  std::wstring root(GetTempPathW(0, nullptr), L'\0');
  root.resize(GetTempPathW(static_cast<DWORD>(root.size()), root.data()));
  while (!root.empty() && root.back() == L'\\') root.pop_back();
  return root;
}

}  // namespace

TempFolder::TempFolder() {
  static std::atomic<unsigned> made{0};
  const std::wstring base = tempRoot() + L"\\orvalis-test-" + std::to_wstring(GetCurrentProcessId()) +
                            L"-" + std::to_wstring(GetTickCount64()) + L"-";
  // Only a name already taken leads to another try with the next number; any other error ends the
  // loop.
  do {
    path_ = base + std::to_wstring(made++);
  } while (!CreateDirectoryW(longForm(path_).c_str(), nullptr) &&
           GetLastError() == ERROR_ALREADY_EXISTS);
}

TempFolder::~TempFolder() { removeTree(path_); }

std::wstring TempFolder::at(std::wstring_view relative) const {
  return std::wstring(path_).append(L"\\").append(relative);
}

bool makeFolder(const std::wstring& path) {
  return CreateDirectoryW(longForm(path).c_str(), nullptr) != 0;
}

bool writeFile(const std::wstring& path, std::string_view content, DWORD attributes) {
  // CREATE_NEW makes this fail on an existing file instead of replacing it.
  const HANDLE file = CreateFileW(longForm(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  attributes ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                  written == content.size();
  CloseHandle(file);
  return ok;
}

bool setModifiedTime(const std::wstring& path, long long unixSeconds) {
  // Backup semantics let CreateFileW open a folder too, so folders can be dated as well as files.
  const HANDLE file = CreateFileW(longForm(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // FILETIME counts 100 ns ticks from 1601, so unixSeconds 0 becomes 116444736000000000.
  const unsigned long long ticks = static_cast<unsigned long long>(unixSeconds + 11644473600LL) * 10000000ULL;
  const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  const bool ok = SetFileTime(file, nullptr, nullptr, &time);
  CloseHandle(file);
  return ok;
}

std::string readFile(const std::wstring& path) {
  const HANDLE file = CreateFileW(longForm(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string content;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
  CloseHandle(file);
  return content;
}

std::vector<std::wstring> namesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileW(longForm(folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring_view name = data.cFileName;
    if (name != L"." && name != L"..") names.emplace_back(name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  // The order FindNextFileW gives depends on the file system; sorting lets callers compare whole
  // lists.
  std::ranges::sort(names);
  return names;
}

void removeTree(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(longForm(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    // DeleteFileW refuses a read-only file, so the attributes are reset first.
    SetFileAttributesW(longForm(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(longForm(path).c_str());
    return;
  }
  // A link is removed as itself, never walked into.
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    // namesIn has closed its search before the first deletion, and the children go first because
    // RemoveDirectoryW takes only an empty folder.
    for (const std::wstring& name : namesIn(path)) removeTree(path + L"\\" + name);
  }
  RemoveDirectoryW(longForm(path).c_str());
}

}  // namespace orvalis::testing
