/*
 * Turns journal records into lines of text and back. On the way out, encode writes a tag and its
 * fields with a tab before each field, and endLine closes the line with a checksum over what
 * stands before it. On the way in, decode checks and strips that checksum, splits the rest at its
 * tabs, picks the record's kind by tag and field count, and hands the fields to small parsers; one
 * that fails rejects the whole line. Fields are found by position, so the two must change
 * together. The version line skips the checksum both ways.
 */
#include "journal_format.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "engine/journal/crc32c.h"
#include "engine/spelled_text.h"
#include "engine/utf8.h"

namespace orvalis::journal {

namespace {

// Identities are written with capitals and checksums with small letters. Their parsers refuse the
// other case, so the two alphabets cannot be merged.
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr char kChecksumDigits[] = "0123456789abcdef";
constexpr std::size_t kChecksumField = 9;  // its tab and 8 digits

// Writes the highest digit first, for digits from 1 to 16. The value 0x2F with 2 digits takes
// shifts 4 and 0 and gives "2F"; with 1 digit it would lose the 2 without a word.
void appendHex(std::string& line, std::uint64_t value, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) line.push_back(kHexDigits[(value >> shift) & 0xF]);
}

// Sixteen digits fill the 64 bits exactly, so the length check keeps the shift below from pushing
// a digit out. Leading zeros pass, because the fixed-width escapes of a text field need them, as
// in "\x01".
std::optional<std::uint64_t> parseHex(std::string_view text) {
  if (text.empty() || text.size() > 16) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value << 4 | static_cast<std::uint64_t>(digit);
  }
  return value;
}

std::optional<std::uint64_t> parseNumber(std::string_view text) {
  // Written without sign or leading zeros, so anything else was not written by us.
  if (text.empty() || text.size() > 20 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Checked before multiplying, because unsigned overflow would wrap unnoticed, and 20 digits
    // can exceed the range. At 1844674407370955161 a next digit 5 still fits and gives UINT64_MAX;
    // a 6 lowers the limit to 1844674407370955160 and is refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Walks the field once, decoding the stretches between escapes as UTF-8 and adding one unit per
// escape. For a\tb spelled with a backslash, "a" is decoded at the backslash, the tab is added,
// plainStart moves to 3, and "b" is decoded after the loop.
std::optional<Text> parseText(std::string_view field) {
  // No more units than the field has bytes: one allocation for the whole text.
  Text text;
  text.reserve(field.size());
  std::size_t plainStart = 0;
  // An empty stretch, as between two escapes in a row, counts as success without asking the
  // decoder.
  auto flushPlain = [&](std::size_t end) {
    return end == plainStart || appendDecodedUtf8(field.substr(plainStart, end - plainStart), text);
  };
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    // Looking at single bytes is enough: in UTF-8 the bytes of a longer character are 0x80 or
    // above, so none passes for a backslash or a control character. Without the cast they would be
    // negative where char is signed, and be refused here.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;  // always escaped
    if (c != '\\') continue;
    // The text before the escape goes in first, or the units would come out in the wrong order. A
    // backslash that ends the field spells nothing.
    if (!flushPlain(i) || i + 1 >= field.size()) return std::nullopt;
    const char escape = field[++i];
    if (escape == '\\') {
      text.push_back(u'\\');
    } else if (escape == 't') {
      text.push_back(u'\t');
    } else if (escape == 'n') {
      text.push_back(u'\n');
    } else if (escape == 'r') {
      text.push_back(u'\r');
    } else if (escape == 'x') {
      const std::optional<std::uint64_t> value = parseHex(field.substr(i + 1, 2));
      // substr shortens its piece at the field's end, so parseHex alone would accept "\x1" there.
      // The second test demands both digits.
      if (!value || i + 2 >= field.size()) return std::nullopt;
      const auto unit = static_cast<char16_t>(*value);
      // Only what the writer escapes this way may come back this way.
      if (!(unit < 0x20 || unit == 0x7F) || unit == u'\t' || unit == u'\n' || unit == u'\r') return std::nullopt;
      text.push_back(unit);
      i += 2;
    } else if (escape == 'u') {
      const std::optional<std::uint64_t> value = parseHex(field.substr(i + 1, 4));
      // The same guard as for "\x", with four digits.
      if (!value || i + 4 >= field.size()) return std::nullopt;
      const auto unit = static_cast<char16_t>(*value);
      if (!isHighSurrogate(unit) && !isLowSurrogate(unit)) return std::nullopt;
      // A pair written as two escapes would not be one the writer made.
      if (isLowSurrogate(unit) && !text.empty() && isHighSurrogate(text.back())) return std::nullopt;
      text.push_back(unit);
      i += 4;
    } else {
      return std::nullopt;
    }
    // i is on the escape's last character here, and the loop's own step then takes it past.
    plainStart = i + 1;
  }
  if (!flushPlain(field.size())) return std::nullopt;
  return text;
}

std::optional<bool> parseFlag(std::string_view text) {
  if (text == "0") return false;
  if (text == "1") return true;
  return std::nullopt;
}

// Empty fields are kept, and an empty line gives one empty field, so the first element is there to
// read. The views point into line, which must outlive them.
std::vector<std::string_view> split(std::string_view line) {
  // Sized once: the rename pass splits a line for every file of the plan it reads back.
  std::vector<std::string_view> fields;
  fields.reserve(static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')) + 1);
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// One table serves writing and reading, so the names cannot drift apart. They are part of the file
// format: with one changed, end records already written under the old name would no longer decode.
constexpr std::array<std::pair<EndOutcome, std::string_view>, 6> kOutcomes{{
    {EndOutcome::Completed, "completed"},
    {EndOutcome::Failures, "failures"},
    {EndOutcome::Stopped, "stopped"},
    {EndOutcome::Refused, "refused"},
    {EndOutcome::Undone, "undone"},
    {EndOutcome::Kept, "kept"},
}};

std::string_view outcomeName(EndOutcome outcome) {
  for (const auto& [value, name] : kOutcomes) {
    if (value == outcome) return name;
  }
  // Reached only by a value missing from the table. An outcome added to the enum needs its row
  // there too, or it would be written as completed.
  return "completed";
}

std::optional<EndOutcome> parseOutcome(std::string_view name) {
  for (const auto& [value, known] : kOutcomes) {
    if (known == name) return value;
  }
  return std::nullopt;
}

}  // namespace

// Adds no tab of its own; the caller separates the fields.
void appendText(std::string& line, TextView text) {
  // Every name must come back exactly: the separators of a line, the backslash that starts a
  // spelling, and what UTF-8 cannot carry are spelled out, the rest is written as it is.
  static constexpr Spelling kJournalSpelling{.controls = true, .loneSurrogates = true, .backslash = true};
  appendSpelledOutUtf8(line, text, kJournalSpelling);
}

std::optional<Text> parseTextField(std::string_view field) { return parseText(field); }

void appendNumber(std::string& line, std::uint64_t number) { line += std::to_string(number); }

void appendIdentity(std::string& line, const FileIdentity& identity) {
  auto appendTrimmedHex = [&line](std::uint64_t value) {
    // Starting at one digit writes zero as "0", which parseHex needs since it refuses an empty
    // field. For 0x1A0 the count stops at 3, where nothing is left above. The limit of 16 is
    // tested first because shifting a 64-bit value by 64 is undefined.
    int digits = 1;
    while (digits < 16 && (value >> (digits * 4)) != 0) ++digits;
    appendHex(line, value, digits);
  };
  // Nothing but the count of numbers tells the two forms apart when they are read back: three for
  // a lasting identity, two for the other.
  if (identity.lasting) {
    appendTrimmedHex(identity.volume);
    line.push_back(':');
    appendTrimmedHex(identity.index);
    line.push_back(':');
    appendTrimmedHex(identity.birth);
    return;
  }
  appendTrimmedHex(identity.first);
  line.push_back(':');
  appendTrimmedHex(identity.second);
}

// "first:second" (a journal's first version knows only this form), or for a lasting identity
// "volume:index:birth", each number in hex.
std::optional<FileIdentity> parseIdentity(std::string_view text) {
  std::uint64_t numbers[3];
  std::size_t count = 0;
  while (true) {
    const std::size_t colon = text.find(':');
    // Refuses a fourth number before it could be stored past the end of the array.
    if (count == 3) return std::nullopt;
    // Without a colon this takes the rest of the text. An empty part, as in "1A::2F", fails in
    // parseHex.
    const std::optional<std::uint64_t> number = parseHex(text.substr(0, colon));
    if (!number) return std::nullopt;
    numbers[count++] = *number;
    if (colon == std::string_view::npos) break;
    text.remove_prefix(colon + 1);
  }
  FileIdentity identity;
  if (count == 2) {
    identity.first = numbers[0];
    identity.second = numbers[1];
  } else if (count == 3) {
    identity.lasting = true;
    identity.volume = numbers[0];
    identity.index = numbers[1];
    identity.birth = numbers[2];
  } else {
    return std::nullopt;
  }
  return identity;
}

std::string encode(const Record& record) {
  std::string line;
  // Both helpers put the tab before the value, so the tag comes first and no tab trails the last
  // field.
  auto field = [&line](TextView text) {
    line.push_back('\t');
    appendText(line, text);
  };
  auto number = [&line](std::uint64_t value) {
    line.push_back('\t');
    appendNumber(line, value);
  };
  switch (record.kind) {
    case RecordKind::Version:
      line += kVersionTag;
      number(record.number);
      break;
    case RecordKind::Run:
      line += "run";
      number(record.number);
      field(record.time);
      field(record.request.folder);
      field(record.request.extensionFilter);
      field(record.request.searchText);
      field(record.request.replacementText);
      line += record.request.subfoldersOn ? "\t1" : "\t0";
      line += record.request.replaceAllOn ? "\t1" : "\t0";
      break;
    case RecordKind::Undo:
    case RecordKind::Resume:
      line += record.kind == RecordKind::Undo ? "undo" : "resume";
      number(record.number);
      field(record.time);
      number(record.run);
      break;
    case RecordKind::Planned:
      // An empty temporary path is what makes a p record; cycleFiles is then not written, whatever
      // it holds.
      line += record.temporaryPath.empty() ? "p" : "t";
      field(record.oldPath);
      if (!record.temporaryPath.empty()) field(record.temporaryPath);
      field(record.newPath);
      line.push_back('\t');
      appendIdentity(line, record.identity);
      if (!record.temporaryPath.empty()) number(record.cycleFiles);
      break;
    case RecordKind::PlanComplete:
      line += "planned";
      number(record.number);
      break;
    case RecordKind::Done:
    case RecordKind::Reversed:
    case RecordKind::AtTemporary:
      line += record.kind == RecordKind::Done ? "d" : record.kind == RecordKind::Reversed ? "u" : "h";
      number(record.number);
      break;
    case RecordKind::End:
      line += "end\t";
      line += outcomeName(record.outcome);
      number(record.number);
      number(record.entryBytes);
      break;
  }
  // decode recognises this line before it looks for a checksum, so one added here would be counted
  // as a third field and the line refused.
  if (record.kind == RecordKind::Version) {
    line.push_back('\n');
  } else {
    endLine(line, 0);
  }
  return line;
}

// start lets a writer gather many records in one string. It must be the index of this record's
// first byte: with an earlier record's bytes in the sum, checkedBody would refuse the line.
void endLine(std::string& line, std::size_t start) {
  // Summed before the tab is added, since checkedBody leaves that tab out as well.
  const std::uint32_t checksum = crc32c(std::string_view(line).substr(start));
  line.push_back('\t');
  // Leading zeros are written, because the reader finds the field by its fixed width.
  for (int shift = 28; shift >= 0; shift -= 4) line.push_back(kChecksumDigits[(checksum >> shift) & 0xF]);
  line.push_back('\n');
}

std::optional<std::string_view> checkedBody(std::string_view line) {
  // The length is tested first, or the subtraction would wrap around on a short line. For "d",
  // tab, "7" and a checksum field, 12 bytes in all, the tab must be at index 3, and the first 3
  // bytes are the body.
  if (line.size() < kChecksumField || line[line.size() - kChecksumField] != '\t') return std::nullopt;
  std::uint32_t written = 0;
  for (const char c : line.substr(line.size() - kChecksumField + 1)) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    written = written << 4 | static_cast<std::uint32_t>(digit);
  }
  const std::string_view body = line.substr(0, line.size() - kChecksumField);
  if (crc32c(body) != written) return std::nullopt;
  return body;
}

std::optional<Record> decode(std::string_view line, std::uint64_t version) {
  Record record;
  // A line that merely begins with the tag also ends here: the exact comparison below refuses it,
  // and it never reaches the other kinds.
  if (line.starts_with(kVersionTag)) {
    const std::vector<std::string_view> fields = split(line);
    const auto number = fields.size() == 2 && fields[0] == kVersionTag ? parseNumber(fields[1]) : std::nullopt;
    // A number above kVersion is returned as it stands, so that the caller can recognise a newer
    // journal.
    if (!number || *number == 0) return std::nullopt;
    record.kind = RecordKind::Version;
    record.number = *number;
    return record;
  }
  // With the checksum field gone, the field counts below are the same for every version, except
  // for the end record.
  if (version >= 2) {
    const std::optional<std::string_view> body = checkedBody(line);
    if (!body) return std::nullopt;
    line = *body;
  }
  const std::vector<std::string_view> fields = split(line);
  const std::string_view tag = fields[0];
  // Does not check the index, so it may be called only once the field count is known.
  auto numberAt = [&fields](std::size_t i) { return parseNumber(fields[i]); };

  if (tag == "run" && fields.size() == 9) {
    const auto id = numberAt(1);
    auto time = parseText(fields[2]);
    auto folder = parseText(fields[3]);
    auto extension = parseText(fields[4]);
    auto search = parseText(fields[5]);
    auto replacement = parseText(fields[6]);
    const auto subfolders = parseFlag(fields[7]);
    const auto all = parseFlag(fields[8]);
    // The fields are all parsed before the first is used, so a damaged one yields no record rather
    // than a partly filled one.
    if (!id || !time || !folder || !extension || !search || !replacement || !subfolders || !all) return std::nullopt;
    record.kind = RecordKind::Run;
    record.number = *id;
    record.time = std::move(*time);
    record.request = RenameRequest{std::move(*folder), std::move(*extension), std::move(*search),
                                   std::move(*replacement), *subfolders, *all};
    return record;
  }
  if ((tag == "undo" || tag == "resume") && fields.size() == 4) {
    const auto id = numberAt(1);
    auto time = parseText(fields[2]);
    const auto run = numberAt(3);
    if (!id || !time || !run) return std::nullopt;
    record.kind = tag == "undo" ? RecordKind::Undo : RecordKind::Resume;
    record.number = *id;
    record.time = std::move(*time);
    record.run = *run;
    return record;
  }
  if (tag == "p" && fields.size() == 4) {
    auto oldPath = parseText(fields[1]);
    auto newPath = parseText(fields[2]);
    const auto identity = parseIdentity(fields[3]);
    if (!oldPath || !newPath || !identity) return std::nullopt;
    record.kind = RecordKind::Planned;
    record.oldPath = std::move(*oldPath);
    record.newPath = std::move(*newPath);
    record.identity = *identity;
    return record;
  }
  // In a journal of version 1 or 2 this tag falls through to the refusal at the end, as the h mark
  // does.
  if (tag == "t" && fields.size() == 6 && version >= 3) {
    auto oldPath = parseText(fields[1]);
    auto temporaryPath = parseText(fields[2]);
    auto newPath = parseText(fields[3]);
    const auto identity = parseIdentity(fields[4]);
    const auto files = numberAt(5);
    // A cycle is two files at least, a change of letter case one; an empty temporary path would
    // read as a p record.
    if (!oldPath || !temporaryPath || temporaryPath->empty() || !newPath || !identity || !files || *files < 1) {
      return std::nullopt;
    }
    record.kind = RecordKind::Planned;
    record.oldPath = std::move(*oldPath);
    record.temporaryPath = std::move(*temporaryPath);
    record.newPath = std::move(*newPath);
    record.identity = *identity;
    record.cycleFiles = *files;
    return record;
  }
  if ((tag == "planned" || tag == "d" || tag == "u" || (tag == "h" && version >= 3)) && fields.size() == 2) {
    const auto number = numberAt(1);
    if (!number) return std::nullopt;
    record.kind = tag == "planned" ? RecordKind::PlanComplete
                  : tag == "d"     ? RecordKind::Done
                  : tag == "u"     ? RecordKind::Reversed
                                   : RecordKind::AtTemporary;
    record.number = *number;
    return record;
  }
  if (tag == "end" && fields.size() == (version >= 2 ? 4u : 3u)) {
    const auto outcome = parseOutcome(fields[1]);
    const auto count = numberAt(2);
    // Version 1 has no such field, and its records get 0.
    const auto bytes = version >= 2 ? numberAt(3) : std::optional<std::uint64_t>(0);
    if (!outcome || !count || !bytes) return std::nullopt;
    record.kind = RecordKind::End;
    record.outcome = *outcome;
    record.number = *count;
    record.entryBytes = *bytes;
    return record;
  }
  // Also met by a known tag with the wrong number of fields, so an extra tab makes a line damaged.
  return std::nullopt;
}

Text timeText(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // floor rounds towards the past on both sides of 1970, where a plain cast would round towards
  // zero. A tenth of a second before the epoch becomes 1969-12-31T23:59:59Z, and the time of day
  // below stays between 0 and 86399 seconds.
  const auto seconds = floor<std::chrono::seconds>(time);
  const auto day = floor<days>(seconds);
  const year_month_day date{day};
  const hh_mm_ss clock{seconds - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  // The text is plain ASCII, so widening each char to one unit is enough.
  return Text(text, text + std::char_traits<char>::length(text));
}

}  // namespace orvalis::journal
