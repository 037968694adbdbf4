/*
 * Makes a uniquely named folder, fills it with files and subfolders, and lists it in a form that
 * two listings can be compared by. The constructor alone sets the path, which stays empty if the
 * folder could not be made; the destructor then has nothing to remove.
 */
#include "temp_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>

namespace orvalis::testing {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvalis-XXXXXX").string();
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::addFile(const std::string& relative) const {
  const std::filesystem::path file = std::filesystem::path(path_) / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << relative;
}

void TempFolder::addFolder(const std::string& relative) const {
  std::filesystem::create_directories(std::filesystem::path(path_) / relative);
}

std::vector<std::string> TempFolder::tree() const {
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
    std::string relative = entry.path().lexically_relative(path_).string();
    // is_directory follows links, so the second test keeps a link to a folder from getting the
    // slash.
    if (entry.is_directory() && !entry.is_symlink()) relative += '/';
    entries.push_back(relative);
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace orvalis::testing
