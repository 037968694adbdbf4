// Which form of a path the Win32 file API is handed. The ordinary form takes at most
// MAX_PATH - 1 (259) characters; anything longer goes through the long form, "\\?\" in front of
// the full path, which the API takes up to about 32,000 characters.
//
// The long form skips the ordinary form's normalisation, and with it the stripping of trailing
// dots and spaces from a name: "x." would stay "x." there and become "x" in the ordinary form.
// pathForApi() therefore builds the long form from GetFullPathNameW, which performs that same
// normalisation first, so a short and a long path to one place lead to the same name.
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
// the pattern folder + "\*.*".
PathForm choosePathForm(std::wstring_view apiString);

// The long form of a full path as GetFullPathNameW gives it: "\\server\share\..." becomes
// "\\?\UNC\server\share\...", "C:\..." becomes "\\?\C:\...".
std::wstring longFormOf(std::wstring_view fullPath);

// The string to hand the API for apiString: as it is when the ordinary form takes it, otherwise
// its long form. Empty when apiString is empty or cannot be made a full path.
std::wstring pathForApi(const std::wstring& apiString);

}  // namespace orvalis::win32
