/*
 * Reads a range of the file through one buffer, cuts it at line feeds and turns Planned records
 * into PlannedRename values. nextLine() finds the lines; next() decodes and numbers them, and
 * stops for good at the closing record or at the first line that does not fit. The caller tells
 * these two ends apart with failed().
 */
#include "plan_reading.h"

#include <algorithm>
#include <string_view>

namespace orvalis::journal {

namespace {

constexpr std::size_t kReadBytes = 1 << 16;

}  // namespace

PlanReading::PlanReading(JournalFile& file, std::uint64_t from, std::uint64_t to)
    : file_(file), readTo_(from), to_(to) {
  buffer_.resize(kReadBytes);
}

bool PlanReading::nextLine(std::string_view& line) {
  while (true) {
    const char* data = buffer_.data();
    const auto found = std::find(data + begin_, data + end_, '\n');
    if (found != data + end_) {
      const auto length = static_cast<std::size_t>(found - (data + begin_));
      // The view points into buffer_, so it holds only until the next call, which may move or
      // overwrite those bytes.
      line = std::string_view(data + begin_, length);
      begin_ += length + 1;
      return true;
    }
    if (readTo_ >= to_) return false;
    // Keep the piece of a line read so far at the front, and make room behind it.
    std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_), buffer_.begin() + static_cast<std::ptrdiff_t>(end_),
              buffer_.begin());
    end_ -= begin_;
    begin_ = 0;
    // Still full after the move means one line fills the whole buffer: it grows, say from 65,536
    // to 131,072 bytes, or wanted would be 0.
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size() - end_, to_ - readTo_));
    const std::optional<std::size_t> got = file_.read(readTo_, buffer_.data() + end_, wanted);
    if (!got || *got == 0) return false;
    readTo_ += *got;
    end_ += *got;
  }
}

bool PlanReading::next(PlannedRename& rename) {
  if (ended_ || failed_) return false;
  std::string_view line;
  if (!nextLine(line)) {
    // The plan was synced whole before the renames began: a plan that ends early was not read
    // back as written.
    failed_ = true;
    return false;
  }
  std::optional<Record> record = decode(line);
  // The closing record must carry the count handed out: after three renames a 3 ends the plan,
  // while a 2 fails it below.
  if (record && record->kind == RecordKind::PlanComplete && record->number == number_) {
    ended_ = true;
    return false;
  }
  if (!record || record->kind != RecordKind::Planned) {
    failed_ = true;
    return false;
  }
  rename.number = ++number_;
  rename.oldPath = std::move(record->oldPath);
  rename.newPath = std::move(record->newPath);
  rename.temporaryPath = std::move(record->temporaryPath);
  rename.cycleFiles = record->cycleFiles;
  rename.identity = record->identity;
  return true;
}

}  // namespace orvalis::journal
