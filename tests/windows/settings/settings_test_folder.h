// A throw-away folder for each test, with the settings path pointed at a file inside it that
// does not exist yet.
//
// Wine keeps recently used profile files in memory; flushProfileCache() drops that copy, so the
// next read really comes from the bytes on disk.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "support/temp_folder.h"

class SettingsTestFolder : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void flushProfileCache() const;
  std::string fileBytes() const;
  void writeFileBytes(std::string_view bytes) const;

  std::optional<orvalis::testing::TempFolder> temp_;
  std::wstring folder_;
  std::wstring file_;
};

// The UTF-16LE bytes of a text, as a UTF-16 profile file holds it.
std::string utf16leBytes(std::wstring_view text);
