/*
 * Reads the settings file straight from disk and cuts it into lines, so that checks see the raw
 * text, with its order, letter case and repeated sections. Both section queries go through
 * settingsLines, which opens the file anew on each call; nothing is kept between calls. A line
 * counts as a header by its first character, and its name is then compared with only A to Z
 * folded.
 */
#include "settings_file_text.h"

#include <windows.h>

namespace orvalis::e2e {
namespace {

wchar_t asciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; }

bool sameIgnoringAsciiCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

bool isHeader(const std::wstring& line) { return !line.empty() && line.front() == L'['; }

bool isHeaderOf(const std::wstring& line, const std::wstring& section) {
  // A lone "[" fails the back() test, so substr sees at least two characters: "[trip]" gives
  // substr(1, 4), "trip".
  return isHeader(line) && line.back() == L']' &&
         sameIgnoringAsciiCase(line.substr(1, line.size() - 2), section);
}

}  // namespace

std::vector<std::wstring> settingsLines(const std::wstring& file) {
  std::vector<std::wstring> lines;
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return lines;
  std::wstring content(GetFileSize(handle, nullptr) / sizeof(wchar_t), L'\0');
  DWORD read = 0;
  ReadFile(handle, content.data(), static_cast<DWORD>(content.size() * sizeof(wchar_t)), &read,
           nullptr);
  CloseHandle(handle);
  // Drops the part of the buffer that ReadFile did not fill.
  content.resize(read / sizeof(wchar_t));
  if (!content.empty() && content.front() == L'\xFEFF') content.erase(0, 1);
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find(L'\n', start);
    if (end == std::wstring::npos) end = content.size();
    std::wstring line = content.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    lines.push_back(line);
    // Steps over the newline, so "a\r\nb\r\n" gives two lines and no empty third.
    start = end + 1;
  }
  return lines;
}

std::vector<std::wstring> sectionLines(const std::wstring& file, const std::wstring& section) {
  std::vector<std::wstring> inside;
  bool in = false;
  for (const std::wstring& line : settingsLines(file)) {
    // Any header, even a broken one, ends the current section; a later header with the same name
    // resumes collecting.
    if (isHeader(line)) {
      in = isHeaderOf(line, section);
    } else if (in && !line.empty()) {
      inside.push_back(line);
    }
  }
  return inside;
}

int sectionCount(const std::wstring& file, const std::wstring& section) {
  int count = 0;
  for (const std::wstring& line : settingsLines(file)) {
    if (isHeaderOf(line, section)) ++count;
  }
  return count;
}

}  // namespace orvalis::e2e
