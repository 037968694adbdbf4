// The Wine prefix's DPI (LogPixels), which each program reads as it starts: set for the programs
// started while a PrefixDpi lives, and put back as it was when it goes. Shared by every program
// of the prefix, so a test that sets it runs alone.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

namespace orvalis::e2e {

class PrefixDpi {
 public:
  explicit PrefixDpi(DWORD dpi) {
    DWORD size = sizeof before_;
    had_ = RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", RRF_RT_REG_DWORD, nullptr, &before_, &size) ==
           ERROR_SUCCESS;
    set(dpi);
  }
  ~PrefixDpi() {
    if (had_) {
      set(before_);
    } else {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels");
    }
  }
  PrefixDpi(const PrefixDpi&) = delete;
  PrefixDpi& operator=(const PrefixDpi&) = delete;

 private:
  static constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
  static void set(DWORD dpi) {
    EXPECT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", REG_DWORD, &dpi, sizeof dpi),
              ERROR_SUCCESS);
  }
  DWORD before_ = 96;
  bool had_ = false;
};

}  // namespace orvalis::e2e
