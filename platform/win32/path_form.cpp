/*
 * Turns a path as the engine writes it into the string that makes the Win32 file API reach that
 * very entry. pathForApi leads: choosePathForm sorts the path by prefix, qualification and length,
 * then, unless it is long already, firstChangedName looks for a name the ordinary form would
 * alter, and such a name overrules the sorting. The long form comes from GetFullPathNameW's answer
 * or, from the altered name on, piece by piece in literalLongFormOf. Nothing is kept between
 * calls, but a relative path's answer depends on the current folder.
 */
#include "platform/win32/path_form.h"

#include <windows.h>

namespace orvalis::win32 {

namespace {

// MAX_PATH counts the terminating null and size() does not, hence the one less.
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
  // A buffer too small is answered with a size that counts the null, success with a length that
  // does not, so only success ends the loop. For "C:\a" the calls give 5, then 4, and the string
  // is cut to 4.
  while (needed > full.size()) {
    full.resize(needed);
    needed = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  }
  if (needed == 0) return {};
  full.resize(needed);
  return full;
}

// Where the names of a path begin: after "C:\", "\\server\share\", "C:" or "\", or at 0.
std::size_t namesStart(std::wstring_view path) {
  if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == L':') {
    return path.size() >= 3 && isSeparator(path[2]) ? 3 : 2;
  }
  if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
    // The server and share names belong to the root: in "\\server\share\x" the second separator is
    // at 14, so the names begin at 15.
    std::size_t separators = 0;
    for (std::size_t i = 2; i < path.size(); ++i) {
      if (isSeparator(path[i]) && ++separators == 2) return i + 1;
    }
    return path.size();
  }
  return !path.empty() && isSeparator(path[0]) ? 1 : 0;
}

// Where the first name the ordinary form would change begins, or npos.
std::size_t firstChangedName(std::wstring_view path) {
  std::size_t start = namesStart(path);
  while (start < path.size()) {
    std::size_t end = start;
    while (end < path.size() && !isSeparator(path[end])) ++end;
    if (isNameTheOrdinaryFormChanges(path.substr(start, end - start))) return start;
    start = end + 1;
  }
  return std::wstring_view::npos;
}

bool equalsIgnoringAsciiCase(std::wstring_view text, std::wstring_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i] >= L'a' && text[i] <= L'z' ? static_cast<wchar_t>(text[i] - L'a' + L'A') : text[i];
    if (c != upper[i]) return false;
  }
  return true;
}

// The long form of apiString, whose names from `changed` on are kept exactly as written: the
// part before them is made a full path by GetFullPathNameW, the rest is appended name by name.
std::wstring literalLongFormOf(const std::wstring& apiString, std::size_t changed) {
  std::wstring full = fullPathOf(changed == 0 ? std::wstring(L".") : apiString.substr(0, changed));
  if (full.empty()) return {};
  if (!isSeparator(full.back())) full.push_back(L'\\');
  const std::size_t root = namesStart(full);
  std::size_t start = changed;
  while (start < apiString.size()) {
    std::size_t end = start;
    while (end < apiString.size() && !isSeparator(apiString[end])) ++end;
    const std::wstring_view name = std::wstring_view(apiString).substr(start, end - start);
    if (name == L"..") {
      // ".." takes off the last name but never part of the root. With "C:\a\x.\..\b", full grows
      // to "C:\a\x.\", falls back to "C:\a\" and ends as "C:\a\b".
      if (full.size() > root) full.erase(full.find_last_of(L'\\', full.size() - 2) + 1);
    } else if (!name.empty() && name != L".") {
      full.append(name).push_back(L'\\');
    }
    start = end + 1;
  }
  // A bare root keeps its separator: "C:" without it would no longer name the root folder.
  if (full.size() > root) full.pop_back();
  return longFormOf(full);
}

}  // namespace

bool isDeviceName(std::wstring_view name) {
  std::wstring_view base = name.substr(0, name.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
  if (base.size() == 3) {
    for (const std::wstring_view device : {L"CON", L"PRN", L"AUX", L"NUL"}) {
      if (equalsIgnoringAsciiCase(base, device)) return true;
    }
    return false;
  }
  if (base.size() != 4) return false;
  const wchar_t last = base[3];
  const bool numbered = (last >= L'0' && last <= L'9') || last == L'\u00B9' || last == L'\u00B2' || last == L'\u00B3';
  return numbered && (equalsIgnoringAsciiCase(base.substr(0, 3), L"COM") || equalsIgnoringAsciiCase(base.substr(0, 3), L"LPT"));
}

bool isNameTheOrdinaryFormChanges(std::wstring_view name) {
  if (name.empty() || name == L"." || name == L"..") return false;
  return name.back() == L'.' || name.back() == L' ' || isDeviceName(name);
}

PathForm choosePathForm(std::wstring_view apiString) {
  // Tested first, because these prefixes also begin with two separators and would pass for a UNC
  // path below.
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
  const PathForm form = choosePathForm(apiString);
  if (form != PathForm::AlreadyLong) {
    // Length does not matter here: even a short "C:\a\x." needs the long form, or the API would
    // open "x".
    if (const std::size_t changed = firstChangedName(apiString); changed != std::wstring_view::npos) {
      return literalLongFormOf(apiString, changed);
    }
  }
  switch (form) {
    case PathForm::Ordinary:
    case PathForm::AlreadyLong:
      return apiString;
    case PathForm::Long:
      break;
    case PathForm::Relative: {
      const std::wstring full = fullPathOf(apiString);
      if (full.empty()) return {};
      // With a current folder of 250 characters, a 20-character name makes 271 and needs the long
      // form; from a short folder the relative path goes as it is.
      return choosePathForm(full) == PathForm::Ordinary ? apiString : longFormOf(full);
    }
  }
  // The API no longer resolves "..", "." or forward slashes behind the long prefix, so they must
  // be resolved before it is added.
  const std::wstring full = fullPathOf(apiString);
  if (full.empty()) return {};
  return longFormOf(full);
}

}  // namespace orvalis::win32
