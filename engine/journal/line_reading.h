// A journal's lines, read forwards or backwards, each without its line end (LF, or CRLF as an
// editor may save it). A last piece without a line feed (a write cut short, or the NUL bytes a
// power loss leaves on some volumes) is not a line. Reads start small and grow, so that a reader
// after one line reads little more than that line.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/journal/journal_file.h"

namespace orvalis::journal {

class LineReader {
 public:
  // The lines that begin at from (a line's start) and end before limit.
  LineReader(JournalFile& file, std::uint64_t from, std::uint64_t limit);

  bool next(std::string_view& line, std::uint64_t& offset);
  bool failed() const { return failed_; }
  // Where the last whole line ended.
  std::uint64_t wholeLines() const { return lineStart_; }
  // Whether the byte before from is a line feed, so that from is where a line begins.
  bool followsLineEnd();

 private:
  bool fill();

  JournalFile& file_;
  std::vector<char> buffer_;
  std::uint64_t bufferStart_;  // the file offset of buffer_[0]
  std::uint64_t limit_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t lineStart_;
  bool ended_ = false;
  bool failed_ = false;
};

class BackwardLineReader {
 public:
  // The lines before end (a line's start, or the file's end), back to floor (a line's start).
  BackwardLineReader(JournalFile& file, std::uint64_t end, std::uint64_t floor);

  // The line before the last one given.
  bool previous(std::string_view& line, std::uint64_t& offset);
  bool failed() const { return failed_; }
  // Where the last whole line before end ends (floor when there is none); the reader then goes
  // on from there.
  std::uint64_t wholeLinesEnd();

 private:
  // Reads more of the file before what is held; false at the floor or on a failure.
  bool extend();
  // The offset of the last line feed before position, when one is held or can be read.
  bool findLineFeed(std::uint64_t before, std::uint64_t& at);

  JournalFile& file_;
  std::vector<char> buffer_;   // the file's bytes from bufferStart_ to position_
  std::uint64_t bufferStart_;
  std::uint64_t position_;     // where the next line given ends (or the end, before the first)
  std::uint64_t floor_;
  std::size_t chunk_ = 1 << 12;
  bool atLineStart_ = false;   // position_ is known to be a line's start
  bool failed_ = false;
};

}  // namespace orvalis::journal
