#include "settings/unicode_profile.h"

#include <windows.h>

namespace orvalis::settings {

void createUnicodeProfileIfMissing(const std::wstring& path) {
  // CREATE_NEW fails on an existing file, so a race with another writer can never truncate one.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  static constexpr unsigned char kByteOrderMark[] = {0xFF, 0xFE};
  DWORD written = 0;
  // A failed write leaves an empty file, which the profile API then fills in ANSI: no worse
  // than before, so the result is not consulted.
  WriteFile(file, kByteOrderMark, sizeof kByteOrderMark, &written, nullptr);
  CloseHandle(file);
}

}  // namespace orvalis::settings
