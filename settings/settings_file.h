// The settings file beside the program: where it is and how its values are read and written.
//
// Every operation works on settingsPath(), so computeSettingsPath() (or useSettingsPath() in a
// test) must have run first. A missing, unreadable or malformed file reads as an empty one;
// only a save (settings_save.h) reports that it could not write. Read strings come back cut to
// 259 characters, as they pass through the program's 260-character buffers.
#pragma once

#include <string>

namespace orvalis::settings {

// The program's own path with its extension replaced by ".ini", in the short form when the file
// already exists and the volume has one. Call once, when the main window initialises.
void computeSettingsPath();
const std::wstring& settingsPath();
// The window's run journal, beside the settings file under the same name with the extension
// ".journal" (the long form of the path); set by computeSettingsPath() and useSettingsPath().
// Empty when the program's own path could not be learnt.
const std::wstring& journalPath();
void useSettingsPath(std::wstring path);

inline constexpr wchar_t kSystemSection[] = L"SystemSetting";

std::wstring readString(const std::wstring& section, const std::wstring& key,
                        const std::wstring& defaultValue = L"");
// On only for "ON" ignoring ASCII case; "1", "yes" and a missing key are off.
bool readFlag(const std::wstring& section, const std::wstring& key);
int readInt(const std::wstring& section, const std::wstring& key, int defaultValue);

// Replaces the key's value or adds the key; never removes anything. Inside a save (see
// settings_save.h) the write goes into the save; outside one it is a save of its own, whose
// failure nobody hears of. A new file is UTF-16, and an older ANSI one becomes UTF-16 when a
// text it cannot hold is written, so characters outside the ANSI code page survive.
void writeString(const std::wstring& section, const std::wstring& key, const std::wstring& value);
void writeFlag(const std::wstring& section, const std::wstring& key, bool on);

}  // namespace orvalis::settings
