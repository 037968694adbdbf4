// Characters a text cannot carry as they are, spelled out in one way for every reader: "\t",
// "\n", "\r", "\\" and "\"" for those five, "\xHH" for any other character below U+0100 and
// "\uHHHH" above (upper-case hex). Each user (orvalis-cli's quoted fields, the preview's cells,
// the run journal's text fields) says which characters it spells out; everything else stays as
// it is.
//
//   appendSpelledOut(out, u"a\tb", {.controls = true});  // out gets "a\\tb"
#pragma once

#include <string>

#include "text.h"

namespace orvalis {

struct Spelling {
  bool controls = false;            // U+0000-U+001F and U+007F
  bool c1Controls = false;          // U+0080-U+009F
  bool rowBreakers = false;         // U+2028, U+2029, U+202A-U+202E, U+2066-U+2069
  bool loneSurrogates = false;      // a half of a surrogate pair standing alone
  bool backslash = false;           // "\"
  bool quote = false;               // '"'
};

// Whether the spelling would spell out a character of the text.
bool holdsSpelled(TextView text, const Spelling& spelling);

// Appends the text with each character the spelling names spelled out.
void appendSpelledOut(Text& out, TextView text, const Spelling& spelling);
// The same, written as UTF-8. The spelling must spell out lone surrogates, which UTF-8 cannot
// carry; false (with the bytes so far appended) if one was left.
bool appendSpelledOutUtf8(std::string& out, TextView text, const Spelling& spelling);

}  // namespace orvalis
