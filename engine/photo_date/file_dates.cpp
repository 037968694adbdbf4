/*
 * Serves date requests from one file, opened on the first of them. date() goes through read(),
 * which converts a file time or parses the photo's bytes, and notes the first success. The outcome
 * for the taken date, found or not, is kept for later calls.
 */
#include "engine/photo_date/file_dates.h"

namespace orvalis {

FileDates::FileDates(FileSystem& volume, const Text& path, LocalTimeOf localTimeOf, bool takenFallsBackToModified)
    : volume_(volume), path_(path), localTimeOf_(localTimeOf), fallback_(takenFallsBackToModified) {}

OpenedFile* FileDates::file() {
  // A failed open counts too: file_ stays null, is not retried, and each later request comes back
  // empty.
  if (!opened_) {
    opened_ = true;
    file_ = volume_.openFile(path_);
  }
  return file_.get();
}

std::optional<FileDate> FileDates::fileTime(const std::optional<UtcTime>& moment, DateFrom from) const {
  if (!moment || !localTimeOf_) return std::nullopt;
  const std::optional<DateTime> local = localTimeOf_(*moment);
  if (!local || !isPlausibleDate(*local)) return std::nullopt;
  return FileDate{*local, from};
}

std::optional<FileDate> FileDates::date(DateSource source) {
  std::optional<FileDate> date = read(source);
  // An empty result leaves the place free for a later request.
  if (date && !first_) first_ = date;
  return date;
}

std::optional<FileDate> FileDates::read(DateSource source) {
  OpenedFile* opened = file();
  if (!opened) return std::nullopt;
  switch (source) {
    case DateSource::Modified: return fileTime(opened->modified(), DateFrom::Modified);
    case DateSource::Created: return fileTime(opened->created(), DateFrom::Created);
    case DateSource::Taken: break;
  }
  if (!takenRead_) {
    takenRead_ = true;
    if (const std::optional<photo_date::PhotoDate> photo = photo_date::readPhotoDate(*opened, localTimeOf_)) {
      taken_ = FileDate{photo->time, photo->origin == photo_date::DateOrigin::Video ? DateFrom::Video : DateFrom::Exif};
    } else if (fallback_) {
      // Marked Modified, and still empty if that time is missing or implausible.
      taken_ = fileTime(opened->modified(), DateFrom::Modified);
    }
  }
  return taken_;
}

}  // namespace orvalis
