#include "platform/win32/path_form.h"

#include <windows.h>

namespace orvalis::win32 {

namespace {

constexpr std::size_t kOrdinaryFormLimit = MAX_PATH - 1;

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool isDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

bool isFullyQualified(std::wstring_view path) {
  if (path.size() >= 3 && isDriveLetter(path[0]) && path[1] == L':' && isSeparator(path[2])) {
    return true;
  }
  return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);  // UNC
}

std::wstring fullPathOf(const std::wstring& path) {
  // The first call gives the size the full path needs, its terminating null included; the
  // folder it is relative to may change in between, hence the second look at the answer.
  std::wstring full;
  DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  while (needed > full.size()) {
    full.resize(needed);
    needed = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  }
  if (needed == 0) return {};
  full.resize(needed);
  return full;
}

}  // namespace

PathForm choosePathForm(std::wstring_view apiString) {
  if (apiString.starts_with(L"\\\\?\\") || apiString.starts_with(L"\\\\.\\")) {
    return PathForm::AlreadyLong;
  }
  if (!isFullyQualified(apiString)) return PathForm::Relative;
  return apiString.size() > kOrdinaryFormLimit ? PathForm::Long : PathForm::Ordinary;
}

std::wstring longFormOf(std::wstring_view fullPath) {
  if (fullPath.size() >= 2 && isSeparator(fullPath[0]) && isSeparator(fullPath[1])) {
    return std::wstring(L"\\\\?\\UNC\\").append(fullPath.substr(2));
  }
  return std::wstring(L"\\\\?\\").append(fullPath);
}

std::wstring pathForApi(const std::wstring& apiString) {
  if (apiString.empty()) return {};
  switch (choosePathForm(apiString)) {
    case PathForm::Ordinary:
    case PathForm::AlreadyLong:
      return apiString;
    case PathForm::Long:
      break;
    case PathForm::Relative: {
      const std::wstring full = fullPathOf(apiString);
      if (full.empty()) return {};
      return choosePathForm(full) == PathForm::Ordinary ? apiString : longFormOf(full);
    }
  }
  const std::wstring full = fullPathOf(apiString);
  if (full.empty()) return {};
  return longFormOf(full);
}

}  // namespace orvalis::win32
