/*
 * Parses Unicode's published data files into tables the tests compare the platform with, and
 * converts between code points, UTF-16 text and the U+ notation of failure messages. Each table is
 * built on its first request and kept in a function-local static, so later calls return the same
 * vector. A file that cannot be opened gives an empty table rather than an error, so a test
 * looping over one needs a count check to notice.
 */
#include "unicode_data.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace orvalis::testing_support {
namespace {

std::vector<std::string> linesOf(const char* file) {
  std::vector<std::string> lines;
  const std::string path = std::string(ORVALIS_UNICODE_DATA_DIR) + "/" + file;
  std::FILE* stream = std::fopen(path.c_str(), "rb");
  if (!stream) return lines;
  std::string line;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, stream)) {
    // A line longer than the buffer arrives in several pieces, and is complete only once its
    // newline has come.
    line += buffer;
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(line);
  std::fclose(stream);
  return lines;
}

// An empty field between semicolons is kept, but one after the last semicolon is dropped: "a;;"
// gives "a" and "".
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ';')) fields.push_back(field);
  return fields;
}

// An empty field gives 0, which callers read as "no mapping".
char32_t hex(const std::string& text) {
  return text.empty() ? 0 : static_cast<char32_t>(std::strtoul(text.c_str(), nullptr, 16));
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Above U+FFFF the result is a surrogate pair: U+1F600 has offset 0xF600, giving 0xD83D and
// 0xDE00.
Text textOf(char32_t code) {
  if (code < 0x10000) return Text(1, static_cast<char16_t>(code));
  const char32_t offset = code - 0x10000;
  return Text{static_cast<char16_t>(0xD800 + (offset >> 10)),
              static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
}

Text textOfCodePoints(const std::string& hexList) {
  Text text;
  std::istringstream in(hexList);
  std::string code;
  while (in >> code) text += textOf(hex(code));
  return text;
}

// Works by UTF-16 unit, so U+1F600 is written as "U+D83D U+DE00".
std::string codePointsOf(TextView text) {
  std::string out;
  char buffer[16];
  for (const char16_t unit : text) {
    std::snprintf(buffer, sizeof buffer, "%sU+%04X", out.empty() ? "" : " ",
                  static_cast<unsigned>(unit));
    out += buffer;
  }
  return out.empty() ? "(empty)" : out;
}

const std::vector<UnicodeCharacter>& unicodeCharacters() {
  static const std::vector<UnicodeCharacter> characters = [] {
    std::vector<UnicodeCharacter> read;
    for (const std::string& line : linesOf("UnicodeData.txt")) {
      const std::vector<std::string> fields = fieldsOf(line);
      // A line whose 15th field is empty splits into 14, and index 13 is the last one read. First
      // and Last lines only mark the ends of a range, so characters inside such ranges are not in
      // the table.
      if (fields.size() < 14 || fields[1].find(", First>") != std::string::npos ||
          fields[1].find(", Last>") != std::string::npos) {
        continue;
      }
      read.push_back({hex(fields[0]), fields[1], fields[2], fields[5], hex(fields[12]),
                      hex(fields[13])});
    }
    return read;
  }();
  return characters;
}

const std::vector<char32_t>& whiteSpaceCharacters() {
  static const std::vector<char32_t> characters = [] {
    std::vector<char32_t> read;
    for (const std::string& line : linesOf("PropList.txt")) {
      if (line.find("; White_Space") == std::string::npos) continue;
      const std::string range = trimmed(line.substr(0, line.find(';')));
      const auto dots = range.find("..");
      const char32_t first = hex(range.substr(0, dots));
      // A single code point is a range of one; "0009..000D" adds five characters.
      const char32_t last = dots == std::string::npos ? first : hex(range.substr(dots + 2));
      for (char32_t c = first; c <= last; ++c) read.push_back(c);
    }
    return read;
  }();
  return characters;
}

const std::vector<NormalizationLine>& normalizationLines() {
  static const std::vector<NormalizationLine> lines = [] {
    std::vector<NormalizationLine> read;
    bool characterByCharacter = false;
    for (const std::string& line : linesOf("NormalizationTest.txt")) {
      if (line.rfind("@Part", 0) == 0) {
        // Only lines between "@Part1" and the next part heading are taken.
        characterByCharacter = line.rfind("@Part1", 0) == 0;
        continue;
      }
      if (!characterByCharacter || line.empty() || line[0] == '#') continue;
      const std::vector<std::string> fields = fieldsOf(line);
      if (fields.size() < 5) continue;
      NormalizationLine parsed;
      for (int i = 0; i < 5; ++i) parsed.columns[i] = textOfCodePoints(fields[i]);
      read.push_back(parsed);
    }
    return read;
  }();
  return lines;
}

}  // namespace orvalis::testing_support
