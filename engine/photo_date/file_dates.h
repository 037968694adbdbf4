// The dates a file's tokens show: {taken} from the photo's or video's own bytes, {modified} and
// {created} from the file's times in local time. The file is opened at most once and each date
// read at most once, however many tokens ask.
//
// Without the fallback, a file whose photo date cannot be read has no {taken}; with it, {taken}
// is the modified time and says so (DateFrom::Modified), so that nothing falls back unseen.
#pragma once

#include <optional>

#include "engine/date_format.h"
#include "engine/file_system.h"
#include "engine/photo_date/photo_date.h"

namespace orvalis {

class FileDates {
 public:
  // volume and path must outlive the object.
  FileDates(FileSystem& volume, const Text& path, LocalTimeOf localTimeOf, bool takenFallsBackToModified);

  // Empty when the file has no such date: the file is then left as it is.
  std::optional<FileDate> date(DateSource source);
  // Whether {taken} was asked for and is the modified time standing in for the photo's date.
  bool tookModifiedForTaken() const { return taken_ && taken_->from == DateFrom::Modified; }
  // The first date handed out, of the first token that asked: the one a list shows beside the
  // new name, with where it came from. Empty until a token has had its date.
  const std::optional<FileDate>& first() const { return first_; }

 private:
  OpenedFile* file();
  std::optional<FileDate> read(DateSource source);
  std::optional<FileDate> fileTime(const std::optional<UtcTime>& moment, DateFrom from) const;

  FileSystem& volume_;
  const Text& path_;
  LocalTimeOf localTimeOf_;
  bool fallback_;
  bool opened_ = false;
  std::unique_ptr<OpenedFile> file_;
  bool takenRead_ = false;
  std::optional<FileDate> taken_;
  std::optional<FileDate> first_;
};

}  // namespace orvalis
