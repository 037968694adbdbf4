/*
 * Turns the counts of a run into one status line on standard error, each text written over the one
 * before. The two progress callbacks build the text and pass it to show, which drops updates that
 * come too soon and pads a shorter text with spaces so that no tail of a longer one stays visible.
 * The width kept between calls is that of the widest text since the line was last cleared, and
 * clear blanks that many columns before starting afresh.
 */
#include "progress_line.h"

#include "console.h"
#include "engine/messages.h"

namespace orvalis::cli {

namespace {

constexpr std::chrono::milliseconds kInterval{100};

// Japanese characters take two columns of a terminal.
std::size_t columnsOf(TextView text) {
  std::size_t columns = 0;
  // Columns, not characters, decide how much must be covered: "確認中: 12 件" is 9 characters but 13
  // columns, since four of them count as two.
  for (const char16_t c : text) columns += c < 0x1100 ? 1 : 2;
  return columns;
}

}  // namespace

ProgressLine::ProgressLine() : shown_(isTerminal(Stream::Error)) {}

void ProgressLine::checking(std::size_t filesChecked) {
  if (!shown_) return;
  show(u"確認中: " + messages::countText(filesChecked) + u" 件", false);
}

void ProgressLine::renaming(std::size_t filesDone, std::size_t filesToDo) {
  if (!shown_) return;
  // The last count goes out even inside the interval. Otherwise a run could end with the line
  // still showing an earlier count.
  show(u"リネーム中: " + messages::countText(filesDone) + u" / 全 " + messages::countText(filesToDo) + u" 件",
       filesDone == filesToDo);
}

void ProgressLine::show(Text text, bool always) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  // A text dropped here is not kept for later; the next call brings a newer count.
  if (!always && now - last_ < kInterval) return;
  last_ = now;
  const std::size_t columns = columnsOf(text);
  // With 15 columns on screen and a new text of 13, two spaces are added to cover the old end. The
  // padding must come before width_ is updated, as it needs the earlier width.
  if (columns < width_) text.append(width_ - columns, u' ');
  width_ = std::max(width_, columns);
  writeOverLine(Stream::Error, text);
}

void ProgressLine::clear() {
  // A width of 0 means nothing has been written since the last clear, so there is nothing to
  // blank.
  if (!shown_ || width_ == 0) return;
  writeOverLine(Stream::Error, Text(width_, u' '));
  // An empty text sends only the carriage return, which leaves the cursor at the start of the
  // blanked line for whatever is written next.
  writeOverLine(Stream::Error, u"");
  width_ = 0;
  // Forgetting the time of the last update keeps the interval from holding back the first count
  // after a message.
  last_ = {};
}

}  // namespace orvalis::cli
