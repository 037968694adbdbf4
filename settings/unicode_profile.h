// The two encodings a settings file comes in, and the way from the older to the newer.
//
// The profile API reads and writes a file that starts with the UTF-16LE byte-order mark in
// UTF-16, and any other file in the system's ANSI code page, where a Korean folder name or an
// emoji becomes "?". New files start with the mark. A file of an earlier version (ANSI) is kept
// as it is while what is saved fits its code page, and converted when something does not.
#pragma once

#include <string>
#include <string_view>

namespace orvalis::settings {

// The UTF-16LE byte-order mark: a file holding only these bytes is an empty UTF-16 profile.
inline constexpr std::string_view kUnicodeMark{"\xFF\xFE", 2};

bool isUnicodeProfile(std::string_view fileBytes);

// Whether the text survives being written to an ANSI profile and read back: every character
// has its own code in the ANSI code page, with no best-fit stand-in ("ü" as "u") and no "?".
bool fitsAnsiCodePage(std::wstring_view text);

// Rewrites an ANSI profile as a UTF-16 one holding every section and key as the profile API
// reads them (comments and lines outside a section or without "=" it does not read, and they
// are not kept). False when something could not be read or written; the file is then in no
// fit state to be used, so call this only on a copy.
bool convertToUnicodeProfile(const std::wstring& path);

}  // namespace orvalis::settings
