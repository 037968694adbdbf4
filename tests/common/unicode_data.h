// Unicode's own data, read from the files Debian's unicode-data installs (copied into the build
// tree, NormalizationTest.txt unpacked), for the tables the platform's text services are held
// to. Each build names the folder in ORVALIS_UNICODE_DATA_DIR.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/text.h"

namespace orvalis::testing_support {

struct UnicodeCharacter {
  char32_t code = 0;
  std::string name;
  std::string category;       // general category: "Lu", "Nd", ...
  std::string decomposition;  // as the file writes it: "<wide> 0041", "304B 3099"
  char32_t upper = 0;         // simple mappings; 0 where there is none
  char32_t lower = 0;
};

// Every character UnicodeData.txt lists (the ranges it gives by their first and last only are
// left out: none of them has a mapping). Empty when the file cannot be read.
const std::vector<UnicodeCharacter>& unicodeCharacters();

// The code points PropList.txt gives White_Space.
const std::vector<char32_t>& whiteSpaceCharacters();

// The five columns of one line of NormalizationTest.txt's character-by-character part:
// source, NFC, NFD, NFKC, NFKD.
struct NormalizationLine {
  Text columns[5];
};
const std::vector<NormalizationLine>& normalizationLines();

// "304B 3099" as text; code points above U+FFFF as surrogate pairs.
Text textOfCodePoints(const std::string& hexList);
Text textOf(char32_t code);
// "U+304B U+3099", for a failure message.
std::string codePointsOf(TextView text);

}  // namespace orvalis::testing_support
