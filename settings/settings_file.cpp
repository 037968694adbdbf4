#include "settings/settings_file.h"

#include <windows.h>

#include "engine/text.h"
#include "platform/win32/wide_text.h"
#include "settings/settings_save.h"

namespace orvalis::settings {
namespace {

// Values pass through the same 260-character buffer the rest of the program uses for texts.
constexpr DWORD kValueBuffer = 260;

// The profile API treats a bare or empty file name as a file in the Windows folder; with no
// path of our own there is nothing to read or write.
bool havePath() { return !settingsPath().empty(); }

}  // namespace

std::wstring readString(const std::wstring& section, const std::wstring& key,
                        const std::wstring& defaultValue) {
  if (!havePath()) return defaultValue.substr(0, kValueBuffer - 1);
  wchar_t buffer[kValueBuffer] = {};
  const DWORD length = GetPrivateProfileStringW(section.c_str(), key.c_str(), defaultValue.c_str(),
                                                buffer, kValueBuffer, settingsPath().c_str());
  return std::wstring(buffer, length);
}

bool readFlag(const std::wstring& section, const std::wstring& key) {
  return equalsIgnoringAsciiCase(fromWide(readString(section, key, L"OFF")), u"ON");
}

int readInt(const std::wstring& section, const std::wstring& key, int defaultValue) {
  if (!havePath()) return defaultValue;
  return static_cast<int>(
      GetPrivateProfileIntW(section.c_str(), key.c_str(), defaultValue, settingsPath().c_str()));
}

void writeString(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
  if (!havePath()) return;
  if (saveIsOpen()) {
    writeIntoSave(section, key, value);
    return;
  }
  // A write of its own is a save of its own: the file is never left half written.
  beginSave();
  writeIntoSave(section, key, value);
  commitSave();
}

void writeFlag(const std::wstring& section, const std::wstring& key, bool on) {
  writeString(section, key, on ? L"ON" : L"OFF");
}

}  // namespace orvalis::settings
