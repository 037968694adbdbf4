// Saving the settings file all or nothing.
//
// Between beginSave() and commitSave() every writeString goes into a copy of the settings file
// beside it, named like it with "~" for its last character ("orvalis.in~"). commitSave puts the
// copy in the file's place in one step, and only when every write into it went well. Whatever
// fails (a full disk, a file another program holds, a program ended half way), the file stays
// byte for byte as it was and the copy goes: the file is always a whole old or a whole new one.
//
// Reads during a save see the file as it was. A copy left behind by a program ended during a
// save is simply overwritten by the next one.
#pragma once

#include <windows.h>

#include <string>

namespace orvalis::settings {

// Starts from a copy of the file as it stands; a missing or empty file starts a new UTF-16 one.
// A save still open is abandoned first. With no settings path there is nothing to save: the
// writes do nothing and commitSave succeeds.
void beginSave();
// True when the file now holds every write made since beginSave; false when it is as it was.
bool commitSave();
// The WarningBox for a commitSave that failed: "設定を保存できませんでした。", owned by owner.
void showSettingsNotSaved(HWND owner);

// For tests: the call that writes one key into the copy, WritePrivateProfileStringW until
// replaced; nullptr puts that back.
using ProfileWriter = BOOL(WINAPI*)(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file);
void useProfileWriter(ProfileWriter writer);

// writeString's way in.
bool saveIsOpen();
void writeIntoSave(const std::wstring& section, const std::wstring& key, const std::wstring& value);

}  // namespace orvalis::settings
