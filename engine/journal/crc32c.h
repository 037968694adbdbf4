// CRC-32C (Castagnoli), as iSCSI, ext4 and LevelDB compute it: reflected polynomial 0x82F63B78,
// initial value and final XOR all ones, no masking. The journal ends each record with it.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvalis::journal {

std::uint32_t crc32c(std::string_view bytes);

}  // namespace orvalis::journal
