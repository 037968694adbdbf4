// The five option values the main window restores at start and a preset holds: the extension,
// search and replacement fields and the two flags with their check boxes.
//
// Both the main window and the presets read them in one order and write them in another, the
// same for both; only the replace-all key is spelt differently when a preset is written.
#pragma once

#include <string>

namespace orvalis::ui {

// "ext", "SubFolder", "ReplaceALl", "findWord", "replaceWord" from section into the fields,
// the flags and their boxes; a missing key gives an empty field or a flag that is off.
void restoreOptions(const std::wstring& section);

// "ext", "findWord", "replaceWord", "SubFolder" and then replaceAllKey, from the fields as typed
// and the flags.
void saveOptions(const std::wstring& section, const wchar_t* replaceAllKey);

}  // namespace orvalis::ui
