// Makes a settings file that does not exist yet start life as UTF-16LE.
//
// The profile API writes a new file in the system's ANSI code page, where a Korean folder name
// or an emoji becomes "?". Given a file holding only the UTF-16LE byte-order mark, it keeps the
// file in UTF-16 from then on. An existing file is never touched, so files written by earlier
// versions (ANSI) keep working as they are.
#pragma once

#include <string>

namespace orvalis::settings {

void createUnicodeProfileIfMissing(const std::wstring& path);

}  // namespace orvalis::settings
