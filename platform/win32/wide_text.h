// Crossing between the engine's UTF-16 text and the Win32 API's wide strings. On Windows both
// are 16-bit code units, so this copies and never converts.
#pragma once

#include <string>
#include <string_view>

#include "engine/text.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 wide strings are UTF-16");

namespace orvalis {

inline std::wstring toWide(TextView text) { return std::wstring(text.begin(), text.end()); }

inline Text fromWide(std::wstring_view text) { return Text(text.begin(), text.end()); }

}  // namespace orvalis
