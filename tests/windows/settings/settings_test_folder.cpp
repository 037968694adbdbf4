/*
 * Points the settings path at a file inside a fresh folder before each test and undoes that
 * afterwards. The helpers all work on file_, reading and writing it as raw bytes, so that a test
 * can check the exact encoding on disk.
 */
#include "settings_test_folder.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "settings/settings_file.h"

void SettingsTestFolder::SetUp() {
  temp_.emplace();
  folder_ = temp_->path();
  file_ = temp_->at(L"orvalis.ini");
  orvalis::settings::useSettingsPath(file_);
}

void SettingsTestFolder::TearDown() {
  // Goes first, while the folder still stands: the cached copy belongs to a file that reset() is
  // about to delete.
  flushProfileCache();
  orvalis::settings::useSettingsPath(L"");
  temp_.reset();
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
  // Low byte first: 写 is U+5199 and becomes 99 51.
  for (wchar_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
  }
  return bytes;
}
