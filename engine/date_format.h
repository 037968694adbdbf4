// Dates in new names: the tokens {taken}, {modified} and {created}, each with an optional format
// ("{taken:yyyy-MM-dd HH.mm}"), and the wall-clock time they show.
//
// A token is parsed once, when the rule is made, so that a bad format refuses the job before the
// disk is read; the parsed form then writes each file's date with no further checks. A DateTime
// is always a wall-clock time with no zone: a camera writes its own clock's reading, and a file
// time is turned into one by the platform's LocalTimeOf, by the zone's rule at that moment.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "text.h"

namespace orvalis {

struct DateTime {
  int year = 0;
  int month = 0;   // 1-12
  int day = 0;     // 1-31
  int hour = 0;    // 0-23
  int minute = 0;  // 0-59
  int second = 0;  // 0-59
  int millisecond = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Whether the time is one a name may show: a real calendar day from 1900 to 2200 and a real time
// of day. A camera whose clock was never set writes zeros or a month 13; such a time is no date.
bool isPlausibleDate(const DateTime& time);

// A moment: seconds since 1970-01-01 00:00 UTC, and the milliseconds after it.
struct UtcTime {
  std::int64_t seconds = 0;
  int millisecond = 0;
};

// The wall-clock time a moment had where the program runs, by the zone's rule at that moment (not
// today's offset): each platform gives one (platform/*/ *_local_time.h). Empty when the platform
// cannot tell it.
using LocalTimeOf = std::optional<DateTime> (*)(const UtcTime& moment);

enum class DateSource { Taken, Modified, Created };

// Where a date a name shows came from.
enum class DateFrom {
  Exif,      // a photo's Exif block
  Video,     // a video's movie header
  Modified,  // the file's last write
  Created,   // the file's birth
};

struct FileDate {
  DateTime time;
  DateFrom from = DateFrom::Exif;
  friend bool operator==(const FileDate&, const FileDate&) = default;
};

// A parsed date format. Letters: yyyy yy MM M dd d HH H mm ss fff; any other character stands
// for itself, '…' quotes letters and '' is one quote.
class DateFormat {
 public:
  // The format "yyyyMMdd_HHmmss", a token's when it has none.
  DateFormat();
  // Empty for a bad format: a run of a letter of a length it does not have ("MMM", "yyy"), an
  // unclosed quote, or nothing at all.
  static std::optional<DateFormat> parse(TextView format);

  void appendTo(const DateTime& time, Text& out) const;
  Text format(const DateTime& time) const;
  // The characters the format writes besides the date's digits.
  Text literalText() const;

 private:
  enum class Field : std::uint8_t {
    Text, Year4, Year2, Month2, Month1, Day2, Day1, Hour2, Hour1, Minute2, Second2, Millisecond3
  };
  struct Piece {
    Field field = Field::Text;
    Text text;  // Field::Text only
  };
  explicit DateFormat(std::vector<Piece> pieces) : pieces_(std::move(pieces)) {}
  std::vector<Piece> pieces_;
};

struct DateToken {
  DateSource source = DateSource::Taken;
  DateFormat format;
};

// The token the text between its braces stands for ("taken", "taken:yyyy-MM-dd", "created:HH.mm":
// a name, and optionally ":" and a format); empty for an unknown name or a bad format, which
// refuse the job with badDateFormatMessage of the token as typed.
std::optional<DateToken> parseDateToken(TextView inner);

// The length of the token at the start of text: "{", ASCII letters, optionally ":" and a format,
// and "}" ("{taken}", "{taken:yyyy-MM-dd}", "{n}"); 0 where text does not start with one (a "{"
// of other text is itself).
std::size_t dateTokenLength(TextView text);

// The replacement with each date token in it put as the text its format writes besides the
// digits, and a token that is none dropped: what of a replacement with dates ends up in names.
// With perlFormat the replacement is a regular expression's, and a token is never looked for
// inside its groups and escapes ("$+{name}", "\{": formatSyntaxLength).
Text textOutsideDates(TextView replacement, bool perlFormat);

// "日付の書式が正しくありません: {taken:MMM}", naming the token as the user typed it.
Text badDateFormatMessage(TextView typedToken);

}  // namespace orvalis
