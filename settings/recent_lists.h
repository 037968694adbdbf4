// The folder history and the preset list: recent lists held by the main window's drop-down
// combo boxes (created with CBS_SORT), loaded from and saved to the SystemSetting section.
//
// The boxes are the only copy of the lists. Loading adds to whatever a box already holds. Only
// loadPresetList adds without an index, so only the preset list comes up sorted; everything else
// inserts at an explicit index, which the sorted style leaves alone.
#pragma once

#include <windows.h>

#include <string>

namespace orvalis::settings {

// The text of entry index, sized by the entry itself; empty when there is no such entry.
std::wstring entryText(HWND comboBox, int index);

// Removes the first entry equal to text ignoring ASCII case (later ones are not looked at), then
// puts text itself at the top. The caller selects or sets the edit text afterwards.
void moveToFront(HWND comboBox, const std::wstring& text);

// "dir0", "dir1", ...: up to 21 read (stopping at the first empty value), at most 20 written.
void loadFolderHistory(HWND folderBox);
void saveFolderHistory(HWND folderBox);

// "presetName0", ...: up to 10 read (stopping at the first empty value), every entry written.
void loadPresetList(HWND presetBox);
void savePresetList(HWND presetBox);

}  // namespace orvalis::settings
