/*
 * Builds small photo and video files in memory for the tests and pairs each with the date that
 * should be read from it. ByteWriter appends numbers and text; the format builders work from the
 * inside out, a TIFF block being wrapped in a JPEG segment, a PNG chunk or a HEIC item.
 * sampleFiles collects the results, some of them damaged on purpose by changing or cutting bytes
 * at offsets that follow from the builders, so a change to a builder's layout can move what those
 * cases hit. SparseBytes and CountingBytes serve and measure the reads.
 */
#include "photo_files.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>

namespace orvalis::test {

using photo_date::DateOrigin;
using photo_date::PhotoDate;

ByteWriter& ByteWriter::u8(std::uint8_t value) {
  data_.push_back(value);
  return *this;
}

ByteWriter& ByteWriter::u16(std::uint16_t value) {
  return bigEndian_ ? u8(value >> 8).u8(value & 0xFF) : u8(value & 0xFF).u8(value >> 8);
}

// The wider writers split the value in halves and pass them down to u8, so choosing the order at
// each level reverses all the bytes: 0x11223344 comes out as 44 33 22 11 when little-endian.
ByteWriter& ByteWriter::u32(std::uint32_t value) {
  return bigEndian_ ? u16(value >> 16).u16(value & 0xFFFF) : u16(value & 0xFFFF).u16(value >> 16);
}

ByteWriter& ByteWriter::u64(std::uint64_t value) {
  return bigEndian_ ? u32(value >> 32).u32(value & 0xFFFFFFFF) : u32(value & 0xFFFFFFFF).u32(value >> 32);
}

// Writes the value in width bytes, high byte first whatever the writer's own order. A width of 0
// writes nothing, which is how absent iloc fields are left out. Bytes beyond the eighth are
// written as 0, since shifting a 64-bit value by 64 or more is undefined.
ByteWriter& ByteWriter::sized(std::uint64_t value, std::size_t width) {
  for (std::size_t i = width; i-- > 0;) u8(static_cast<std::uint8_t>(i >= 8 ? 0 : value >> (8 * i)));
  return *this;
}

ByteWriter& ByteWriter::text(std::string_view text) {
  data_.insert(data_.end(), text.begin(), text.end());
  return *this;
}

ByteWriter& ByteWriter::bytes(std::span<const std::uint8_t> bytes) {
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  return *this;
}

ByteWriter& ByteWriter::zeros(std::size_t count) {
  data_.insert(data_.end(), count, 0);
  return *this;
}

// Overwrites four bytes already written, so at + 4 must not exceed the length so far. A second
// writer of the same byte order makes the number.
void ByteWriter::put32At(std::size_t at, std::uint32_t value) {
  ByteWriter number(bigEndian_);
  number.u32(value);
  std::copy(number.data_.begin(), number.data_.end(), data_.begin() + static_cast<std::ptrdiff_t>(at));
}

TiffEntry asciiEntry(std::uint16_t tag, std::string_view text) {
  TiffEntry entry{tag, 2, static_cast<std::uint32_t>(text.size() + 1), Bytes(text.begin(), text.end()), {}};
  entry.data.push_back(0);
  return entry;
}

// Lays the block out as header, gap, IFD0, Exif IFD and then the values too long for an entry. The
// offsets are worked out from 2 + 12 per entry + 4 bytes for an IFD. With two IFD0 entries, the
// Exif pointer and one Exif entry, the Exif IFD is at 8 + 42 = 50 and the values start at 50 + 18
// = 68. A custom magic must be two bytes long or these offsets are wrong.
Bytes tiff(const TiffLayout& layout) {
  ByteWriter out(layout.bigEndian);
  out.text(layout.bigEndian ? "MM" : "II");
  if (layout.magic.empty()) {
    out.u16(42);
  } else {
    out.text(layout.magic);
  }
  const std::size_t firstIfd = 8 + layout.gapBeforeIfd0;
  out.u32(static_cast<std::uint32_t>(firstIfd));
  for (std::size_t i = 0; i < layout.gapBeforeIfd0; ++i) out.u8(0xAB);

  std::vector<TiffEntry> image = layout.image;
  const bool pointsToExif = !layout.exif.empty() || layout.exifPointer;
  const std::size_t exifAt = firstIfd + 2 + 12 * (image.size() + (pointsToExif ? 1 : 0)) + 4;
  if (pointsToExif) {
    image.push_back({0x8769, 4, 1, {}, layout.exifPointer.value_or(static_cast<std::uint32_t>(exifAt))});
  }
  // TIFF wants the entries of an IFD in ascending tag order, so the pointer and other entries
  // added at the end find their place here. Exif entries are not sorted: callers list them in
  // order.
  std::stable_sort(image.begin(), image.end(), [](const TiffEntry& a, const TiffEntry& b) { return a.tag < b.tag; });
  std::size_t dataAt = exifAt + (layout.exif.empty() ? 0 : 2 + 12 * layout.exif.size() + 4);

  Bytes data;
  const auto writeIfd = [&](const std::vector<TiffEntry>& entries, std::uint32_t next) {
    out.u16(static_cast<std::uint16_t>(entries.size()));
    for (const TiffEntry& entry : entries) {
      out.u16(entry.tag).u16(entry.type).u32(entry.count);
      // A set valueField goes out as it is and the entry's data is dropped, which lets a test
      // point an entry anywhere.
      if (entry.valueField) {
        out.u32(*entry.valueField);
      } else if (entry.data.size() <= 4) {
        out.bytes(entry.data).zeros(4 - entry.data.size());
      } else {
        // The offset is taken before the value is appended, and the padding keeps the next one
        // even, as TIFF requires. In the block exifBlock makes without a subsecond, the 15 bytes
        // of the first text at 68 put the second at 84.
        out.u32(static_cast<std::uint32_t>(dataAt + data.size()));
        data.insert(data.end(), entry.data.begin(), entry.data.end());
        if (data.size() % 2 != 0) data.push_back(0);
      }
    }
    out.u32(next);
  };
  writeIfd(image, layout.nextIfd.value_or(0));
  if (!layout.exif.empty()) writeIfd(layout.exif, 0);
  out.bytes(data);
  return out.take();
}

Bytes exifBlock(bool bigEndian, std::string_view original, std::string_view subSecond) {
  TiffLayout layout;
  layout.bigEndian = bigEndian;
  layout.image = {asciiEntry(0x010F, "Orvalis Camera"), asciiEntry(0x0110, "Model 1")};
  layout.exif = {asciiEntry(0x9003, original)};
  if (!subSecond.empty()) layout.exif.push_back(asciiEntry(0x9291, subSecond));
  return tiff(layout);
}

JpegSegment jfifSegment() {
  ByteWriter body;
  body.text("JFIF").u8(0).u8(1).u8(2).u8(0).u16(72).u16(72).u8(0).u8(0);
  return {0xE0, body.take()};
}

// Uses the same APP1 marker as Exif, told apart by its signature, and holds a date of 2001 that no
// sample expects. The body must stay within 65,533 bytes, since the 16-bit segment length counts
// its own two bytes too.
JpegSegment xmpSegment(std::size_t padding) {
  ByteWriter body;
  body.text("http://ns.adobe.com/xap/1.0/").u8(0);
  body.text("<x:xmpmeta xmlns:x='adobe:ns:meta/'><exif:DateTimeOriginal>2001-01-01T00:00:00</exif:DateTimeOriginal>");
  for (std::size_t i = 0; i < padding; ++i) body.u8(' ');
  body.text("</x:xmpmeta>");
  return {0xE1, body.take()};
}

JpegSegment exifSegment(const Bytes& tiffBlock) {
  ByteWriter body;
  body.text("Exif").u8(0).u8(0).bytes(tiffBlock);
  return {0xE1, body.take()};
}

Bytes jpeg(const std::vector<JpegSegment>& segments) {
  ByteWriter out;
  out.u8(0xFF).u8(0xD8);
  for (const JpegSegment& segment : segments) {
    out.u8(0xFF).u8(segment.marker).u16(static_cast<std::uint16_t>(segment.body.size() + 2)).bytes(segment.body);
  }
  out.u8(0xFF).u8(0xDB).u16(67).u8(0).zeros(64);                                      // a quantisation table
  out.u8(0xFF).u8(0xC0).u16(11).u8(8).u16(16).u16(16).u8(1).u8(1).u8(0x11).u8(0);      // the frame
  out.u8(0xFF).u8(0xDA).u16(8).u8(1).u8(1).u8(0).u8(0).u8(63).u8(0);                   // the scan
  // None of these bytes is 0xFF, which could look like a marker within the scan: i * 7 first gives
  // 255 at i = 73 (511 mod 256), past the end of the loop.
  for (int i = 0; i < 64; ++i) out.u8(static_cast<std::uint8_t>(i * 7));
  out.u8(0xFF).u8(0xD9);
  return out.take();
}

namespace {

// The bitwise CRC that PNG uses, low bit first. 0 - (crc & 1) is all ones when the low bit is set
// and 0 otherwise, so the polynomial is applied without a branch.
std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

void pngChunk(ByteWriter& out, std::string_view type, std::span<const std::uint8_t> data) {
  Bytes typed(type.begin(), type.end());
  typed.insert(typed.end(), data.begin(), data.end());
  out.u32(static_cast<std::uint32_t>(data.size())).bytes(typed).u32(crc32(typed));
}

}  // namespace

// The signature's 8 bytes and the 25 of IHDR (13 of data and 12 around it) put the first given
// chunk at offset 33.
Bytes png(const std::vector<PngChunk>& chunks) {
  ByteWriter out;
  out.u8(0x89).text("PNG").u8(0x0D).u8(0x0A).u8(0x1A).u8(0x0A);
  ByteWriter header;
  header.u32(16).u32(16).u8(8).u8(2).u8(0).u8(0).u8(0);
  pngChunk(out, "IHDR", header.take());
  for (const PngChunk& chunk : chunks) pngChunk(out, chunk.type, chunk.data);
  pngChunk(out, "IEND", {});
  return out.take();
}

Bytes box(std::string_view type, std::span<const std::uint8_t> contents) {
  ByteWriter out;
  out.u32(static_cast<std::uint32_t>(8 + contents.size())).text(type).bytes(contents);
  return out.take();
}

Bytes fullBox(std::string_view type, std::uint8_t version, std::span<const std::uint8_t> contents) {
  ByteWriter body;
  body.u8(version).u8(0).u8(0).u8(0).bytes(contents);
  return box(type, body.take());
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

namespace {

Bytes itemInfo(int infeVersion) {
  ByteWriter entries;
  entries.u16(2);
  const auto infe = [&](std::uint32_t id, std::string_view type) {
    ByteWriter body;
    if (infeVersion == 2) {
      body.u16(static_cast<std::uint16_t>(id));
    } else {
      body.u32(id);
    }
    body.u16(0).text(type).u8(0);
    entries.bytes(fullBox("infe", static_cast<std::uint8_t>(infeVersion), body.take()));
  };
  infe(1, "hvc1");
  infe(2, "Exif");
  return fullBox("iinf", 0, entries.take());
}

struct PlacedExtent {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

// Writes iloc for two items, the image as 1 and the Exif data as 2, the ids itemInfo gives them.
// The two size bytes hold a width in each half, so offset and length sizes of 4 give 0x44, and
// sized then writes each field in just that width.
Bytes itemLocations(const HeifLayout& layout, std::uint64_t base, PlacedExtent image,
                    const std::vector<PlacedExtent>& exif) {
  const int version = layout.ilocVersion;
  // Version 0 has no index field and no construction method, so inItemData needs version 1 or
  // later.
  const std::size_t indexSize = version >= 1 ? layout.indexSize : 0;
  ByteWriter body;
  body.u8(static_cast<std::uint8_t>(layout.offsetSize << 4 | layout.lengthSize));
  body.u8(static_cast<std::uint8_t>(layout.baseOffsetSize << 4 | indexSize));
  const auto id = [&](std::uint32_t value) { version < 2 ? body.u16(static_cast<std::uint16_t>(value)) : body.u32(value); };
  id(2);
  const auto item = [&](std::uint32_t itemId, int method, std::uint64_t itemBase, const std::vector<PlacedExtent>& extents) {
    id(itemId);
    if (version >= 1) body.u16(static_cast<std::uint16_t>(method));
    body.u16(0).sized(itemBase, layout.baseOffsetSize).u16(static_cast<std::uint16_t>(extents.size()));
    for (const PlacedExtent& extent : extents) {
      body.sized(0, indexSize).sized(extent.offset - itemBase, layout.offsetSize).sized(extent.length, layout.lengthSize);
    }
  };
  // With a base, extents are written relative to it; without one, as offsets from the start of the
  // file. For item data the base is 0, as method 1 counts from the start of idat's contents.
  const std::uint64_t fileBase = layout.baseOffsetSize > 0 ? base : 0;
  item(1, 0, fileBase, {image});
  item(2, layout.inItemData ? 1 : 0, layout.inItemData ? 0 : fileBase, exif);
  return fullBox("iloc", static_cast<std::uint8_t>(version), body.take());
}

}  // namespace

// Puts ftyp, meta and mdat together, with the Exif payload cut into pieces stored in mdat or idat.
// meta has to hold offsets that depend on its own size, so it is built twice. layout.extents must
// be at least 1, as it divides the payload's length.
Bytes heic(const Bytes& exif, const HeifLayout& layout) {
  ByteWriter payloadWriter;
  payloadWriter.u32(6).text("Exif").u8(0).u8(0).bytes(exif);
  const Bytes payload = payloadWriter.take();
  // The payload cut into pieces, each laid out after a gap of its own.
  std::vector<Bytes> pieces;
  // Rounds up, so the last piece may be shorter: 134 bytes in three extents give 45, 45 and 44.
  const std::size_t pieceLength = (payload.size() + layout.extents - 1) / layout.extents;
  for (std::size_t at = 0; at < payload.size(); at += pieceLength) {
    pieces.emplace_back(payload.begin() + static_cast<std::ptrdiff_t>(at),
                        payload.begin() + static_cast<std::ptrdiff_t>(std::min(payload.size(), at + pieceLength)));
  }
  constexpr std::size_t kGap = 16, kImageLength = 64;
  ByteWriter brands;
  brands.text("heic").u32(0).text("mif1").text("heic");
  const Bytes ftyp = box("ftyp", brands.take());
  ByteWriter handlerBody;
  handlerBody.u32(0).text("pict").zeros(12).u8(0);
  const Bytes handler = fullBox("hdlr", 0, handlerBody.take());
  ByteWriter primaryBody;
  primaryBody.u16(1);
  const Bytes primary = fullBox("pitm", 0, primaryBody.take());

  // The item data: the image's bytes in mdat, the Exif pieces in mdat or in idat.
  ByteWriter stored;
  for (const Bytes& piece : pieces) {
    // The filler keeps the pieces from touching, so a reader that took the extents as one run
    // would pick up 0xEE bytes.
    for (std::size_t i = 0; i < kGap; ++i) stored.u8(0xEE);
    stored.bytes(piece);
  }
  const Bytes storedPieces = stored.take();
  const Bytes itemData = layout.inItemData ? box("idat", storedPieces) : Bytes{};

  const auto metaWith = [&](std::uint64_t mediaStart, std::uint64_t itemDataStart) {
    std::vector<PlacedExtent> exifExtents;
    std::uint64_t at = layout.inItemData ? itemDataStart : mediaStart + kImageLength;
    for (const Bytes& piece : pieces) {
      at += kGap;
      // In idat the first piece is at 16, counted from idat's contents; in mdat it is 80 bytes
      // after mediaStart, behind the image and the gap.
      exifExtents.push_back({at - (layout.inItemData ? itemDataStart : 0), piece.size()});
      at += piece.size();
    }
    return fullBox("meta", 0,
                   concat({handler, primary, itemInfo(layout.infeVersion),
                           itemLocations(layout, mediaStart, {mediaStart, kImageLength}, exifExtents), itemData}));
  };
  // The box sizes do not depend on the offsets in them: lay out once to learn where things go.
  const Bytes draft = metaWith(0, 0);
  // idat is the last box in meta, so it starts at the end of meta less its own size, and its
  // contents 8 bytes later.
  const std::uint64_t itemDataStart = ftyp.size() + draft.size() - itemData.size() + 8;
  const std::uint64_t mediaStart = ftyp.size() + draft.size() + 8;
  ByteWriter media;
  for (std::size_t i = 0; i < kImageLength; ++i) media.u8(0x5A);
  if (!layout.inItemData) media.bytes(storedPieces);
  return concat({ftyp, metaWith(mediaStart, itemDataStart), box("mdat", media.take())});
}

// Puts moov after mdat, so the media has to be passed to reach the date. creation is in seconds
// since the start of 1904; version 0 keeps only its low 32 bits. ftyp is 24 bytes and the mdat
// header 8, which the tests count on when they cut or patch the result.
Bytes mp4(std::uint64_t creation, int mvhdVersion, std::size_t mediaBytes) {
  ByteWriter brands;
  brands.text("isom").u32(0x200).text("isom").text("mp41");
  ByteWriter header;
  if (mvhdVersion == 1) {
    header.u64(creation).u64(creation + 5).u32(1000).u64(5000);
  } else {
    header.u32(static_cast<std::uint32_t>(creation)).u32(static_cast<std::uint32_t>(creation + 5)).u32(1000).u32(5000);
  }
  header.u32(0x00010000).u16(0x0100).zeros(10).zeros(36).zeros(24).u32(2);
  const Bytes movieHeader = fullBox("mvhd", static_cast<std::uint8_t>(mvhdVersion), header.take());
  const Bytes track = box("trak", fullBox("tkhd", 0, Bytes(80, 0)));
  return concat({box("ftyp", brands.take()), box("mdat", Bytes(mediaBytes, 0x33)), box("moov", concat({movieHeader, track}))});
}

SparseBytes::SparseBytes(Bytes head, std::uint64_t size, Bytes tail)
    : head_(std::move(head)), tail_(std::move(tail)), size_(size) {}

// Only the two ends are held in memory; what lies between them reads as zeros. The size must be at
// least the tail's length, or tailStart wraps round. A read across the end returns just the bytes
// that are there, and one that starts at or past it returns 0.
std::size_t SparseBytes::read(std::uint64_t offset, std::span<std::uint8_t> into) {
  if (offset >= size_) return 0;
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), size_ - offset));
  const std::uint64_t tailStart = size_ - tail_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t at = offset + i;
    into[i] = at < head_.size() ? head_[static_cast<std::size_t>(at)]
              : at >= tailStart ? tail_[static_cast<std::size_t>(at - tailStart)]
                                : 0;
  }
  return count;
}

// Tallies what was asked for, not what came back. Comparing offset with size() first keeps the
// subtraction from wrapping. A read of 16 bytes from 8 before the end counts as outside.
std::size_t CountingBytes::read(std::uint64_t offset, std::span<std::uint8_t> into) {
  total += into.size();
  largest = std::max(largest, into.size());
  if (offset > size() || into.size() > size() - offset) ++outside;
  return file_.read(offset, into);
}

// A fixed offset, so that results do not depend on the machine's time zone. After nine hours are
// added, floor gives the day and the remainder the clock: 20:00:01 UTC on 31 December 2023 becomes
// 05:00:01 on 1 January 2024.
std::optional<DateTime> tokyoTime(const UtcTime& moment) {
  using namespace std::chrono;
  const sys_seconds time{seconds{moment.seconds + 9 * 3600}};
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  return DateTime{static_cast<int>(date.year()),         static_cast<int>(static_cast<unsigned>(date.month())),
                  static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),          static_cast<int>(clock.seconds().count()),
                  moment.millisecond};
}

namespace {

PhotoDate photo(int year, int month, int day, int hour, int minute, int second, int millisecond = 0) {
  return {{year, month, day, hour, minute, second, millisecond}, DateOrigin::Exif};
}

PhotoDate video(int year, int month, int day, int hour, int minute, int second) {
  return {{year, month, day, hour, minute, second, 0}, DateOrigin::Video};
}

Bytes exifJpeg(std::string_view original) { return jpeg({exifSegment(exifBlock(false, original))}); }

Bytes truncated(Bytes bytes, std::size_t length) {
  bytes.resize(length);
  return bytes;
}

// A TIFF with only IFD0's DateTime, as scanners and editors write it.
TiffLayout dateTimeOnly(std::string_view dateTime) {
  TiffLayout layout;
  layout.image = {asciiEntry(0x010F, "Scanner"), asciiEntry(0x0132, dateTime)};
  return layout;
}

TiffLayout withMagic(bool bigEndian, std::string magic) {
  TiffLayout layout;
  layout.bigEndian = bigEndian;
  layout.magic = std::move(magic);
  layout.image = {asciiEntry(0x010F, "Raw maker")};
  layout.exif = {asciiEntry(0x9003, "2022:08:09 10:11:12")};
  return layout;
}

}  // namespace

std::vector<SampleFile> sampleFiles() {
  std::vector<SampleFile> files;
  const auto add = [&](std::string name, Bytes bytes, std::optional<PhotoDate> expected) {
    files.push_back({std::move(name), std::move(bytes), expected});
  };
  const Bytes littleExif = exifBlock(false, "2024:05:03 14:30:15");
  const Bytes bigExif = exifBlock(true, "2023:12:31 23:59:58", "5");

  // JPEG.
  add("jpeg_little_endian", jpeg({exifSegment(littleExif)}), photo(2024, 5, 3, 14, 30, 15));
  add("jpeg_big_endian_with_a_subsecond_of_5_is_500_ms", jpeg({exifSegment(bigExif)}),
      photo(2023, 12, 31, 23, 59, 58, 500));
  add("jpeg_subsecond_1234_is_123_ms", jpeg({exifSegment(exifBlock(false, "2024:05:03 14:30:15", "1234"))}),
      photo(2024, 5, 3, 14, 30, 15, 123));
  add("jpeg_subsecond_05_is_50_ms", jpeg({exifSegment(exifBlock(true, "2024:05:03 14:30:15", "05"))}),
      photo(2024, 5, 3, 14, 30, 15, 50));
  add("jpeg_exif_after_app0_and_xmp", jpeg({jfifSegment(), xmpSegment(), exifSegment(littleExif)}),
      photo(2024, 5, 3, 14, 30, 15));
  add("jpeg_exif_after_a_large_xmp", jpeg({jfifSegment(), xmpSegment(60000), exifSegment(bigExif)}),
      photo(2023, 12, 31, 23, 59, 58, 500));
  add("jpeg_first_of_two_exif_segments", jpeg({exifSegment(littleExif), exifSegment(bigExif)}),
      photo(2024, 5, 3, 14, 30, 15));
  add("jpeg_without_exif", jpeg({jfifSegment(), xmpSegment()}), std::nullopt);
  {
    Bytes bytes = jpeg({jfifSegment(), exifSegment(littleExif)});
    // Fill bytes before a marker are allowed.
    bytes.insert(bytes.begin() + 2, {0xFF, 0xFF});
    add("jpeg_with_fill_bytes_before_a_marker", bytes, photo(2024, 5, 3, 14, 30, 15));
  }
  {
    // The Exif segment's marker, then its signature, across the end of the first 4 KiB, which the
    // reader reads at once.
    const auto withExifMarkerAt = [&](std::size_t at) {
      static constexpr std::uint8_t kSignature[] = {'E', 'x', 'i', 'f', 0, 0};
      const auto build = [&](std::size_t padding) { return jpeg({jfifSegment(), xmpSegment(padding), exifSegment(littleExif)}); };
      const Bytes first = build(200);
      // The signature comes 4 bytes after the marker's start, past the marker and the length. One
      // more byte of XMP padding moves what follows by one, so this trial build gives the padding
      // that puts the marker at the wanted offset.
      const auto marker = static_cast<std::size_t>(
          std::search(first.begin(), first.end(), std::begin(kSignature), std::end(kSignature)) - first.begin() - 4);
      return build(200 + at - marker);
    };
    // 4094 makes the marker the last two bytes of the first 4,096, with its length beyond; 4090
    // leaves only "Ex" of the signature before the boundary.
    add("jpeg_exif_marker_across_the_first_4_kib", withExifMarkerAt(4094), photo(2024, 5, 3, 14, 30, 15));
    add("jpeg_exif_signature_across_the_first_4_kib", withExifMarkerAt(4090), photo(2024, 5, 3, 14, 30, 15));
  }

  // Which field gives the date.
  {
    TiffLayout layout = dateTimeOnly("2010:01:02 03:04:05");
    layout.exif = {asciiEntry(0x9004, "2011:02:03 04:05:06"), asciiEntry(0x9292, "7")};
    add("digitized_when_there_is_no_original", jpeg({exifSegment(tiff(layout))}), photo(2011, 2, 3, 4, 5, 6, 700));
    // Goes in front to keep the tags in order, as tiff does not sort these. The expected time has
    // no milliseconds: the fraction in 0x9292 belongs to the digitized date, not to this one.
    layout.exif.insert(layout.exif.begin(), asciiEntry(0x9003, "2012:03:04 05:06:07"));
    add("original_before_digitized_and_datetime", jpeg({exifSegment(tiff(layout))}), photo(2012, 3, 4, 5, 6, 7));
    layout.exif[0] = asciiEntry(0x9003, "    :  :     :  :  ");
    add("a_blank_original_gives_way_to_digitized", jpeg({exifSegment(tiff(layout))}),
        photo(2011, 2, 3, 4, 5, 6, 700));
  }
  add("tiff_with_only_datetime", tiff(dateTimeOnly("2010:01:02 03:04:05")), photo(2010, 1, 2, 3, 4, 5));
  {
    TiffLayout layout = dateTimeOnly("2010:01:02 03:04:05");
    layout.bigEndian = true;
    add("jpeg_with_only_datetime", jpeg({exifSegment(tiff(layout))}), photo(2010, 1, 2, 3, 4, 5));
  }

  // TIFF and the raw formats on it.
  add("tiff_little_endian", tiff(withMagic(false, "")), photo(2022, 8, 9, 10, 11, 12));
  add("tiff_big_endian", tiff(withMagic(true, "")), photo(2022, 8, 9, 10, 11, 12));
  {
    TiffLayout layout = withMagic(false, "");
    layout.gapBeforeIfd0 = 8192;  // a raw file's preview and strips come first
    layout.image.insert(layout.image.begin(), {0x00FE, 4, 1, {0, 0, 0, 0}, {}});
    layout.image.push_back({0xC612, 1, 4, {1, 4, 0, 0}, {}});  // DNGVersion
    layout.image.push_back(asciiEntry(0x0132, "2000:01:01 00:00:00"));
    add("dng_shaped_tiff", tiff(layout), photo(2022, 8, 9, 10, 11, 12));
  }
  add("orf_iiro", tiff(withMagic(false, "RO")), photo(2022, 8, 9, 10, 11, 12));
  add("orf_iirs", tiff(withMagic(false, "RS")), photo(2022, 8, 9, 10, 11, 12));
  add("orf_mmor", tiff(withMagic(true, "OR")), photo(2022, 8, 9, 10, 11, 12));
  // The explicit length of 2 keeps the NUL; without it the magic would be one byte and shift all
  // that follows.
  add("rw2_iiu", tiff(withMagic(false, std::string("U\0", 2))), photo(2022, 8, 9, 10, 11, 12));

  // PNG.
  add("png_exif_before_idat", png({{"eXIf", littleExif}, {"IDAT", Bytes(300, 0x78)}}), photo(2024, 5, 3, 14, 30, 15));
  add("png_exif_after_idat", png({{"IDAT", Bytes(300, 0x78)}, {"IDAT", Bytes(300, 0x79)}, {"eXIf", bigExif}}),
      photo(2023, 12, 31, 23, 59, 58, 500));
  add("png_without_exif", png({{"IDAT", Bytes(300, 0x78)}}), std::nullopt);

  // HEIC.
  add("heic_iloc_version_0", heic(littleExif), photo(2024, 5, 3, 14, 30, 15));
  {
    HeifLayout layout;
    layout.ilocVersion = 1;
    layout.offsetSize = 8;
    layout.lengthSize = 8;
    layout.baseOffsetSize = 4;
    layout.indexSize = 4;
    add("heic_iloc_version_1_with_a_base_offset", heic(bigExif, layout), photo(2023, 12, 31, 23, 59, 58, 500));
    layout.extents = 3;
    add("heic_exif_in_three_extents", heic(bigExif, layout), photo(2023, 12, 31, 23, 59, 58, 500));
    layout.inItemData = true;
    add("heic_exif_in_item_data", heic(bigExif, layout), photo(2023, 12, 31, 23, 59, 58, 500));
  }
  {
    HeifLayout layout;
    layout.ilocVersion = 2;
    layout.offsetSize = 4;
    layout.lengthSize = 8;
    layout.baseOffsetSize = 8;
    layout.infeVersion = 3;
    layout.extents = 2;
    add("heic_iloc_version_2", heic(littleExif, layout), photo(2024, 5, 3, 14, 30, 15));
  }

  // MP4 and MOV: UTC, shown in local time (here nine hours ahead).
  add("mp4_mvhd_version_0", mp4(3797559015, 0), video(2024, 5, 3, 14, 30, 15));
  add("mp4_mvhd_version_1", mp4(3786897601, 1), video(2024, 1, 1, 5, 0, 1));
  add("mp4_creation_time_zero", mp4(0, 0), std::nullopt);
  // Needs version 1: cut to 32 bits, this value would be 0 and repeat the case above.
  add("mp4_creation_time_past_2200", mp4(std::uint64_t{1} << 62, 1), std::nullopt);
  {
    const Bytes movie = mp4(3797559015, 0);
    // QuickTime files may open with a 'wide' box rather than 'ftyp'.
    Bytes mov = box("wide", {});
    // Leaves out the 24-byte ftyp, with the 8-byte box in its place. Nothing in this movie refers
    // to file offsets, so its boxes can move.
    mov.insert(mov.end(), movie.begin() + 24, movie.end());
    add("mov_without_ftyp", mov, video(2024, 5, 3, 14, 30, 15));
  }

  // Dates no name should show.
  add("year_1899", exifJpeg("1899:12:31 23:59:59"), std::nullopt);
  add("year_1900", exifJpeg("1900:01:01 00:00:00"), photo(1900, 1, 1, 0, 0, 0));
  add("year_2200", exifJpeg("2200:12:31 23:59:59"), photo(2200, 12, 31, 23, 59, 59));
  add("year_2201", exifJpeg("2201:01:01 00:00:00"), std::nullopt);
  add("month_13", exifJpeg("2024:13:01 10:00:00"), std::nullopt);
  add("zero_date", exifJpeg("0000:00:00 00:00:00"), std::nullopt);
  add("february_29_of_a_common_year", exifJpeg("2023:02:29 10:00:00"), std::nullopt);
  add("february_29_of_a_leap_year", exifJpeg("2024:02:29 10:00:00"), photo(2024, 2, 29, 10, 0, 0));
  add("hour_24", exifJpeg("2024:05:03 24:00:00"), std::nullopt);

  // Damage.
  {
    TiffLayout layout = withMagic(false, "");
    layout.exifPointer = 0x7FFFFFF0;
    add("exif_ifd_past_the_end", tiff(layout), std::nullopt);
    layout = dateTimeOnly("2010:01:02 03:04:05");
    layout.exif = {asciiEntry(0x9003, "2012:03:04 05:06:07")};
    layout.exif[0].valueField = 0xFFFFFFF0;
    add("date_past_the_end_gives_way_to_datetime", jpeg({exifSegment(tiff(layout))}), photo(2010, 1, 2, 3, 4, 5));
    layout.exif[0].valueField.reset();
    layout.exif[0].count = 0xFFFFFFFF;
    add("date_with_a_count_of_2_32_less_1_gives_way_to_datetime", jpeg({exifSegment(tiff(layout))}),
        photo(2010, 1, 2, 3, 4, 5));
  }
  {
    TiffLayout layout = dateTimeOnly("2010:01:02 03:04:05");
    // Both the Exif pointer and the next-IFD link lead back to offset 8, so a reader that followed
    // them without a check would not end. The date in IFD0 is still expected.
    layout.exifPointer = 8;  // IFD0 itself
    layout.nextIfd = 8;
    add("loop_of_ifds", tiff(layout), photo(2010, 1, 2, 3, 4, 5));
  }
  {
    Bytes bytes = tiff(dateTimeOnly("2010:01:02 03:04:05"));
    bytes[4] = bytes[5] = bytes[6] = bytes[7] = 0xFF;
    add("first_ifd_past_the_end", bytes, std::nullopt);
  }
  // The TIFF block starts at 12, after the JPEG start, the segment header and the signature, so 48
  // of its bytes are left, and the Exif IFD at 50 is gone.
  add("jpeg_cut_within_its_exif", truncated(jpeg({exifSegment(littleExif)}), 60), std::nullopt);
  {
    Bytes bytes = png({{"IDAT", Bytes(10, 0)}, {"eXIf", littleExif}});
    bytes[33] = 0x7F;  // the IDAT chunk's length now runs past the end
    add("png_chunk_past_the_end", bytes, std::nullopt);
  }
  {
    const Bytes whole = heic(littleExif);
    add("heic_cut_within_its_meta_box", truncated(whole, 120), std::nullopt);
    // Half of the 112-byte TIFF block is 56 bytes, and the date's text begins at 92 in it, so the
    // text is lost while the boxes before it stay whole.
    add("heic_cut_within_its_exif_item", truncated(whole, whole.size() - littleExif.size() / 2), std::nullopt);
  }
  {
    const Bytes whole = mp4(3797559015, 0, 100);
    // ftyp (24 bytes), mdat (108), the moov and mvhd headers, then two bytes of the creation time.
    add("mp4_cut_within_its_movie_header", truncated(whole, 24 + 108 + 8 + 8 + 4 + 2), std::nullopt);
  }
  {
    Bytes bytes = mp4(3797559015, 0);
    bytes[24] = bytes[25] = bytes[26] = 0;  // an mdat box smaller than its own header
    bytes[27] = 4;
    add("box_smaller_than_its_header", bytes, std::nullopt);
  }
  add("empty_file", {}, std::nullopt);
  add("jpeg_start_only", {0xFF, 0xD8, 0xFF}, std::nullopt);
  add("plain_text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}, std::nullopt);
  return files;
}

}  // namespace orvalis::test

namespace orvalis::photo_date {
// Lives in PhotoDate's own namespace because GoogleTest finds PrintTo by argument-dependent
// lookup, and uses it to show the date when a comparison fails.
void PrintTo(const PhotoDate& date, std::ostream* out) {
  orvalis::PrintTo(date.time, out);
  *out << (date.origin == DateOrigin::Exif ? " (Exif)" : " (video)");
}
}  // namespace orvalis::photo_date
