/*
 * Runs readPhotoDate over sample files built in memory and checks both the date it returns and how
 * much it read to find it. Each file is wrapped in a CountingBytes, which passes reads on and
 * tallies them, so the counts must be checked after the call. The later tests build files whose
 * size or structure could lead a reader into far too much work.
 */
#include "engine/photo_date/photo_date.h"

#include "engine/photo_date/bounded_reader.h"

#include <gtest/gtest.h>

#include "case_name.h"
#include "photo_files.h"

namespace orvalis::photo_date {
namespace {

using test::Bytes;
using test::ByteWriter;
using test::CountingBytes;
using test::SampleFile;

// Besides the total, no single read may ask for more than kStructureReadLimit, and none may reach
// past the end of the file, even if the source would cut it short.
void expectWithinBudget(const CountingBytes& counted) {
  EXPECT_LE(counted.total, kFileReadLimit);
  EXPECT_LE(counted.largest, kStructureReadLimit);
  EXPECT_EQ(counted.outside, 0u);
}

class PhotoDateOfFile : public ::testing::TestWithParam<SampleFile> {};

TEST_P(PhotoDateOfFile, IsTheDateExpectedReadWithinTheBudget) {
  const SampleFile& file = GetParam();
  MemoryBytes bytes(file.bytes);
  CountingBytes counted(bytes);
  EXPECT_EQ(readPhotoDate(counted, test::tokyoTime), file.expected);
  expectWithinBudget(counted);
}

INSTANTIATE_TEST_SUITE_P(Table, PhotoDateOfFile, ::testing::ValuesIn(test::sampleFiles()),
                         testing_support::CaseName{});

TEST(PhotoDate, OfAVideoIsFoundAfterFiveGibibytesOfMediaData) {
  ByteWriter head;
  head.u32(24).text("ftyp").text("isom").u32(0).text("isom").text("mp41");
  const std::uint64_t media = std::uint64_t{5} << 30;
  head.u32(1).text("mdat").u64(media);  // the 64-bit size form
  const Bytes movie = test::mp4(3797559015, 1, 0);
  const Bytes moov(movie.begin() + 24 + 8, movie.end());  // after its own ftyp and an empty mdat
  // The media size counts its own 16-byte header, so moov starts at 24 + media, which is where the
  // tail goes.
  test::SparseBytes file(head.take(), 24 + media + moov.size(), moov);
  CountingBytes counted(file);
  const std::optional<PhotoDate> date = readPhotoDate(counted, test::tokyoTime);
  EXPECT_EQ(date, (PhotoDate{{2024, 5, 3, 14, 30, 15, 0}, DateOrigin::Video}));
  expectWithinBudget(counted);
  EXPECT_LT(counted.total, 1024u);
}

TEST(PhotoDate, IsFoundAfterManyChunksWhoseHeadersFitTheBudget) {
  // Each chunk is 112 bytes with its length, type and CRC, so the whole run is 1,120,000 bytes,
  // but its 8-byte headers are only 80,000.
  std::vector<test::PngChunk> chunks(10000, {"IDAT", Bytes(100, 0x78)});
  chunks.push_back({"eXIf", test::exifBlock(false, "2024:05:03 14:30:15")});
  const Bytes file = test::png(chunks);
  MemoryBytes bytes(file);
  CountingBytes counted(bytes);
  EXPECT_EQ(readPhotoDate(counted, test::tokyoTime), (PhotoDate{{2024, 5, 3, 14, 30, 15, 0}, DateOrigin::Exif}));
  expectWithinBudget(counted);
}

TEST(PhotoDate, IsNoDateWhenFindingItWouldReadMoreThanTheBudget) {
  // 150,000 empty chunks: their headers alone are more than a mebibyte.
  std::vector<test::PngChunk> chunks(150000, {"tEXt", {}});
  chunks.push_back({"eXIf", test::exifBlock(false, "2024:05:03 14:30:15")});
  const Bytes file = test::png(chunks);
  MemoryBytes bytes(file);
  CountingBytes counted(bytes);
  EXPECT_EQ(readPhotoDate(counted, test::tokyoTime), std::nullopt);
  expectWithinBudget(counted);
}

TEST(PhotoDate, IsNoDateForItemLocationsOfCountlessEmptyExtents) {
  // Offset and length sizes of 0, and 65,535 extents for each of thousands of items.
  ByteWriter locations;
  locations.u8(0).u8(0).u8(0).u8(0).u8(0x00).u8(0x00).u16(8000);
  for (int i = 0; i < 8000; ++i) locations.u16(1).u16(0).u16(0xFFFF);
  ByteWriter entries;
  // The Exif item has id 2 while the location entries are all for id 1, so a search has to pass
  // 8,000 times 65,535 extents, over 524 million, that take up no bytes.
  entries.u16(1).bytes(test::fullBox("infe", 2, Bytes{0, 2, 0, 0, 'E', 'x', 'i', 'f', 0}));
  ByteWriter meta;
  meta.u8(0).zeros(3).bytes(test::fullBox("iinf", 0, entries.take())).bytes(test::box("iloc", locations.take()));
  ByteWriter brands;
  brands.text("heic").u32(0).text("mif1");
  const Bytes file = test::concat({test::box("ftyp", brands.take()), test::box("meta", meta.take())});
  MemoryBytes bytes(file);
  CountingBytes counted(bytes);
  EXPECT_EQ(readPhotoDate(counted, test::tokyoTime), std::nullopt);
  expectWithinBudget(counted);
}

}  // namespace
}  // namespace orvalis::photo_date
