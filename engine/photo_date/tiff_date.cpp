#include "engine/photo_date/tiff_date.h"

#include <array>
#include <vector>

namespace orvalis::photo_date {

namespace {

constexpr std::uint16_t kTagDateTime = 0x0132;
constexpr std::uint16_t kTagExifIfd = 0x8769;
constexpr std::uint16_t kTagDateTimeOriginal = 0x9003;
constexpr std::uint16_t kTagDateTimeDigitized = 0x9004;
constexpr std::uint16_t kTagSubSecTime = 0x9290;
constexpr std::uint16_t kTagSubSecTimeOriginal = 0x9291;
constexpr std::uint16_t kTagSubSecTimeDigitized = 0x9292;

constexpr std::uint16_t kTypeByte = 1, kTypeAscii = 2, kTypeLong = 4, kTypeUndefined = 7, kTypeIfd = 13;
constexpr std::size_t kEntrySize = 12;
// A date is 19 characters and its terminator; a fraction of a second has a few digits.
constexpr std::size_t kTextReadLimit = 32;

// A TIFF structure's bytes, offsets counted from its header.
class TiffBytes {
 public:
  explicit TiffBytes(BoundedReader& file) : file_(&file), size_(file.size()) {}
  explicit TiffBytes(std::span<const std::uint8_t> block) : block_(block), size_(block.size()) {}

  std::uint64_t size() const { return size_; }
  bool contains(std::uint64_t offset, std::uint64_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }
  bool read(std::uint64_t offset, std::span<std::uint8_t> into) const {
    if (!contains(offset, into.size())) return false;
    if (file_) return file_->read(offset, into);
    std::copy_n(block_.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
    return true;
  }

 private:
  BoundedReader* file_ = nullptr;
  std::span<const std::uint8_t> block_;
  std::uint64_t size_ = 0;
};

struct Entry {
  std::uint16_t type = 0;
  std::uint32_t count = 0;
  std::array<std::uint8_t, 4> value{};  // the value itself when it fits, else its offset
};

// The entries of one IFD that carry a date, a fraction or the Exif IFD's place.
struct DateEntries {
  std::optional<Entry> dateTime, original, digitized, subSec, subSecOriginal, subSecDigitized, exifIfd;
};

struct Tiff {
  const TiffBytes& bytes;
  bool bigEndian = false;
};

DateEntries readIfd(const Tiff& tiff, std::uint64_t offset) {
  DateEntries found;
  std::array<std::uint8_t, 2> countBytes{};
  if (!tiff.bytes.read(offset, countBytes)) return found;
  // An IFD longer than one structure's budget or than the bytes there is read as far as both go:
  // its first entries are as good as any.
  std::uint64_t count = readU16(countBytes.data(), tiff.bigEndian);
  count = std::min<std::uint64_t>(count, kStructureReadLimit / kEntrySize);
  count = std::min<std::uint64_t>(count, (tiff.bytes.size() - offset - 2) / kEntrySize);
  std::vector<std::uint8_t> entries(static_cast<std::size_t>(count * kEntrySize));
  if (!tiff.bytes.read(offset + 2, entries)) return found;
  for (std::size_t at = 0; at < entries.size(); at += kEntrySize) {
    const std::uint8_t* raw = entries.data() + at;
    Entry entry;
    entry.type = readU16(raw + 2, tiff.bigEndian);
    entry.count = readU32(raw + 4, tiff.bigEndian);
    std::copy_n(raw + 8, 4, entry.value.begin());
    std::optional<Entry>* slot = nullptr;
    switch (readU16(raw, tiff.bigEndian)) {
      case kTagDateTime: slot = &found.dateTime; break;
      case kTagExifIfd: slot = &found.exifIfd; break;
      case kTagDateTimeOriginal: slot = &found.original; break;
      case kTagDateTimeDigitized: slot = &found.digitized; break;
      case kTagSubSecTime: slot = &found.subSec; break;
      case kTagSubSecTimeOriginal: slot = &found.subSecOriginal; break;
      case kTagSubSecTimeDigitized: slot = &found.subSecDigitized; break;
    }
    if (slot && !*slot) *slot = entry;
  }
  return found;
}

// The first bytes of a text entry, wherever they are kept; empty when the entry is not text or
// its bytes are not all within the structure.
std::vector<std::uint8_t> textOf(const Tiff& tiff, const Entry& entry) {
  if (entry.type != kTypeAscii && entry.type != kTypeUndefined && entry.type != kTypeByte) return {};
  const std::size_t length = std::min<std::size_t>(entry.count, kTextReadLimit);
  if (entry.count <= entry.value.size()) return {entry.value.begin(), entry.value.begin() + entry.count};
  const std::uint64_t offset = readU32(entry.value.data(), tiff.bigEndian);
  // The whole value must be there, not only the part read: a count past the end is damage.
  if (!tiff.bytes.contains(offset, entry.count)) return {};
  std::vector<std::uint8_t> text(length);
  if (!tiff.bytes.read(offset, text)) return {};
  return text;
}

std::optional<DateTime> dateOf(const Tiff& tiff, const std::optional<Entry>& date,
                               const std::optional<Entry>& subSecond) {
  if (!date) return std::nullopt;
  std::optional<DateTime> time = parseExifDate(textOf(tiff, *date));
  if (!time) return std::nullopt;
  if (subSecond) time->millisecond = parseSubSecond(textOf(tiff, *subSecond));
  return time;
}

std::optional<DateTime> tiffDate(const TiffBytes& bytes) {
  std::array<std::uint8_t, 8> header{};
  if (!bytes.read(0, header) || !isTiffHeader(header)) return std::nullopt;
  const Tiff tiff{bytes, header[0] == 'M'};
  const std::uint64_t first = readU32(header.data() + 4, tiff.bigEndian);
  const DateEntries image = readIfd(tiff, first);
  if (const std::optional<Entry>& pointer = image.exifIfd;
      pointer && (pointer->type == kTypeLong || pointer->type == kTypeIfd) && pointer->count == 1) {
    const DateEntries exif = readIfd(tiff, readU32(pointer->value.data(), tiff.bigEndian));
    // A field a camera left blank or zero does not hide the next one.
    if (auto time = dateOf(tiff, exif.original, exif.subSecOriginal)) return time;
    if (auto time = dateOf(tiff, exif.digitized, exif.subSecDigitized)) return time;
    if (auto time = dateOf(tiff, image.dateTime, exif.subSec)) return time;
    return std::nullopt;
  }
  return dateOf(tiff, image.dateTime, image.subSec);
}

bool digitsAt(std::span<const std::uint8_t> text, std::size_t at, std::size_t count, int& value) {
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

bool isTiffHeader(std::span<const std::uint8_t> first) {
  if (first.size() < 8) return false;
  const auto is = [&](const char (&magic)[5]) { return std::equal(magic, magic + 4, first.begin()); };
  return is("II*\0") || is("MM\0*") || is("IIRO") || is("IIRS") || is("MMOR") || is("IIU\0");
}

std::optional<DateTime> parseExifDate(std::span<const std::uint8_t> text) {
  // "YYYY:MM:DD HH:MM:SS"; writers differ in the separators, never in where the digits stand.
  if (text.size() < 19) return std::nullopt;
  DateTime time;
  if (!digitsAt(text, 0, 4, time.year) || !digitsAt(text, 5, 2, time.month) || !digitsAt(text, 8, 2, time.day) ||
      !digitsAt(text, 11, 2, time.hour) || !digitsAt(text, 14, 2, time.minute) ||
      !digitsAt(text, 17, 2, time.second)) {
    return std::nullopt;
  }
  for (std::size_t at : {4, 7, 10, 13, 16}) {
    if (text[at] >= '0' && text[at] <= '9') return std::nullopt;
  }
  if (!isPlausibleDate(time)) return std::nullopt;
  return time;
}

int parseSubSecond(std::span<const std::uint8_t> text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  int millisecond = 0;
  for (int place = 0; place < 3; ++place, ++at) {
    const int digit = at < text.size() && text[at] >= '0' && text[at] <= '9' ? text[at] - '0' : -1;
    if (digit < 0) {
      for (; place < 3; ++place) millisecond *= 10;
      break;
    }
    millisecond = millisecond * 10 + digit;
  }
  return millisecond;
}

std::optional<DateTime> tiffDateInFile(BoundedReader& file) { return tiffDate(TiffBytes(file)); }

std::optional<DateTime> tiffDateInBlock(std::span<const std::uint8_t> block) { return tiffDate(TiffBytes(block)); }

}  // namespace orvalis::photo_date
