// A fresh folder under the Wine (or Windows) temp folder for one test, removed with everything in
// it when the test ends. Names given to the helpers are relative to it.
#pragma once

#include <string>
#include <vector>

namespace orvalis::e2e {

class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::wstring& path() const { return path_; }
  std::wstring pathOf(const std::wstring& relative) const;

  void addFolder(const std::wstring& relative) const;
  void addFile(const std::wstring& relative) const;
  // Names in the folder (not recursive), sorted, without "." and "..".
  std::vector<std::wstring> names(const std::wstring& relative = L"") const;

 private:
  std::wstring path_;
};

}  // namespace orvalis::e2e
