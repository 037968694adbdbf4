// The date a TIFF structure records: Exif's DateTimeOriginal, else DateTimeDigitized, else the
// first image's DateTime, each with its own SubSecTime fraction. The structure is either a whole
// TIFF file (raw formats: DNG, NEF, ARW, CR2, ORF, RW2) read through the budget, or an Exif block
// already in memory (JPEG APP1, HEIF's Exif item, PNG eXIf). Only the first IFD and the Exif IFD
// it points to are read: maker notes and other IFDs never are.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/date_format.h"
#include "engine/photo_date/bounded_reader.h"

namespace orvalis::photo_date {

std::optional<DateTime> tiffDateInFile(BoundedReader& file);
std::optional<DateTime> tiffDateInBlock(std::span<const std::uint8_t> block);

// Whether the first bytes are a TIFF header this reader knows: "II*\0", "MM\0*", and the raw
// formats' own ("IIRO", "IIRS", "MMOR", "IIU\0").
bool isTiffHeader(std::span<const std::uint8_t> first);

// "2024:05:03 14:30:15": the camera's wall-clock reading; empty when it is not one.
std::optional<DateTime> parseExifDate(std::span<const std::uint8_t> text);
// SubSecTime's digits as a fraction of a second, in milliseconds ("5" is 500, "1234" is 123).
int parseSubSecond(std::span<const std::uint8_t> text);

}  // namespace orvalis::photo_date
