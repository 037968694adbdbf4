// The settings file beside the program: where it is and how its values are read and written.
//
// Every operation works on settingsPath(), so computeSettingsPath() (or useSettingsPath() in a
// test) must have run first. Nothing here reports failure: a missing, unreadable or malformed
// file reads as an empty one, and a failed write is ignored. Read strings come back cut to 259
// characters, as they pass through the program's 260-character buffers.
#pragma once

#include <string>

namespace orvalis::settings {

// The program's own path with its extension replaced by ".ini", in the short form when the file
// already exists and the volume has one. Call once, when the main window initialises.
void computeSettingsPath();
const std::wstring& settingsPath();
void useSettingsPath(std::wstring path);

inline constexpr wchar_t kSystemSection[] = L"SystemSetting";

std::wstring readString(const std::wstring& section, const std::wstring& key,
                        const std::wstring& defaultValue = L"");
// On only for "ON" ignoring ASCII case; "1", "yes" and a missing key are off.
bool readFlag(const std::wstring& section, const std::wstring& key);
int readInt(const std::wstring& section, const std::wstring& key, int defaultValue);

// Replaces the key's value or adds the key; never removes anything. The first write creates the
// file as UTF-16, so characters outside the system's ANSI code page survive.
void writeString(const std::wstring& section, const std::wstring& key, const std::wstring& value);
void writeFlag(const std::wstring& section, const std::wstring& key, bool on);

}  // namespace orvalis::settings
