#include "settings_test_folder.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "settings/settings_file.h"

void SettingsTestFolder::SetUp() {
  wchar_t temp[MAX_PATH + 1] = {};
  ASSERT_NE(GetTempPathW(MAX_PATH + 1, temp), 0u);
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test->test_suite_name()) + "-" + test->name();
  std::wstring unique = L"orvalis-settings-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::wstring(name.begin(), name.end());
  for (wchar_t& c : unique) {
    if (c == L'/') c = L'-';
  }
  folder_ = std::wstring(temp) + unique;
  std::filesystem::remove_all(folder_);
  ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
  file_ = folder_ + L"\\orvalis.ini";
  orvalis::settings::useSettingsPath(file_);
}

void SettingsTestFolder::TearDown() {
  flushProfileCache();
  orvalis::settings::useSettingsPath(L"");
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void SettingsTestFolder::flushProfileCache() const {
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, file_.c_str());
}

std::string SettingsTestFolder::fileBytes() const {
  std::ifstream in(std::filesystem::path(file_), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void SettingsTestFolder::writeFileBytes(std::string_view bytes) const {
  std::ofstream out(std::filesystem::path(file_), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string utf16leBytes(std::wstring_view text) {
  std::string bytes;
  for (wchar_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
  }
  return bytes;
}
