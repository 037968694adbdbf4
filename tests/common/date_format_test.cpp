/*
 * Writes two fixed moments through date patterns and checks the text that comes out, then checks
 * which patterns and tokens are refused. DateFormat::parse gives an optional format, and
 * parseDateToken an optional pair of source and format, so the tests assert that a value is there
 * before they use it. kMorning tells padded letters from unpadded ones (dd gives 03, d gives 3),
 * while kEvening shows that wide values come out whole. The last test checks the limits of
 * isPlausibleDate by itself.
 */
#include "engine/date_format.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "case_name.h"
#include "engine/utf8.h"

namespace orvalis {
namespace {

// 2024-05-03 04:07:09.045: every field one a single letter writes shorter.
constexpr DateTime kMorning{2024, 5, 3, 4, 7, 9, 45};
// 1905-12-13 23:59:58.999: every field at full width.
constexpr DateTime kEvening{1905, 12, 13, 23, 59, 58, 999};

// A text that is not valid UTF-16 gives the placeholder instead of an access to an empty optional,
// so a failure message can still be built from it.
std::string utf8(TextView text) { return encodeUtf8(text).value_or("(not UTF-16)"); }

struct FormatCase {
  const char* name;
  TextView format;
  TextView morning, evening;
};

void PrintTo(const FormatCase& row, std::ostream* out) { *out << row.name; }

class DateFormatWrites : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DateFormatWrites, EachLetterAsItsField) {
  const FormatCase& row = GetParam();
  const std::optional<DateFormat> format = DateFormat::parse(row.format);
  ASSERT_TRUE(format) << utf8(row.format);
  EXPECT_EQ(utf8(format->format(kMorning)), utf8(row.morning));
  EXPECT_EQ(utf8(format->format(kEvening)), utf8(row.evening));
}

// CaseName keeps letters and digits and turns the rest into "_", so these names pass through
// unchanged; two names that differ only in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(
    Letters, DateFormatWrites,
    ::testing::Values(FormatCase{"yyyy_is_the_year", u"yyyy", u"2024", u"1905"},
                      FormatCase{"yy_is_the_year_in_its_century", u"yy", u"24", u"05"},
                      FormatCase{"MM_is_the_month_in_two_digits", u"MM", u"05", u"12"},
                      FormatCase{"M_is_the_month", u"M", u"5", u"12"},
                      FormatCase{"dd_is_the_day_in_two_digits", u"dd", u"03", u"13"},
                      FormatCase{"d_is_the_day", u"d", u"3", u"13"},
                      FormatCase{"HH_is_the_hour_in_two_digits", u"HH", u"04", u"23"},
                      FormatCase{"H_is_the_hour", u"H", u"4", u"23"},
                      FormatCase{"mm_is_the_minute", u"mm", u"07", u"59"},
                      FormatCase{"ss_is_the_second", u"ss", u"09", u"58"},
                      FormatCase{"fff_is_the_millisecond", u"fff", u"045", u"999"},
                      FormatCase{"other_characters_are_themselves", u"yyyy-MM-dd HH.mm", u"2024-05-03 04.07",
                                 u"1905-12-13 23.59"},
                      FormatCase{"letters_with_no_meaning_are_themselves", u"yyyyMMddTHHmm", u"20240503T0407",
                                 u"19051213T2359"},
                      FormatCase{"japanese_text_is_itself", u"yyyy年M月d日", u"2024年5月3日", u"1905年12月13日"},
                      FormatCase{"quotes_keep_letters_as_text", u"'yyyy'yy", u"yyyy24", u"yyyy05"},
                      FormatCase{"two_quotes_are_one_quote", u"''yy''", u"'24'", u"'05'"},
                      FormatCase{"two_quotes_within_quotes_are_one_quote", u"'d''s day' d", u"d's day 3",
                                 u"d's day 13"},
                      FormatCase{"the_default", u"yyyyMMdd_HHmmss", u"20240503_040709", u"19051213_235958"}),
    testing_support::CaseName{});

TEST(DateFormat, WithoutAFormatIsYearMonthDayUnderscoreHourMinuteSecond) {
  EXPECT_EQ(utf8(DateFormat().format(kMorning)), "20240503_040709");
  // A token with no colon takes the same default as DateFormat(), so both ways to it are held to
  // one pattern.
  const std::optional<DateToken> token = parseDateToken(u"taken");
  ASSERT_TRUE(token);
  EXPECT_EQ(utf8(token->format.format(kEvening)), "19051213_235958");
}

TEST(DateFormat, RefusesARunOfALetterOfAnotherLengthAnUnclosedQuoteAndNothing) {
  // One bad run spoils the whole pattern: yyyy-MMM-dd is refused though yyyy and dd are good. A
  // lone quote is refused at either end, and the empty pattern does not fall back to the default.
  for (const TextView format : {u"MMM", u"yyy", u"y", u"yyyyy", u"MMMM", u"ddd", u"HHH", u"m", u"mmm", u"s", u"sss",
                                u"f", u"ff", u"ffff", u"yyyy-MMM-dd", u"'yyyy", u"yyyy'", u""}) {
    EXPECT_FALSE(DateFormat::parse(format)) << utf8(format);
  }
}

TEST(DateToken, NamesItsSourceAndItsFormat) {
  struct Row {
    TextView inner;
    DateSource source;
    const char* written;
  };
  // Only the first colon parts the source from the pattern, so modified:HH:mm is the source
  // modified with the pattern HH:mm, which writes 04:07 for kMorning.
  for (const Row& row : {Row{u"taken", DateSource::Taken, "20240503_040709"},
                         Row{u"modified", DateSource::Modified, "20240503_040709"},
                         Row{u"created", DateSource::Created, "20240503_040709"},
                         Row{u"taken:yyyy-MM-dd HH.mm", DateSource::Taken, "2024-05-03 04.07"},
                         Row{u"modified:HH:mm", DateSource::Modified, "04:07"},  // a colon in the format is text
                         Row{u"created:fff", DateSource::Created, "045"}}) {
    const std::optional<DateToken> token = parseDateToken(row.inner);
    ASSERT_TRUE(token) << utf8(row.inner);
    EXPECT_EQ(token->source, row.source) << utf8(row.inner);
    EXPECT_EQ(utf8(token->format.format(kMorning)), row.written) << utf8(row.inner);
  }
}

TEST(DateToken, IsRefusedForAnUnknownNameOrABadFormat) {
  // Names must match exactly: Taken fails on its capital and "taken " on its trailing space. A
  // colon with nothing behind it is refused, whereas taken without a colon is accepted above.
  for (const TextView inner : {u"take", u"Taken", u"takenx", u"taken ", u"date", u"n", u"dup", u"", u":yyyy",
                               u"taken:", u"taken:MMM", u"modified:yyy", u"created:'HH"}) {
    EXPECT_FALSE(parseDateToken(inner)) << utf8(inner);
  }
}

TEST(DateToken, RefusalNamesTheTokenAsTyped) {
  EXPECT_EQ(utf8(badDateFormatMessage(u"{taken:MMM}")), "日付の書式が正しくありません: {taken:MMM}");
}

// Most refused dates step just past a limit: 1899-12-31 and 2201-01-01 lie one day outside the
// years, April has no 31st, and hour 24, minute 60 and second 60 are each one too many.
TEST(PlausibleDate, IsACalendarDayFrom1900To2200AndATimeOfDay) {
  EXPECT_TRUE(isPlausibleDate({1900, 1, 1, 0, 0, 0, 0}));
  EXPECT_TRUE(isPlausibleDate({2200, 12, 31, 23, 59, 59, 999}));
  EXPECT_TRUE(isPlausibleDate({2000, 2, 29, 12, 0, 0, 0}));   // a leap year by the 400 rule
  EXPECT_FALSE(isPlausibleDate({1900, 2, 29, 12, 0, 0, 0}));  // not one by the 100 rule
  EXPECT_FALSE(isPlausibleDate({1899, 12, 31, 23, 59, 59, 0}));
  EXPECT_FALSE(isPlausibleDate({2201, 1, 1, 0, 0, 0, 0}));
  EXPECT_FALSE(isPlausibleDate({2024, 13, 1, 0, 0, 0, 0}));
  EXPECT_FALSE(isPlausibleDate({2024, 0, 1, 0, 0, 0, 0}));
  EXPECT_FALSE(isPlausibleDate({2024, 4, 31, 0, 0, 0, 0}));
  EXPECT_FALSE(isPlausibleDate({0, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(isPlausibleDate({2024, 5, 3, 24, 0, 0, 0}));
  EXPECT_FALSE(isPlausibleDate({2024, 5, 3, 0, 60, 0, 0}));
  EXPECT_FALSE(isPlausibleDate({2024, 5, 3, 0, 0, 60, 0}));
}

}  // namespace
}  // namespace orvalis
