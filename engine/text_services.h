// The engine's port to the platform's text services, beside the file system: what the rename
// rule needs of Unicode and cannot do alone. On Windows these are LCMapStringEx,
// NormalizeString and StrCmpLogicalW; on POSIX, ICU. The engine holds only this interface, so
// its regular expressions, its numbering order and its conversions run alike on both.
//
// Every conversion maps text to text and never fails: what the platform cannot convert (a half
// of a surrogate pair, a character with no counterpart) comes back as it was. Besides
// composition, only the width conversions change the number of characters, where they join or
// part a katakana and its sound mark (ｶﾞ is ガ in full width, ガ is ｶﾞ in half width).
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <numeric>
#include <optional>
#include <string_view>
#include <vector>

#include "text.h"

namespace orvalis {

class TextServices {
 public:
  virtual ~TextServices() = default;

  // Simple case folding of one code point: the one-to-one mapping only (A and a, Ä and ä, Ａ
  // and ａ fold alike; ß folds to itself). Two letters match without case when their folds are
  // equal.
  virtual char32_t foldCase(char32_t c) const = 0;
  // A letter (letter numbers such as 〇 and Ⅻ included) or a decimal digit of any script: what
  // \w holds besides "_".
  virtual bool isLetterOrDigit(char32_t c) const = 0;
  // White space of any kind, the ideographic space U+3000 included (what \s holds).
  virtual bool isSpace(char32_t c) const = 0;

  // The order Explorer shows names in: a run of digits compares by its value, letter case is
  // ignored, and names that still tie ("a01" and "a1", "A" and "a") are ordered by their code
  // units, so the order is total. Negative, zero (only for equal texts) or positive.
  virtual int compareNatural(TextView a, TextView b) const = 0;
  // The same order for a whole list at once, as positions into names: the first element is the
  // position of the name that comes first (equal names keep their places). A folder of 100,000
  // photos is ordered in one call, so an implementation may read each name once instead of once
  // per comparison.
  virtual std::vector<std::size_t> naturalOrder(const std::vector<TextView>& names) const {
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return compareNatural(names[a], names[b]) < 0;
    });
    return order;
  }

  // Canonical composition (NFC): か followed by U+3099 becomes が.
  virtual Text composed(TextView text) const = 0;

  // Every character of text that has a form of the other width, in that form; half-width
  // katakana with their sound marks join into one full-width character.
  virtual Text toHalfWidth(TextView text) const = 0;
  virtual Text toFullWidth(TextView text) const = 0;
  // Full-width hiragana to katakana, and back. Half-width katakana are not hiragana's twins
  // here: the caller makes them full-width first where it wants them converted.
  virtual Text toKatakana(TextView text) const = 0;
  virtual Text toHiragana(TextView text) const = 0;
  // One character for one: a letter without a one-character counterpart (ß) stays as it is.
  virtual Text toUpper(TextView text) const = 0;
  virtual Text toLower(TextView text) const = 0;

  // Bytes of Shift_JIS as Windows writes it (code page 932, what a Japanese spreadsheet saves a
  // CSV file as), strictly: nullopt when they are not well-formed text of that code page, so
  // that a list in some other encoding is never read as wrong names.
  virtual std::optional<Text> decodeCp932(std::string_view bytes) const = 0;
};

}  // namespace orvalis
