// Files made of ISO base media boxes: HEIC/HEIF (the Exif item of the meta box) and MP4/MOV (the
// movie header's creation time). Boxes are stepped over by their sizes, so a video's moov is found
// at its end without reading the media data before it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/photo_date/bounded_reader.h"
#include "engine/photo_date/photo_date.h"

namespace orvalis::photo_date {

// Whether the first bytes open a box file: a box type a HEIF, MP4 or QuickTime file starts with.
bool isIsoMediaHeader(std::span<const std::uint8_t> first);

std::optional<PhotoDate> isoMediaDate(BoundedReader& file, LocalTimeOf localTimeOf);

}  // namespace orvalis::photo_date
