// The conversions of a rename rule, applied to a new name: script (katakana or hiragana), then
// width class by class, then letter case, always in that order whatever order they were asked
// in, and only to the part of the name their scope names: the name before its extension (as the
// extension filter reads it), the extension after its dot, or the whole name. The text itself is
// converted by the platform's text services; this unit decides which characters each
// conversion touches.
//
// A half-width form that a name cannot hold on the platform is not made: "＼" and "／" stay
// full-width everywhere, and "：＊？＂＜＞｜" too where the platform is Windows.
#pragma once

#include "rename_request.h"
#include "text.h"
#include "text_services.h"

namespace orvalis {

// The characters a file name can hold nowhere on the platform, for the last argument below.
inline constexpr TextView kCharactersWindowsNamesCannotHold = u"\\/:*?\"<>|";
inline constexpr TextView kCharactersPosixNamesCannotHold = u"/\\";

// Which width conversion a character falls under. Both widths of a character are in the same
// class; a character in none is never converted for width.
enum class WidthClass { None, Alnum, Symbol, Space, Kana };
WidthClass widthClassOf(char16_t c);

// name converted by every conversion but nfc (which composes the name before the search: see
// composedName).
Text convertName(TextView name, const Conversions& conversions, const TextServices& services,
                 TextView charactersNamesCannotHold);

// The part of name that conversions' scope converts, as [start, start + length).
struct ConvertedPart {
  std::size_t start = 0;
  std::size_t length = 0;
};
ConvertedPart convertedPart(TextView name, ConversionScope scope);

// Whether the character at at begins a word for title case: the first, or one after a space
// (the ideographic space U+3000 too), "_", "-" or ".".
bool startsATitleWord(TextView text, std::size_t at);

// text, all of it, converted by every conversion but nfc, whatever the scope.
Text convertText(TextView text, const Conversions& conversions, const TextServices& services,
                 TextView charactersNamesCannotHold);

// The whole name, extension included, in composed form (NFC): what nfc makes of a name before
// the search reads it.
Text composedName(TextView name, const TextServices& services);

}  // namespace orvalis
