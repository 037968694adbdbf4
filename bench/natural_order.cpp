// How long the platform's natural order takes over one folder's names, as a run's walk asks for
// it: the names in the order the folder lists them, ordered in one call (the median of five).
// Usage: natural_order DIR
#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/text.h"
#include "engine/text_services.h"
#include "platform/posix/icu_text_services.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: natural_order DIR\n");
    return 2;
  }
  DIR* folder = opendir(argv[1]);
  if (!folder) return 1;
  std::vector<orvalis::Text> names;
  while (const dirent* entry = readdir(folder)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    // The tree's names are ASCII.
    names.emplace_back(entry->d_name, entry->d_name + std::strlen(entry->d_name));
  }
  closedir(folder);
  const auto services = orvalis::makePlatformTextServices();
  std::vector<double> seconds;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<orvalis::TextView> views(names.begin(), names.end());
    const std::vector<std::size_t> order = services->naturalOrder(views);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (order.size() != names.size()) return 1;
  }
  std::sort(seconds.begin(), seconds.end());
  std::printf("%zu names ordered in %.3f s\n", names.size(), seconds[2]);
  return 0;
}
