/*
 * Turns a typed date format into a list of pieces once, then writes dates from that list, and
 * finds date tokens inside replacement text. A token travels through dateTokenLength, which
 * measures it with its braces, then parseDateToken, which takes the text between them and hands
 * what follows the colon to DateFormat::parse. Everything wrong with a format is found in parse,
 * so appendTo has no failure path. Writing does not check the DateTime either; isPlausibleDate is
 * the separate test for that.
 */
#include "date_format.h"

#include "regex_rule.h"

namespace orvalis {

namespace {

// Century years are leap only when divisible by 400: 2000 is, 1900 and 2100 are not.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must already be 1 to 12, since it indexes the table directly.
int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool isFormatLetter(char16_t c) {
  return c == u'y' || c == u'M' || c == u'd' || c == u'H' || c == u'm' || c == u's' || c == u'f';
}

// Digits come out lowest first, so they are buffered and written backwards. width is a minimum,
// not a limit: 7 at width 2 gives "07", 12 at width 1 gives "12". value must not be negative.
void appendDigits(int value, int width, Text& out) {
  char16_t digits[8];
  int count = 0;
  do {
    digits[count++] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value > 0 && count < 8);
  for (int i = count; i < width; ++i) out.push_back(u'0');
  while (count > 0) out.push_back(digits[--count]);
}

}  // namespace

bool isPlausibleDate(const DateTime& time) {
  if (time.year < 1900 || time.year > 2200 || time.month < 1 || time.month > 12) return false;
  // Must stay after the month check above, which keeps daysInMonth inside its table.
  if (time.day < 1 || time.day > daysInMonth(time.year, time.month)) return false;
  return time.hour >= 0 && time.hour <= 23 && time.minute >= 0 && time.minute <= 59 && time.second >= 0 &&
         time.second <= 59 && time.millisecond >= 0 && time.millisecond <= 999;
}

// The result is dereferenced unchecked, so this literal must remain a format that parse accepts.
DateFormat::DateFormat() : pieces_(parse(u"yyyyMMdd_HHmmss")->pieces_) {}

std::optional<DateFormat> DateFormat::parse(TextView format) {
  std::vector<Piece> pieces;
  const auto appendText = [&](char16_t c) {
    // Neighbouring literal characters share one piece, quoted or not; a new one starts only at the
    // beginning or after a date field.
    if (pieces.empty() || pieces.back().field != Field::Text) pieces.push_back({});
    pieces.back().text.push_back(c);
  };
  std::size_t at = 0;
  while (at < format.size()) {
    const char16_t c = format[at];
    if (c == u'\'') {
      // '' is a quote; otherwise everything up to the closing quote is text.
      if (at + 1 < format.size() && format[at + 1] == u'\'') {
        appendText(u'\'');
        at += 2;
        continue;
      }
      // Inside quotes a doubled quote is one quote and the text goes on: 'o''clock' writes
      // o'clock.
      std::size_t end = at + 1;
      for (;;) {
        if (end >= format.size()) return std::nullopt;
        if (format[end] == u'\'') {
          if (end + 1 < format.size() && format[end + 1] == u'\'') {
            appendText(u'\'');
            end += 2;
            continue;
          }
          break;
        }
        appendText(format[end]);
        ++end;
      }
      at = end + 1;
      continue;
    }
    if (!isFormatLetter(c)) {
      appendText(c);
      ++at;
      continue;
    }
    // The whole run of one letter is taken before its length is judged, so "yyyyyy" is refused
    // rather than read as yyyy and yy.
    std::size_t run = 1;
    while (at + run < format.size() && format[at + run] == c) ++run;
    // Field::Text here means "no such length"; literal text never reaches this point.
    Field field = Field::Text;
    switch (c) {
      case u'y': field = run == 4 ? Field::Year4 : run == 2 ? Field::Year2 : Field::Text; break;
      case u'M': field = run == 2 ? Field::Month2 : run == 1 ? Field::Month1 : Field::Text; break;
      case u'd': field = run == 2 ? Field::Day2 : run == 1 ? Field::Day1 : Field::Text; break;
      case u'H': field = run == 2 ? Field::Hour2 : run == 1 ? Field::Hour1 : Field::Text; break;
      case u'm': field = run == 2 ? Field::Minute2 : Field::Text; break;
      case u's': field = run == 2 ? Field::Second2 : Field::Text; break;
      case u'f': field = run == 3 ? Field::Millisecond3 : Field::Text; break;
    }
    if (field == Field::Text) return std::nullopt;
    pieces.push_back({field, {}});
    at += run;
  }
  // A format that writes nothing would leave a name with no date where the user asked for one.
  if (pieces.empty()) return std::nullopt;
  return DateFormat(std::move(pieces));
}

void DateFormat::appendTo(const DateTime& time, Text& out) const {
  for (const Piece& piece : pieces_) {
    switch (piece.field) {
      case Field::Text: out += piece.text; break;
      case Field::Year4: appendDigits(time.year, 4, out); break;
      case Field::Year2: appendDigits(time.year % 100, 2, out); break;
      case Field::Month2: appendDigits(time.month, 2, out); break;
      case Field::Month1: appendDigits(time.month, 1, out); break;
      case Field::Day2: appendDigits(time.day, 2, out); break;
      case Field::Day1: appendDigits(time.day, 1, out); break;
      case Field::Hour2: appendDigits(time.hour, 2, out); break;
      case Field::Hour1: appendDigits(time.hour, 1, out); break;
      case Field::Minute2: appendDigits(time.minute, 2, out); break;
      case Field::Second2: appendDigits(time.second, 2, out); break;
      case Field::Millisecond3: appendDigits(time.millisecond, 3, out); break;
    }
  }
}

Text DateFormat::literalText() const {
  Text text;
  // Date fields carry empty text, so only literals add up: "yyyy-MM-dd" gives "--".
  for (const Piece& piece : pieces_) text += piece.text;
  return text;
}

Text DateFormat::format(const DateTime& time) const {
  Text out;
  appendTo(time, out);
  return out;
}

std::optional<DateToken> parseDateToken(TextView inner) {
  const std::size_t colon = inner.find(u':');
  // Without a colon find gives npos and the name is all of inner. Only the first colon splits, so
  // "taken:HH:mm" has the format "HH:mm".
  const TextView name = inner.substr(0, colon);
  DateToken token;
  if (name == u"taken") {
    token.source = DateSource::Taken;
  } else if (name == u"modified") {
    token.source = DateSource::Modified;
  } else if (name == u"created") {
    token.source = DateSource::Created;
  } else {
    return std::nullopt;
  }
  if (colon != TextView::npos) {
    std::optional<DateFormat> format = DateFormat::parse(inner.substr(colon + 1));
    // "taken:" ends here too, because parse refuses an empty format.
    if (!format) return std::nullopt;
    token.format = std::move(*format);
  }
  return token;
}

std::size_t dateTokenLength(TextView text) {
  const auto isNameLetter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
  if (text.empty() || text[0] != u'{') return 0;
  std::size_t at = 1;
  while (at < text.size() && isNameLetter(text[at])) ++at;
  if (at == 1 || at == text.size()) return 0;
  if (text[at] == u'}') return at + 1;
  if (text[at] != u':') return 0;
  // The first closing brace ends the token, even one within quotes.
  const std::size_t close = text.find(u'}', at);
  return close == TextView::npos ? 0 : close + 1;
}

Text textOutsideDates(TextView replacement, bool perlFormat) {
  Text text;
  for (std::size_t at = 0; at < replacement.size();) {
    // Tried before the date token, so that a brace belonging to an escape or group is copied as it
    // stands.
    if (const std::size_t length = perlFormat ? formatSyntaxLength(replacement.substr(at)) : 0; length > 0) {
      text.append(replacement.substr(at, length));
      at += length;
      continue;
    }
    if (const std::size_t length = dateTokenLength(replacement.substr(at)); length > 0) {
      // Skips the opening brace and leaves out both: "{taken}" has length 7 and passes 5
      // characters.
      if (std::optional<DateToken> token = parseDateToken(replacement.substr(at + 1, length - 2))) {
        text += token->format.literalText();
      }
      at += length;
      continue;
    }
    text.push_back(replacement[at++]);
  }
  return text;
}

Text badDateFormatMessage(TextView typedToken) {
  Text message(u"日付の書式が正しくありません: ");
  message += typedToken;
  return message;
}

}  // namespace orvalis
