// Photo and video files built byte by byte for the photo-date reader's tests: small builders for
// TIFF structures, JPEG segments, PNG chunks and ISO media boxes, and the table of files made with
// them (the fuzz test mutates the same files). Nothing here is read from the disk or downloaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "date_printing.h"
#include "engine/photo_date/file_bytes.h"
#include "engine/photo_date/photo_date.h"

namespace orvalis::test {

using Bytes = std::vector<std::uint8_t>;

// Appends numbers in one byte order.
class ByteWriter {
 public:
  explicit ByteWriter(bool bigEndian = true) : bigEndian_(bigEndian) {}
  ByteWriter& u8(std::uint8_t value);
  ByteWriter& u16(std::uint16_t value);
  ByteWriter& u32(std::uint32_t value);
  ByteWriter& u64(std::uint64_t value);
  // The low `width` bytes of value, big-endian (the widths an iloc box chooses).
  ByteWriter& sized(std::uint64_t value, std::size_t width);
  ByteWriter& text(std::string_view text);  // no terminator
  ByteWriter& bytes(std::span<const std::uint8_t> bytes);
  ByteWriter& zeros(std::size_t count);
  void put32At(std::size_t at, std::uint32_t value);
  std::size_t size() const { return data_.size(); }
  Bytes take() { return std::move(data_); }

 private:
  bool bigEndian_;
  Bytes data_;
};

// One IFD entry. data is the value's bytes (put after the IFDs when longer than 4); valueField,
// when given, is written in the entry's last four bytes whatever data holds (a damaged offset).
struct TiffEntry {
  std::uint16_t tag = 0;
  std::uint16_t type = 2;
  std::uint32_t count = 0;
  Bytes data;
  std::optional<std::uint32_t> valueField;
};
TiffEntry asciiEntry(std::uint16_t tag, std::string_view text);  // with its terminator

struct TiffLayout {
  bool bigEndian = false;
  std::string magic;          // bytes 2-3 of the header; empty: the TIFF magic of the byte order
  std::size_t gapBeforeIfd0 = 0;  // bytes (image data, say) between the header and the first IFD
  std::vector<TiffEntry> image;   // IFD0
  std::vector<TiffEntry> exif;    // the Exif IFD, pointed to from IFD0 when not empty
  std::optional<std::uint32_t> exifPointer;  // in place of the Exif IFD's real offset
  std::optional<std::uint32_t> nextIfd;      // IFD0's link to the next IFD (0 when not given)
};
Bytes tiff(const TiffLayout& layout);
// An Exif block with DateTimeOriginal (and SubSecTimeOriginal when not empty).
Bytes exifBlock(bool bigEndian, std::string_view original, std::string_view subSecond = "");

struct JpegSegment {
  std::uint8_t marker = 0xE1;
  Bytes body;
};
JpegSegment jfifSegment();
JpegSegment xmpSegment(std::size_t padding = 200);
JpegSegment exifSegment(const Bytes& tiffBlock);
Bytes jpeg(const std::vector<JpegSegment>& segments);

struct PngChunk {
  std::string type;
  Bytes data;
};
Bytes png(const std::vector<PngChunk>& chunks);  // the signature, IHDR first, IEND last

// A box: type and contents (a full box's version and flags are part of the contents).
Bytes box(std::string_view type, std::span<const std::uint8_t> contents);
Bytes fullBox(std::string_view type, std::uint8_t version, std::span<const std::uint8_t> contents);
Bytes concat(std::initializer_list<Bytes> parts);

struct HeifLayout {
  int ilocVersion = 0;
  std::size_t offsetSize = 4, lengthSize = 4, baseOffsetSize = 0, indexSize = 0;
  std::size_t extents = 1;  // the Exif item cut into this many extents, apart from each other
  bool inItemData = false;  // construction method 1: the item's bytes in the meta box's idat
  int infeVersion = 2;
};
// A HEIC whose Exif item (at item 2, after an image item) holds the Exif block given.
Bytes heic(const Bytes& exif, const HeifLayout& layout = {});

// An MP4 whose movie header (version 0 or 1) holds the creation time (seconds since 1904, UTC),
// with its moov box after the media data.
Bytes mp4(std::uint64_t creation, int mvhdVersion, std::size_t mediaBytes = 4096);

// A file of `size` bytes: head at its start, tail at its end, zeros between, with no memory for
// the zeros: the place of a video whose header follows gigabytes of media.
class SparseBytes final : public photo_date::FileBytes {
 public:
  SparseBytes(Bytes head, std::uint64_t size, Bytes tail);
  std::uint64_t size() const override { return size_; }
  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> into) override;

 private:
  Bytes head_, tail_;
  std::uint64_t size_;
};

// Every read the reader makes, counted, and any that goes outside the file.
class CountingBytes final : public photo_date::FileBytes {
 public:
  explicit CountingBytes(photo_date::FileBytes& file) : file_(file) {}
  std::uint64_t size() const override { return file_.size(); }
  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> into) override;

  std::uint64_t total = 0;
  std::size_t largest = 0;
  std::size_t outside = 0;  // reads not within [0, size())

 private:
  photo_date::FileBytes& file_;
};

// A stand-in for the platform's local time: a fixed offset from UTC of nine hours.
std::optional<DateTime> tokyoTime(const UtcTime& moment);

struct SampleFile {
  std::string name;  // a test name: letters, digits and underscores
  Bytes bytes;
  std::optional<photo_date::PhotoDate> expected;
};
inline void PrintTo(const SampleFile& file, std::ostream* out) { *out << file.name; }

// The table: each format and shape the reader knows, and damaged files of each.
std::vector<SampleFile> sampleFiles();

}  // namespace orvalis::test

namespace orvalis::photo_date {
void PrintTo(const PhotoDate& date, std::ostream* out);
}
