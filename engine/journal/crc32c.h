// CRC-32C (Castagnoli), as iSCSI, ext4 and LevelDB compute it: reflected polynomial 0x82F63B78,
// initial value and final XOR all ones, no masking. The journal ends each record with it.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvalis::journal {

// The processor's own CRC-32C instruction where it has one, else crc32cPortable.
std::uint32_t crc32c(std::string_view bytes);

// The same sum from tables alone, on any processor (and what crc32c falls back to).
std::uint32_t crc32cPortable(std::string_view bytes);

}  // namespace orvalis::journal
