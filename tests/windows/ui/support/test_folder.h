// A fresh folder under the Wine (or Windows) temp folder for one test, removed with everything in
// it when the test ends. Names given to the helpers are relative to it.
#pragma once

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace orvalis::e2e {

class TestFolder {
 public:
  const std::wstring& path() const { return folder_.path(); }
  std::wstring pathOf(const std::wstring& relative) const;

  void addFolder(const std::wstring& relative) const;
  void addFile(const std::wstring& relative) const;
  // Names in the folder (not recursive), sorted, without "." and "..".
  std::vector<std::wstring> names(const std::wstring& relative = L"") const;

 private:
  testing::TempFolder folder_;
};

}  // namespace orvalis::e2e
