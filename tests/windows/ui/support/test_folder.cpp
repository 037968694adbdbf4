#include "test_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace orvalis::e2e {

TestFolder::TestFolder() {
  static int made = 0;
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  path_ = std::wstring(temp) + L"orvalis-ui-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
          std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(++made);
  EXPECT_TRUE(CreateDirectoryW(path_.c_str(), nullptr)) << "cannot make the test folder";
}

TestFolder::~TestFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(path_), ignored);
}

std::wstring TestFolder::pathOf(const std::wstring& relative) const {
  return relative.empty() ? path_ : path_ + L"\\" + relative;
}

void TestFolder::addFolder(const std::wstring& relative) const {
  EXPECT_TRUE(CreateDirectoryW(pathOf(relative).c_str(), nullptr)) << "cannot make folder";
}

void TestFolder::addFile(const std::wstring& relative) const {
  const HANDLE file = CreateFileW(pathOf(relative).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE) << "cannot make file";
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

std::vector<std::wstring> TestFolder::names(const std::wstring& relative) const {
  std::vector<std::wstring> found;
  WIN32_FIND_DATAW entry{};
  const HANDLE listing = FindFirstFileW((pathOf(relative) + L"\\*").c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return found;
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") found.push_back(name);
  } while (FindNextFileW(listing, &entry));
  FindClose(listing);
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace orvalis::e2e
