// The photo-date reader against mutated copies of the table's files, for a fixed time: every
// one must end in a date or in no date, within the read budget, with nothing for the sanitizers
// to report. In CI it runs a few seconds; by hand, longer:
//   ORVALIS_FUZZ_SECONDS=600 build/native/tests/native/photo_date_fuzz_tests
// ORVALIS_FUZZ_SEED gives another sequence of files (each run prints its seed); a failing file
// is written to the test's temporary folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>

#include "engine/photo_date/bounded_reader.h"
#include "engine/photo_date/photo_date.h"
#include "photo_files.h"

namespace orvalis::photo_date {
namespace {

using test::Bytes;

double secondsToRun() {
  const char* text = std::getenv("ORVALIS_FUZZ_SECONDS");
  return text ? std::atof(text) : 3.0;
}

std::uint64_t seedOfRun() {
  const char* text = std::getenv("ORVALIS_FUZZ_SEED");
  // The same files in every CI run, so that a failure there can be repeated.
  return text ? std::strtoull(text, nullptr, 10) : 20240503;
}

class Mutator {
 public:
  Mutator(std::uint64_t seed, const std::vector<Bytes>& corpus) : random_(seed), corpus_(corpus) {}

  Bytes next() {
    Bytes bytes = corpus_[below(corpus_.size())];
    const std::size_t mutations = 1 + below(8);
    for (std::size_t i = 0; i < mutations; ++i) mutate(bytes);
    return bytes;
  }

 private:
  std::size_t below(std::size_t bound) { return bound == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_); }

  // Numbers that damaged files hold: ends of ranges, and sizes and offsets near the file's own.
  std::uint64_t interesting(std::size_t fileSize) {
    static constexpr std::uint64_t kValues[] = {0, 1, 2, 4, 7, 8, 12, 16, 0x7F, 0x80, 0xFF, 0xFFFF, 0x7FFFFFFF,
                                                0x80000000, 0xFFFFFFFF, 0xFFFFFFFFFFFFFFFF};
    switch (below(3)) {
      case 0: return kValues[below(std::size(kValues))];
      case 1: return fileSize + below(16) - 8;
      default: return below(fileSize + 1);
    }
  }

  void mutate(Bytes& bytes) {
    const std::size_t size = bytes.size();
    switch (below(8)) {
      case 0:  // flip a bit
        if (size > 0) bytes[below(size)] ^= static_cast<std::uint8_t>(1u << below(8));
        break;
      case 1:  // one byte
        if (size > 0) bytes[below(size)] = static_cast<std::uint8_t>(interesting(size));
        break;
      case 2: {  // a number of 2, 4 or 8 bytes, in either byte order
        const std::size_t width = std::size_t{2} << below(3);
        if (size < width) break;
        const std::size_t at = below(size - width + 1);
        const std::uint64_t value = interesting(size);
        const bool big = below(2) == 0;
        for (std::size_t i = 0; i < width; ++i) {
          bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * (big ? width - 1 - i : i)));
        }
        break;
      }
      case 3:  // cut short
        bytes.resize(below(size + 1));
        break;
      case 4: {  // a range taken out
        if (size == 0) break;
        const std::size_t at = below(size), length = 1 + below(std::min<std::size_t>(size - at, 64));
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        break;
      }
      case 5: {  // a range repeated
        if (size == 0 || size > (std::size_t{1} << 20)) break;
        const std::size_t at = below(size), length = 1 + below(std::min<std::size_t>(size - at, 256));
        const Bytes copy(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(below(size + 1)), copy.begin(), copy.end());
        break;
      }
      case 6: {  // random bytes put in
        const std::size_t at = below(size + 1), length = 1 + below(16);
        Bytes noise(length);
        for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(below(256));
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), noise.begin(), noise.end());
        break;
      }
      default: {  // the rest from another file
        const Bytes& other = corpus_[below(corpus_.size())];
        const std::size_t at = below(size + 1), from = below(other.size() + 1);
        bytes.resize(at);
        bytes.insert(bytes.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
        break;
      }
    }
  }

  std::mt19937_64 random_;
  const std::vector<Bytes>& corpus_;
};

void keepFailure(const Bytes& bytes) {
  const std::string path = ::testing::TempDir() + "photo_date_fuzz_failure.bin";
  if (FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    ADD_FAILURE() << "the file is at " << path;
  }
}

TEST(PhotoDateFuzz, MutatedFilesEndInADateOrNoDateWithinTheBudget) {
  std::vector<Bytes> corpus;
  for (test::SampleFile& file : test::sampleFiles()) corpus.push_back(std::move(file.bytes));
  const std::uint64_t seed = seedOfRun();
  std::printf("seed %llu (ORVALIS_FUZZ_SEED repeats it)\n", static_cast<unsigned long long>(seed));
  Mutator mutator(seed, corpus);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondsToRun());
  std::size_t runs = 0, dates = 0;
  do {
    const Bytes bytes = mutator.next();
    MemoryBytes memory(bytes);
    test::CountingBytes counted(memory);
    const std::optional<PhotoDate> date = readPhotoDate(counted, test::tokyoTime);
    ++runs;
    if (date) ++dates;
    const bool sound = counted.total <= kFileReadLimit && counted.largest <= kStructureReadLimit &&
                       counted.outside == 0 && (!date || isPlausibleDate(date->time));
    if (!sound) {
      EXPECT_LE(counted.total, kFileReadLimit);
      EXPECT_LE(counted.largest, kStructureReadLimit);
      EXPECT_EQ(counted.outside, 0u);
      if (date) {
        EXPECT_TRUE(isPlausibleDate(date->time));
      }
      keepFailure(bytes);
      break;
    }
  } while (std::chrono::steady_clock::now() < deadline);
  std::printf("%zu files read, %zu with a date\n", runs, dates);
}

}  // namespace
}  // namespace orvalis::photo_date
