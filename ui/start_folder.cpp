#include "ui/start_folder.h"

#include <windows.h>

#include <shlwapi.h>

#include <algorithm>
#include <unordered_set>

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

// Every argument as firstArgument reads the first.
std::vector<std::wstring> allArguments(const std::wstring& arguments) {
  std::vector<std::wstring> paths;
  size_t at = 0;
  while (true) {
    while (at < arguments.size() && isBlank(arguments[at])) ++at;
    if (at == arguments.size()) return paths;
    size_t end;
    if (arguments[at] == L'"') {
      end = arguments.find(L'"', at + 1);
      paths.push_back(arguments.substr(at + 1, end == std::wstring::npos ? std::wstring::npos : end - at - 1));
      if (end == std::wstring::npos) return paths;
      ++end;
    } else {
      end = at;
      while (end < arguments.size() && !isBlank(arguments[end])) ++end;
      paths.push_back(arguments.substr(at, end - at));
    }
    at = end;
  }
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

// A whole path's folders and name, split at its backslashes, its root ("C:", or "\\\\server\\share")
// the first part.
std::vector<std::wstring> partsOf(const std::wstring& path) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  if (path.starts_with(L"\\\\")) {
    size_t share = path.find(L'\\', 2);
    share = share == std::wstring::npos ? path.size() : path.find(L'\\', share + 1);
    if (share == std::wstring::npos) share = path.size();
    parts.push_back(path.substr(0, share));
    start = share + 1;
  }
  while (start < path.size()) {
    size_t end = path.find(L'\\', start);
    if (end == std::wstring::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Names compare as the volume compares them: without regard to case.
bool samePart(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

std::wstring joined(const std::vector<std::wstring>& parts, size_t count) {
  std::wstring path;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) path += L'\\';
    path += parts[i];
  }
  if (count == 1 && path.size() == 2 && path[1] == L':') path += L'\\';
  return path;
}

}  // namespace

std::vector<std::wstring> pathsOf(const std::wstring& arguments) { return allArguments(arguments); }

SentFiles sentFilesFrom(const std::vector<std::wstring>& paths) {
  SentFiles sent;
  std::vector<std::wstring> files;
  for (std::wstring path : paths) {
    dropTrailingBackslashes(path);
    if (path.empty()) continue;
    if (!PathFileExistsW(path.c_str())) {
      sent.gone.push_back(path);
      continue;
    }
    if (PathIsRelativeW(path.c_str())) path = fullPath(path);
    if (PathIsDirectoryW(path.c_str())) {
      sent.folders.push_back(path);
    } else {
      files.push_back(path);
    }
  }
  if (files.empty()) return {};
  // The folder of the first file, shortened to what every other file lies below; a file with
  // not even the first one's root in common is left out.
  std::vector<std::wstring> common = partsOf(files.front());
  if (common.size() < 2) return {};
  common.pop_back();
  std::unordered_set<std::wstring> keys;  // the files taken, each once
  size_t depth = common.size();
  size_t folderDepth = depth;
  for (const std::wstring& file : files) {
    const std::vector<std::wstring> parts = partsOf(file);
    if (parts.size() < 2 || !samePart(parts[0], common[0])) {
      sent.elsewhere.push_back(file);
      continue;
    }
    std::wstring key = file;
    CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
    if (!keys.insert(std::move(key)).second) continue;
    size_t same = 0;
    while (same < depth && same + 1 < parts.size() && samePart(parts[same], common[same])) ++same;
    depth = same;
    folderDepth = std::max(folderDepth, parts.size() - 1);
    sent.files.push_back(file);
  }
  sent.several = folderDepth != depth;
  sent.folder = joined(common, depth);
  if (sent.folder.size() > kLongestFolder) {
    sent.elsewhere.insert(sent.elsewhere.end(), sent.files.begin(), sent.files.end());
    sent.files.clear();
    sent.folder.clear();
  }
  return sent;
}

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
