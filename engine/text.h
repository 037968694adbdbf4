// Text as the engine holds it: UTF-16 code units, the form names have on Windows, and the
// ASCII-only case rules the program uses wherever it ignores case.
//
// Only A-Z fold to a-z. Full-width and accented letters compare exactly, so a name that differs
// from another only in such letters is a different name to the engine even where the file
// system would call it the same.
#pragma once

#include <string>
#include <string_view>

namespace orvalis {

using Text = std::u16string;
using TextView = std::u16string_view;

constexpr char16_t asciiLower(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

Text asciiLower(TextView text);

bool equalsIgnoringAsciiCase(TextView a, TextView b);

}  // namespace orvalis
