#include "settings/unicode_profile.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "settings/profile_file.h"

namespace orvalis::settings {
namespace {

// Far beyond any settings file; it only stops a reader that never stops asking for more.
constexpr DWORD kLongestList = 1u << 24;

// Both list readers of the profile API return a list of null-terminated texts, and say that it
// was cut by returning the buffer's size less two.
template <typename ReadList>
bool readList(ReadList read, std::wstring& list) {
  for (DWORD size = 4096; size <= kLongestList; size *= 2) {
    list.assign(size, L'\0');
    const DWORD length = read(list.data(), size);
    if (length + 2 < size) {
      list.resize(length);
      return true;
    }
  }
  return false;
}

std::vector<std::wstring> textsOf(const std::wstring& list) {
  std::vector<std::wstring> texts;
  size_t start = 0;
  while (start < list.size()) {
    const size_t end = list.find(L'\0', start);
    const size_t stop = end == std::wstring::npos ? list.size() : end;
    if (stop > start) texts.push_back(list.substr(start, stop - start));
    start = stop + 1;
  }
  return texts;
}

int ansiLength(std::wstring_view text, char* out, int outSize, BOOL* usedDefault) {
  // With UTF-8 as the ANSI code page (a Windows option) every text has a code, and the
  // converter takes neither the flag nor the out-parameter.
  const bool utf8 = GetACP() == CP_UTF8;
  return WideCharToMultiByte(CP_ACP, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, text.data(),
                             static_cast<int>(text.size()), out, outSize, nullptr,
                             utf8 ? nullptr : usedDefault);
}

}  // namespace

bool isUnicodeProfile(std::string_view fileBytes) { return fileBytes.starts_with(kUnicodeMark); }

bool fitsAnsiCodePage(std::wstring_view text) {
  if (text.empty()) return true;
  BOOL usedDefault = FALSE;
  const int size = ansiLength(text, nullptr, 0, &usedDefault);
  if (size <= 0 || usedDefault) return false;
  std::string bytes(static_cast<size_t>(size), '\0');
  if (ansiLength(text, bytes.data(), size, &usedDefault) != size || usedDefault) return false;
  // A code page may give a character a code that reads back as another character.
  const int back = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  if (back <= 0) return false;
  std::wstring again(static_cast<size_t>(back), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, again.data(), back);
  return again == text;
}

bool convertToUnicodeProfile(const std::wstring& path) {
  std::wstring names;
  if (!readList([&](wchar_t* buffer, DWORD size) {
        return GetPrivateProfileSectionNamesW(buffer, size, path.c_str());
      }, names)) {
    return false;
  }
  std::vector<std::pair<std::wstring, std::wstring>> sections;
  for (const std::wstring& name : textsOf(names)) {
    std::wstring entries;
    if (!readList([&](wchar_t* buffer, DWORD size) {
          return GetPrivateProfileSectionW(name.c_str(), buffer, size, path.c_str());
        }, entries)) {
      return false;
    }
    // "key=value" texts each ending in a null, and one more null after the last; c_str() adds
    // the second.
    entries.push_back(L'\0');
    sections.emplace_back(name, std::move(entries));
  }

  // Given a file holding only the mark, the profile API writes it in UTF-16 from then on. Its
  // copy in memory goes before (so nothing it holds is written over the mark) and after (so it
  // is not taken for the file that was there).
  forgetCachedProfile(path);
  if (!writeWholeFile(path, kUnicodeMark)) return false;
  forgetCachedProfile(path);
  // A name listed twice (two sections of one name) reads as its first section both times, so
  // writing it again writes the same keys.
  for (const auto& [name, entries] : sections) {
    if (!WritePrivateProfileSectionW(name.c_str(), entries.c_str(), path.c_str())) return false;
  }
  return true;
}

}  // namespace orvalis::settings
