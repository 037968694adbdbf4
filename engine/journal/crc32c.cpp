#include "crc32c.h"

#include <array>
#include <cstddef>
#include <cstring>

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#include <nmmintrin.h>
#define ORVALIS_CRC32C_SSE42 1
#endif

namespace orvalis::journal {

namespace {

constexpr std::uint32_t kPolynomial = 0x82F63B78u;

// kTables[0] is the classic byte-at-a-time table; kTables[k] advances a byte's contribution by k
// further zero bytes, so eight table look-ups take in eight bytes at once (slicing-by-8).
using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr Tables makeTables() {
  Tables tables{};
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    std::uint32_t value = byte;
    for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ kPolynomial : value >> 1;
    tables[0][byte] = value;
  }
  for (std::size_t slice = 1; slice < tables.size(); ++slice)
    for (std::size_t byte = 0; byte < 256; ++byte) {
      const std::uint32_t previous = tables[slice - 1][byte];
      tables[slice][byte] = (previous >> 8) ^ tables[0][previous & 0xFF];
    }
  return tables;
}

constexpr Tables kTables = makeTables();

// Bytes are combined one by one rather than loaded as a word, so the result does not depend on
// the machine's byte order or on the data's alignment; compilers fold this into one load.
std::uint32_t littleEndian32(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[3]} << 24;
}

std::uint32_t updatePortable(std::uint32_t crc, const unsigned char* bytes, std::size_t size) {
  while (size >= 8) {
    const std::uint32_t low = crc ^ littleEndian32(bytes);
    const std::uint32_t high = littleEndian32(bytes + 4);
    crc = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^ kTables[5][(low >> 16) & 0xFF] ^
          kTables[4][low >> 24] ^ kTables[3][high & 0xFF] ^ kTables[2][(high >> 8) & 0xFF] ^
          kTables[1][(high >> 16) & 0xFF] ^ kTables[0][high >> 24];
    bytes += 8;
    size -= 8;
  }
  for (; size > 0; --size, ++bytes) crc = kTables[0][(crc ^ *bytes) & 0xFF] ^ (crc >> 8);
  return crc;
}

#ifdef ORVALIS_CRC32C_SSE42
// SSE 4.2's crc32 instruction computes exactly this polynomial, eight bytes at a time. Only this
// function is compiled for SSE 4.2, and it runs only where the processor reports it.
__attribute__((target("sse4.2"))) std::uint32_t updateSse42(std::uint32_t crc, const unsigned char* bytes,
                                                           std::size_t size) {
  std::uint64_t wide = crc;
  for (; size >= 8; size -= 8, bytes += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    wide = _mm_crc32_u64(wide, word);
  }
  auto narrow = static_cast<std::uint32_t>(wide);
  for (; size > 0; --size, ++bytes) narrow = _mm_crc32_u8(narrow, *bytes);
  return narrow;
}

bool processorHasSse42() {
  static const bool has = __builtin_cpu_supports("sse4.2");
  return has;
}
#endif

const unsigned char* unsignedBytes(std::string_view bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.data());
}

}  // namespace

std::uint32_t crc32c(std::string_view bytes) {
#ifdef ORVALIS_CRC32C_SSE42
  if (processorHasSse42()) return updateSse42(0xFFFFFFFFu, unsignedBytes(bytes), bytes.size()) ^ 0xFFFFFFFFu;
#endif
  return crc32cPortable(bytes);
}

std::uint32_t crc32cPortable(std::string_view bytes) {
  return updatePortable(0xFFFFFFFFu, unsignedBytes(bytes), bytes.size()) ^ 0xFFFFFFFFu;
}

}  // namespace orvalis::journal
