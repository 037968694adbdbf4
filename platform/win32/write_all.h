// All of a buffer written to an open file, however many WriteFile calls it takes: a call writes
// at most a DWORD's worth, and may write less than it was given.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string_view>

namespace orvalis::win32 {

// false when a write fails; what was written before stays.
inline bool writeAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 24));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), piece, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace orvalis::win32
