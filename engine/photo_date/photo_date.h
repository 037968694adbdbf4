// The moment a photo or a video was taken, read from the file's own bytes: JPEG (its Exif APP1),
// TIFF and the raw formats built on it, HEIC/HEIF (the Exif item of the meta box), PNG (eXIf)
// and MP4/MOV (the movie header's creation time).
//
// A photo's date is its camera's wall-clock reading, shown as written; a video's is UTC and is
// turned into local time by the LocalTimeOf given. Whatever the bytes, the reader ends in a date
// or in no date, having read at most kFileReadLimit bytes of the file (bounded_reader.h).
#pragma once

#include <optional>

#include "engine/date_format.h"
#include "engine/photo_date/file_bytes.h"

namespace orvalis::photo_date {

enum class DateOrigin {
  Exif,   // a photo's Exif block
  Video,  // a video's movie header
};

struct PhotoDate {
  DateTime time;
  DateOrigin origin = DateOrigin::Exif;
  friend bool operator==(const PhotoDate&, const PhotoDate&) = default;
};

// Empty when the file holds no readable date: none in it, a format not read, or damage.
std::optional<PhotoDate> readPhotoDate(FileBytes& file, LocalTimeOf localTimeOf);

}  // namespace orvalis::photo_date
