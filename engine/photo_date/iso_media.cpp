#include "engine/photo_date/iso_media.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/photo_date/tiff_date.h"

namespace orvalis::photo_date {

namespace {

// Seconds from 1904-01-01, the movie header's epoch, to 1970-01-01, both UTC.
constexpr std::int64_t kMovieEpochToUnix = 2082844800;

constexpr std::uint32_t fourCc(const char (&type)[5]) {
  return std::uint32_t{static_cast<std::uint8_t>(type[0])} << 24 | std::uint32_t{static_cast<std::uint8_t>(type[1])} << 16 |
         std::uint32_t{static_cast<std::uint8_t>(type[2])} << 8 | static_cast<std::uint8_t>(type[3]);
}

struct Box {
  std::uint32_t type = 0;
  std::uint64_t body = 0;  // where its contents start
  std::uint64_t end = 0;
};

// The box at `at`, ending no later than `end` (a box that claims more is cut to its parent).
std::optional<Box> readBox(BoundedReader& file, std::uint64_t at, std::uint64_t end) {
  if (at >= end || end - at < 8) return std::nullopt;
  std::array<std::uint8_t, 16> header{};
  const std::size_t headerLength = end - at >= 16 ? 16 : 8;
  if (!file.read(at, std::span(header).first(headerLength))) return std::nullopt;
  Box box;
  box.type = readU32(header.data() + 4, true);
  std::uint64_t size = readU32(header.data(), true);
  box.body = at + 8;
  if (size == 1) {
    if (headerLength < 16) return std::nullopt;
    size = readBigEndian(header.data() + 8, 8);
    box.body = at + 16;
  } else if (size == 0) {  // to the end of its parent
    size = end - at;
  }
  if (size < box.body - at) return std::nullopt;
  box.end = size > end - at ? end : at + size;
  return box;
}

// Calls visit(box) for each box in [at, end) until it returns true; false when none did.
template <typename Visit>
bool forEachBox(BoundedReader& file, std::uint64_t at, std::uint64_t end, Visit visit) {
  while (std::optional<Box> box = readBox(file, at, end)) {
    if (visit(*box)) return true;
    if (box->end <= at) return false;
    at = box->end;
  }
  return false;
}

// Reads bytes from a box already in memory, refusing any read past its end.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  std::size_t at() const { return at_; }
  std::size_t left() const { return bytes_.size() - at_; }
  void seek(std::size_t at) {
    if (at > bytes_.size()) ok_ = false, at = bytes_.size();
    at_ = at;
  }
  std::uint64_t number(std::size_t width) {
    if (!ok_ || width > 8 || left() < width) {
      ok_ = false;
      return 0;
    }
    const std::uint64_t value = readBigEndian(bytes_.data() + at_, width);
    at_ += width;
    return value;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

struct Extent {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

// The item whose type is "Exif", from the meta box's item information.
std::optional<std::uint32_t> exifItem(std::span<const std::uint8_t> itemInfo) {
  Cursor in(itemInfo);
  const std::uint64_t version = in.number(1);
  in.number(3);
  std::uint64_t entries = in.number(version == 0 ? 2 : 4);
  while (in.ok() && entries-- > 0 && in.left() >= 8) {
    const std::size_t start = in.at();
    const std::uint64_t size = in.number(4);
    const std::uint64_t type = in.number(4);
    if (size < 8 || size > itemInfo.size() - start) return std::nullopt;
    if (type == fourCc("infe")) {
      const std::uint64_t entryVersion = in.number(1);
      in.number(3);
      if (entryVersion >= 2) {
        const std::uint64_t id = in.number(entryVersion == 2 ? 2 : 4);
        in.number(2);  // protection
        if (in.number(4) == fourCc("Exif") && in.ok()) return static_cast<std::uint32_t>(id);
      }
    }
    in.seek(start + static_cast<std::size_t>(size));
  }
  return std::nullopt;
}

struct ItemPlace {
  std::uint64_t constructionMethod = 0;  // 0: in the file; 1: in the meta box's idat
  std::uint64_t baseOffset = 0;
  std::vector<Extent> extents;
};

// Where an item's bytes are, from the meta box's item locations (versions 0 to 2).
std::optional<ItemPlace> itemPlace(std::span<const std::uint8_t> locations, std::uint32_t item) {
  Cursor in(locations);
  const std::uint64_t version = in.number(1);
  in.number(3);
  const std::uint64_t sizes = in.number(1), moreSizes = in.number(1);
  if (!in.ok() || version > 2) return std::nullopt;
  const std::size_t offsetSize = sizes >> 4, lengthSize = sizes & 0xF, baseOffsetSize = moreSizes >> 4;
  const std::size_t indexSize = version >= 1 ? moreSizes & 0xF : 0;
  const std::size_t idSize = version < 2 ? 2 : 4;
  std::uint64_t items = in.number(idSize);
  while (in.ok() && items-- > 0) {
    ItemPlace place;
    const std::uint64_t id = in.number(idSize);
    if (version >= 1) place.constructionMethod = in.number(2) & 0xF;
    const std::uint64_t dataReference = in.number(2);
    place.baseOffset = in.number(baseOffsetSize);
    const std::uint64_t extentCount = in.number(2);
    if (id != item) {
      // Stepped over whole: with sizes of 0 an extent takes no bytes, and counting through
      // 65,535 of them for every item would be work without end.
      in.seek(in.at() + static_cast<std::size_t>(extentCount) * (indexSize + offsetSize + lengthSize));
      continue;
    }
    for (std::uint64_t i = 0; i < extentCount && in.ok(); ++i) {
      in.number(indexSize);
      Extent extent;
      extent.offset = in.number(offsetSize);
      extent.length = in.number(lengthSize);
      place.extents.push_back(extent);
    }
    if (!in.ok()) return std::nullopt;
    {
      // Bytes kept in another file, or made from other items, are not this file's to read.
      if (dataReference != 0 || place.constructionMethod > 1 || place.extents.empty()) return std::nullopt;
      return place;
    }
  }
  return std::nullopt;
}

// HEIF: the Exif item of the meta box. Its bytes are the item's extents end to end, opening
// with the offset from there to the TIFF header.
std::optional<DateTime> heifExifDate(BoundedReader& file, const Box& meta) {
  std::optional<Box> itemInfo, locations, itemData;
  forEachBox(file, meta.body + 4, meta.end, [&](const Box& box) {
    if (box.type == fourCc("iinf") && !itemInfo) itemInfo = box;
    if (box.type == fourCc("iloc") && !locations) locations = box;
    if (box.type == fourCc("idat") && !itemData) itemData = box;
    return false;
  });
  if (!itemInfo || !locations) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  if (!file.readUpTo(itemInfo->body, itemInfo->end - itemInfo->body, bytes)) return std::nullopt;
  const std::optional<std::uint32_t> item = exifItem(bytes);
  if (!item) return std::nullopt;
  if (!file.readUpTo(locations->body, locations->end - locations->body, bytes)) return std::nullopt;
  const std::optional<ItemPlace> place = itemPlace(bytes, *item);
  if (!place) return std::nullopt;

  std::uint64_t regionStart = 0, regionEnd = file.size();
  if (place->constructionMethod == 1) {
    if (!itemData) return std::nullopt;
    regionStart = itemData->body;
    regionEnd = itemData->end;
  }
  std::vector<std::uint8_t> payload;
  for (const Extent& extent : place->extents) {
    if (payload.size() >= kStructureReadLimit) break;
    const std::uint64_t relative = place->baseOffset + extent.offset;
    if (relative < place->baseOffset || relative >= regionEnd - regionStart) return std::nullopt;
    const std::uint64_t start = regionStart + relative;
    // A length of 0 is the rest of the region.
    const std::uint64_t length = extent.length == 0 ? regionEnd - start : extent.length;
    if (length > regionEnd - start) return std::nullopt;
    const std::size_t take =
        static_cast<std::size_t>(std::min<std::uint64_t>(length, kStructureReadLimit - payload.size()));
    const std::size_t had = payload.size();
    payload.resize(had + take);
    if (!file.read(start, std::span(payload).subspan(had))) return std::nullopt;
  }
  if (payload.size() < 4) return std::nullopt;
  const std::uint64_t headerOffset = readU32(payload.data(), true);
  if (headerOffset >= payload.size() - 4) return std::nullopt;
  return tiffDateInBlock(std::span<const std::uint8_t>(payload).subspan(4 + static_cast<std::size_t>(headerOffset)));
}

// MP4/MOV: the movie header's creation time, UTC seconds since 1904; 0 is no time.
std::optional<DateTime> movieDate(BoundedReader& file, const Box& movie, LocalTimeOf localTimeOf) {
  std::optional<DateTime> found;
  forEachBox(file, movie.body, movie.end, [&](const Box& box) {
    if (box.type != fourCc("mvhd")) return false;
    std::array<std::uint8_t, 12> header{};
    const std::size_t length = std::min<std::uint64_t>(header.size(), box.end - box.body);
    if (length < 8 || !file.read(box.body, std::span(header).first(length))) return true;
    const bool wide = header[0] == 1;
    if (wide && length < 12) return true;
    const std::uint64_t created = readBigEndian(header.data() + 4, wide ? 8 : 4);
    // Past 2200 or so the time means nothing; bounding it keeps the sum below from overflowing.
    if (created == 0 || created > (std::uint64_t{1} << 40) || !localTimeOf) return true;
    std::optional<DateTime> time = localTimeOf(UtcTime{static_cast<std::int64_t>(created) - kMovieEpochToUnix, 0});
    if (time && isPlausibleDate(*time)) found = time;
    return true;
  });
  return found;
}

}  // namespace

bool isIsoMediaHeader(std::span<const std::uint8_t> first) {
  if (first.size() < 8) return false;
  const std::uint32_t type = readU32(first.data() + 4, true);
  for (const std::uint32_t known : {fourCc("ftyp"), fourCc("moov"), fourCc("mdat"), fourCc("wide"), fourCc("free"),
                                    fourCc("skip"), fourCc("pnot")}) {
    if (type == known) return true;
  }
  return false;
}

std::optional<PhotoDate> isoMediaDate(BoundedReader& file, LocalTimeOf localTimeOf) {
  std::optional<PhotoDate> found;
  forEachBox(file, 0, file.size(), [&](const Box& box) {
    if (box.type == fourCc("meta")) {
      if (std::optional<DateTime> time = heifExifDate(file, box)) found = PhotoDate{*time, DateOrigin::Exif};
    } else if (box.type == fourCc("moov")) {
      if (std::optional<DateTime> time = movieDate(file, box, localTimeOf)) found = PhotoDate{*time, DateOrigin::Video};
    }
    return found.has_value();
  });
  return found;
}

}  // namespace orvalis::photo_date
