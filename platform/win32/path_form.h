// Which form of a path the Win32 file API is handed. The ordinary form takes at most
// MAX_PATH - 1 (259) characters; anything longer goes through the long form, "\\?\" in front of
// the full path, which the API takes up to about 32,000 characters.
//
// The ordinary form is normalised on the way in: trailing dots and spaces are dropped from every
// name ("x." becomes "x"), and a name that is a device ("con", "nul.txt") names the device, not
// a file. The long form takes every name exactly as written. The engine's paths are built from
// names as listed, so a path holding such a name (made by another tool or another system) goes
// through the long form, built so that it reaches that very entry; every other path is
// normalised as the ordinary form would be, whichever form it takes.
#pragma once

#include <string>
#include <string_view>

namespace orvalis::win32 {

enum class PathForm {
  Ordinary,     // fully qualified and short enough: handed over as it is
  Long,         // too long for the ordinary form: "\\?\" + its full path
  AlreadyLong,  // begins with "\\?\" (or is a "\\.\" device path): handed over as it is
  Relative,     // its full length depends on the current folder: decide again on its full path
};

// Decides for the exact string an API call would receive: the path itself, or for a listing
// the pattern folder + "\*.*". Says nothing of names the ordinary form would change: see
// pathForApi.
PathForm choosePathForm(std::wstring_view apiString);

// The long form of a full path as GetFullPathNameW gives it: "\\server\share\..." becomes
// "\\?\UNC\server\share\...", "C:\..." becomes "\\?\C:\...".
std::wstring longFormOf(std::wstring_view fullPath);

// Whether name (no folder part) is a reserved device name: CON, PRN, AUX, NUL, COM0 to COM9,
// LPT0 to LPT9, and COM or LPT followed by a superscript one, two or three, in any letter case,
// alone or before the first dot, with or without trailing spaces ("Con .txt", "nul.tar.gz").
bool isDeviceName(std::wstring_view name);

// Whether the ordinary form would change name or make it a device: it ends in a dot or a space
// (other than the "." and ".." components), or is a device name.
bool isNameTheOrdinaryFormChanges(std::wstring_view name);

// The string to hand the API for apiString: as it is when the ordinary form takes it unchanged,
// otherwise its long form, with every name the ordinary form would change kept exactly as it
// is ("." and ".." components and doubled separators are resolved as the ordinary form
// resolves them). Empty when apiString is empty or cannot be made a full path.
std::wstring pathForApi(const std::wstring& apiString);

}  // namespace orvalis::win32
