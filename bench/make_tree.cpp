// Builds the benchmark's trees, fast enough that building them is not what the run waits on.
//   make_tree flat DIR FILES            FILES files in DIR
//   make_tree wide DIR FOLDERS FILES    FOLDERS folders in DIR, FILES files in each
//   make_tree deep DIR DEPTH            a chain of DEPTH folders, one file at every level
//   make_tree pairs DIR PAIRS           2 x PAIRS files in DIR: a_<n>_b.jpg and b_<n>_a.jpg
// Files are named IMG_<n>.jpg (14 characters up to a million) and are empty; folder names never
// hold "IMG_". With --long-names first, IMG_<n>_pic.jpg with n in 8 digits: 20 characters,
// the new names (IMG_ becoming PIC_) as long.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool longNames = false;

bool addFile(const std::string& folder, long number) {
  char name[48];
  std::snprintf(name, sizeof name, longNames ? "/IMG_%08ld_pic.jpg" : "/IMG_%06ld.jpg", number);
  const int fd = open((folder + name).c_str(), O_CREAT | O_WRONLY | O_EXCL, 0644);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool addFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--long-names") == 0) {
    longNames = true;
    --argc;
    ++argv;
  }
  if (argc < 4) {
    std::fprintf(stderr, "usage: make_tree [--long-names] flat|wide|deep|pairs DIR N [M]\n");
    return 2;
  }
  const std::string kind = argv[1];
  const std::string root = argv[2];
  const long n = std::atol(argv[3]);
  long number = 0;
  if (kind == "flat") {
    for (long i = 0; i < n; ++i) {
      if (!addFile(root, ++number)) return 1;
    }
  } else if (kind == "wide" && argc == 5) {
    const long files = std::atol(argv[4]);
    for (long i = 0; i < n; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/f%06ld", i);
      const std::string folder = root + name;
      if (!addFolder(folder)) return 1;
      for (long j = 0; j < files; ++j) {
        if (!addFile(folder, ++number)) return 1;
      }
    }
  } else if (kind == "deep") {
    std::string folder = root;
    for (long i = 0; i < n; ++i) {
      if (!addFile(folder, ++number)) return 1;
      folder += "/d";
      if (!addFolder(folder)) return 1;
    }
  } else if (kind == "pairs") {
    for (long i = 0; i < n; ++i) {
      for (const char* form : {"/a_%06ld_b.jpg", "/b_%06ld_a.jpg"}) {
        char name[32];
        std::snprintf(name, sizeof name, form, i);
        const int fd = open((root + name).c_str(), O_CREAT | O_WRONLY | O_EXCL, 0644);
        if (fd < 0) return 1;
        close(fd);
      }
    }
  } else {
    std::fprintf(stderr, "make_tree: unknown kind %s\n", kind.c_str());
    return 2;
  }
  return 0;
}
