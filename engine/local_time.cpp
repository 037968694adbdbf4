/*
 * Parses the journal's fixed-width UTC time strictly, converts it with the C library's local time
 * and prints it to the minute. When parsing or conversion fails, the input is handed back
 * unchanged.
 */
#include "local_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

namespace orvalis {

namespace {

// Does not check the length: the caller must make sure that at + count stays within the text.
std::optional<int> digitsAt(TextView text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    value = value * 10 + (text[i] - u'0');
  }
  return value;
}

std::optional<std::time_t> parseJournalTime(TextView text) {
  // "2026-12-22T07:40:00Z"
  if (text.size() != 20 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' ||
      text[16] != u':' || text[19] != u'Z') {
    return std::nullopt;
  }
  const auto year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
  const auto hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
  // Month and day are left to date.ok() below. Second 60 is let through and rolls over: 23:59:60
  // becomes 00:00:00 of the next day.
  if (!year || !month || !day || !hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 60) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // Turns away dates the calendar lacks, such as month 13 or February 30.
  if (!date.ok()) return std::nullopt;
  const auto time = std::chrono::sys_days(date) + std::chrono::hours(*hour) + std::chrono::minutes(*minute) +
                    std::chrono::seconds(*second);
  return std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::system_clock::duration>(time));
}

}  // namespace

Text localMinuteText(TextView journalTime) {
  const std::optional<std::time_t> time = parseJournalTime(journalTime);
  if (!time) return Text(journalTime);
  std::tm local{};
#ifdef _WIN32
  if (localtime_s(&local, &*time) != 0) return Text(journalTime);
#else
  if (!localtime_r(&*time, &local)) return Text(journalTime);
#endif
  char text[64];
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 print as 2026/12.
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min);
  return Text(text, text + std::char_traits<char>::length(text));
}

}  // namespace orvalis
