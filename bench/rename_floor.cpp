// The floor orvalis-cli is measured against: one walk over the tree and, for every file whose
// name holds SEARCH, the same rename(2) of its first occurrence to REPLACE. Nothing else: no
// checks, no text conversion, no second pass. With --name-order each folder's renames are made
// in the order of their names, digit runs by value (strverscmp), as orvalis-cli makes them,
// rather than in the order the folder lists them: on ext4 the kernel's own cost differs.
//   rename_floor DIR SEARCH REPLACE [--name-order]
#include <dirent.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "--name-order")) return 2;
  const bool nameOrder = argc == 5;
  const std::string search = argv[2];
  const std::string replacement = argv[3];
  std::vector<std::string> folders{argv[1]};
  std::vector<std::pair<std::string, std::string>> renames;
  while (!folders.empty()) {
    const std::string folder = std::move(folders.back());
    folders.pop_back();
    DIR* directory = opendir(folder.c_str());
    if (!directory) return 1;
    renames.clear();
    while (const dirent* entry = readdir(directory)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (entry->d_type == DT_DIR) {
        folders.push_back(folder + "/" + name);
        continue;
      }
      const std::size_t found = name.find(search);
      if (found == std::string::npos) continue;
      std::string newName = name;
      newName.replace(found, search.size(), replacement);
      renames.emplace_back(folder + "/" + name, folder + "/" + newName);
    }
    closedir(directory);
    if (nameOrder) {
      std::sort(renames.begin(), renames.end(),
                [](const auto& a, const auto& b) { return strverscmp(a.first.c_str(), b.first.c_str()) < 0; });
    }
    for (const auto& [from, to] : renames) rename(from.c_str(), to.c_str());
  }
  return 0;
}
