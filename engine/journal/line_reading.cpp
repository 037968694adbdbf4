/*
 * Splits a stretch of the journal into lines, forwards with one reader and backwards with the
 * other. Each holds a window of the file in a buffer and tracks the file offset of its first byte,
 * so a buffer index turns into a file offset by addition. The lines handed out point into that
 * buffer and hold only until the next call on the reader. Both leave out a last piece without a
 * line feed, and both record a failed read apart from the plain end of the stretch.
 */
#include "line_reading.h"

#include <algorithm>

namespace orvalis::journal {

namespace {

constexpr std::size_t kFirstRead = 1 << 12;
// Large enough that reading costs no more calls than it must, small beside a run's memory.
constexpr std::size_t kLargestRead = 1 << 18;

// Removes one carriage return at most, so CRLF and LF files give the same line text.
std::string_view withoutCarriageReturn(std::string_view line) {
  return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
}

}  // namespace

LineReader::LineReader(JournalFile& file, std::uint64_t from, std::uint64_t limit)
    : file_(file), bufferStart_(from), limit_(limit), lineStart_(from) {
  buffer_.resize(kFirstRead);
}

// Offset 0 has nothing before it and counts as a line start. A byte that cannot be read counts as
// no line end.
bool LineReader::followsLineEnd() {
  if (bufferStart_ == 0) return true;
  char before = 0;
  const std::optional<std::size_t> got = file_.read(lineStart_ - 1, &before, 1);
  return got && *got == 1 && before == '\n';
}

bool LineReader::next(std::string_view& line, std::uint64_t& offset) {
  while (true) {
    const char* data = buffer_.data();
    const auto found = std::find(data + begin_, data + end_, '\n');
    if (found != data + end_) {
      const std::size_t length = static_cast<std::size_t>(found - (data + begin_));
      line = withoutCarriageReturn(std::string_view(data + begin_, length));
      // Taken before begin_ moves on, so it is the offset of this line and not of the next.
      offset = bufferStart_ + begin_;
      begin_ += length + 1;
      lineStart_ = bufferStart_ + begin_;
      return true;
    }
    // Bytes left without a line feed stay in the buffer and are never returned as a line.
    if (ended_ || !fill()) return false;
  }
}

bool LineReader::fill() {
  // Keep the piece of a line read so far at the front, and make room behind it.
  std::move(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_), buffer_.begin() + static_cast<std::ptrdiff_t>(end_),
            buffer_.begin());
  // Moves along with the bytes. From start 1000, begin 30 and end 50 it becomes 1030, 0 and 20,
  // and the next read is at 1050.
  bufferStart_ += begin_;
  end_ -= begin_;
  begin_ = 0;
  // A full buffer has to grow, even past kLargestRead for a very long line: with no room left the
  // read would ask for 0 bytes and look like the end of the file.
  if (end_ == buffer_.size() || (buffer_.size() < kLargestRead && end_ > buffer_.size() / 2)) {
    buffer_.resize(buffer_.size() * 2);
  }
  const std::uint64_t at = bufferStart_ + end_;
  if (at >= limit_) {
    ended_ = true;
    return false;
  }
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size() - end_, limit_ - at));
  const std::optional<std::size_t> got = file_.read(at, buffer_.data() + end_, wanted);
  if (!got) {
    failed_ = true;
    return false;
  }
  if (*got == 0) {
    ended_ = true;
    return false;
  }
  end_ += *got;
  return true;
}

BackwardLineReader::BackwardLineReader(JournalFile& file, std::uint64_t end, std::uint64_t floor)
    : file_(file), bufferStart_(end), position_(end), floor_(floor) {}

// Puts an earlier chunk in front of the bytes not yet handed out; those from position_ on are
// dropped. With the buffer starting at 5000, position_ at 5100 and a chunk of 1000, the new buffer
// covers 4000 to 5100.
bool BackwardLineReader::extend() {
  if (bufferStart_ <= floor_ || failed_) return false;
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(chunk_, bufferStart_ - floor_));
  chunk_ = std::min(chunk_ * 2, kLargestRead);
  std::vector<char> read(wanted + static_cast<std::size_t>(position_ - bufferStart_));
  std::size_t filled = 0;
  // A read may return less than asked for, and a gap would shift every offset after it.
  while (filled < wanted) {
    const std::optional<std::size_t> got = file_.read(bufferStart_ - wanted + filled, read.data() + filled, wanted - filled);
    if (!got || *got == 0) {
      failed_ = true;  // shorter than its length said: changed behind the reader's back
      return false;
    }
    filled += *got;
  }
  std::copy(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(position_ - bufferStart_),
            read.begin() + static_cast<std::ptrdiff_t>(wanted));
  buffer_ = std::move(read);
  bufferStart_ -= wanted;
  return true;
}

// Finds the last line feed in front of `before`, extending the buffer as needed. False means
// either that the floor was reached or that a read failed, so callers check failed_.
bool BackwardLineReader::findLineFeed(std::uint64_t before, std::uint64_t& at) {
  std::uint64_t searched = before;  // bytes from here on have been searched
  while (true) {
    const auto first = buffer_.begin();
    const auto from = first + static_cast<std::ptrdiff_t>(searched - bufferStart_);
    const auto found = std::find(std::make_reverse_iterator(from), std::make_reverse_iterator(first), '\n');
    if (found != std::make_reverse_iterator(first)) {
      // base() points one past the match, hence the 1 taken off: a buffer starting at 100 with the
      // line feed at index 7 gives 107.
      at = bufferStart_ + static_cast<std::uint64_t>(found.base() - first) - 1;
      return true;
    }
    // After extending, only the newly added bytes are searched.
    searched = bufferStart_;
    if (!extend()) return false;
  }
}

std::uint64_t BackwardLineReader::wholeLinesEnd() {
  std::uint64_t lineFeed = 0;
  // With no line feed down to the floor there is no whole line, and previous() then has nothing to
  // return.
  position_ = findLineFeed(position_, lineFeed) ? lineFeed + 1 : floor_;
  atLineStart_ = true;
  return position_;
}

bool BackwardLineReader::previous(std::string_view& line, std::uint64_t& offset) {
  if (!atLineStart_) wholeLinesEnd();
  if (position_ <= floor_ || failed_) return false;
  // position_ - 1 is this line's line feed.
  std::uint64_t lineFeed = 0;
  // The search starts before this line's own line feed. For "ab\ncd\n" with position_ at 6 it
  // finds the one at 2, so the line is "cd" and starts at 3.
  const std::uint64_t start = findLineFeed(position_ - 1, lineFeed) ? lineFeed + 1 : floor_;
  // A failed search would otherwise pass for a line that begins at the floor.
  if (failed_) return false;
  if (start < bufferStart_) return false;
  const char* data = buffer_.data() + (start - bufferStart_);
  line = withoutCarriageReturn(std::string_view(data, static_cast<std::size_t>(position_ - 1 - start)));
  offset = start;
  position_ = start;
  return true;
}

}  // namespace orvalis::journal
