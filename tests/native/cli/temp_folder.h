// A fresh folder under the system's temporary folder, removed with everything in it at the end
// of the test, and a sorted picture of its tree to compare before and after a run.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvalis::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // relative may name folders on the way; they are made as needed. Bytes as given.
  void addFile(const std::string& relative) const;
  void addFolder(const std::string& relative) const;
  // Every entry below the folder, relative, folders with a trailing "/", sorted.
  std::vector<std::string> tree() const;

 private:
  std::string path_;
};

}  // namespace orvalis::testing
