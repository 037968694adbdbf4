#include "engine/photo_date/photo_date.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "engine/photo_date/bounded_reader.h"
#include "engine/photo_date/iso_media.h"
#include "engine/photo_date/tiff_date.h"

namespace orvalis::photo_date {

namespace {

constexpr std::size_t kHeaderLength = 16;

std::optional<PhotoDate> fromExif(std::optional<DateTime> time) {
  if (!time) return std::nullopt;
  return PhotoDate{*time, DateOrigin::Exif};
}

// The first bytes of a JPEG, read at once: its first segments' markers (and often the whole Exif
// block) lie in them, so a photo costs one read of its start, not one for each marker.
constexpr std::size_t kJpegHead = 4096;

// JPEG: the segments before the image data, each stepped over by its length, up to the first APP1
// that holds Exif (an APP0 or an XMP APP1 may come before it).
std::optional<DateTime> jpegDate(BoundedReader& file) {
  static constexpr std::uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
  std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(kJpegHead, file.size())));
  if (!file.read(0, head)) return std::nullopt;
  // From the head where the bytes lie in it, else from the file.
  const auto read = [&](std::uint64_t offset, std::span<std::uint8_t> into) {
    if (offset <= head.size() && into.size() <= head.size() - offset) {
      std::copy_n(head.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
      return true;
    }
    return file.read(offset, into);
  };
  std::uint64_t at = 2;
  for (;;) {
    std::array<std::uint8_t, 4> marker{};
    if (!read(at, marker) || marker[0] != 0xFF) return std::nullopt;
    const std::uint8_t kind = marker[1];
    if (kind == 0xFF) {  // a fill byte before the marker
      at += 1;
      continue;
    }
    if (kind == 0x01 || kind == 0xD8 || (kind >= 0xD0 && kind <= 0xD7)) {  // markers with no length
      at += 2;
      continue;
    }
    if (kind == 0xDA || kind == 0xD9) return std::nullopt;  // the image data, or the end: no Exif before it
    const std::uint16_t length = readU16(marker.data() + 2, true);
    if (length < 2) return std::nullopt;
    if (kind == 0xE1 && length >= 2 + sizeof kExif) {
      std::array<std::uint8_t, sizeof kExif> signature{};
      if (!read(at + 4, signature)) return std::nullopt;
      if (std::equal(signature.begin(), signature.end(), kExif)) {
        std::vector<std::uint8_t> block(length - 2 - sizeof kExif);
        // A segment cut short by the file's end keeps what it has.
        block.resize(static_cast<std::size_t>(
            std::min<std::uint64_t>(block.size(), file.size() - std::min(file.size(), at + 4 + sizeof kExif))));
        if (!read(at + 4 + sizeof kExif, block)) return std::nullopt;
        return tiffDateInBlock(block);
      }
    }
    at += 2 + std::uint64_t{length};
  }
}

// PNG: the chunks stepped over by their lengths, to eXIf before or after the image data.
std::optional<DateTime> pngDate(BoundedReader& file) {
  std::uint64_t at = 8;
  for (;;) {
    std::array<std::uint8_t, 8> chunk{};
    if (!file.read(at, chunk)) return std::nullopt;
    const std::uint32_t length = readU32(chunk.data(), true);
    if (length > 0x7FFFFFFF) return std::nullopt;  // PNG's own bound on a chunk
    const auto is = [&](const char (&type)[5]) { return std::equal(type, type + 4, chunk.begin() + 4); };
    if (is("eXIf")) {
      std::vector<std::uint8_t> block;
      if (!file.readUpTo(at + 8, length, block)) return std::nullopt;
      return tiffDateInBlock(block);
    }
    if (is("IEND")) return std::nullopt;
    at += 12 + std::uint64_t{length};
  }
}

}  // namespace

std::optional<PhotoDate> readPhotoDate(FileBytes& bytes, LocalTimeOf localTimeOf) {
  BoundedReader file(bytes);
  std::array<std::uint8_t, kHeaderLength> header{};
  const std::size_t headerLength = static_cast<std::size_t>(std::min<std::uint64_t>(kHeaderLength, file.size()));
  if (!file.read(0, std::span(header).first(headerLength))) return std::nullopt;
  const std::span<const std::uint8_t> first(header.data(), headerLength);

  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (first.size() >= 3 && first[0] == 0xFF && first[1] == 0xD8 && first[2] == 0xFF) return fromExif(jpegDate(file));
  if (isTiffHeader(first)) return fromExif(tiffDateInFile(file));
  if (first.size() >= sizeof kPng && std::equal(kPng, kPng + sizeof kPng, first.begin())) {
    return fromExif(pngDate(file));
  }
  if (isIsoMediaHeader(first)) return isoMediaDate(file, localTimeOf);
  return std::nullopt;
}

}  // namespace orvalis::photo_date
