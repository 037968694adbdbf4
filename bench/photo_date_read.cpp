// The photo-date reader's own time per file, against the floor of opening each file, reading its
// first 64 KiB and closing it. Built by bench/photo_dates.sh with the engine's reader sources.
//   photo_date_read make DIR COUNT KIB   COUNT JPEGs of about KIB KiB each, as a camera writes
//   photo_date_read floor DIR            open, read 64 KiB, close, for every file
//   photo_date_read reader DIR           open, read the date, close, for every file
//   photo_date_read rename-floor DIR     open, read 64 KiB, close and rename (to a name of the
//                                        length a date gives), for every file: the floor of a
//                                        run that names photos by their dates
// Each timed mode prints the seconds it took and how many files it read (and with a date).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/photo_date/photo_date.h"
#include "platform/posix/posix_local_time.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}
void put32(Bytes& out, std::uint32_t value) {
  put16(out, value >> 16);
  put16(out, value & 0xFFFF);
}

// A big-endian Exif block as a camera writes one: IFD0 with a dozen entries, an Exif IFD of
// thirty, the date among them, and a thumbnail of 8 KiB after them.
Bytes exifBlock(int index) {
  Bytes out = {'M', 'M', 0, 42, 0, 0, 0, 8};
  const int imageEntries = 12, exifEntries = 30;
  const std::uint32_t exifAt = 8 + 2 + 12 * imageEntries + 4;
  const std::uint32_t dataAt = exifAt + 2 + 12 * exifEntries + 4;
  char date[20];
  std::snprintf(date, sizeof date, "2024:05:%02d %02d:%02d:%02d", 1 + index % 28, index / 3600 % 24, index / 60 % 60,
                index % 60);
  put16(out, imageEntries);
  for (int i = 0; i < imageEntries - 1; ++i) {
    put16(out, static_cast<unsigned>(0x0100 + i));
    put16(out, 3);
    put32(out, 1);
    put32(out, static_cast<std::uint32_t>(i) << 16);
  }
  put16(out, 0x8769);
  put16(out, 4);
  put32(out, 1);
  put32(out, exifAt);
  put32(out, 0);
  put16(out, exifEntries);
  put16(out, 0x9003);
  put16(out, 2);
  put32(out, 20);
  put32(out, dataAt);
  for (int i = 1; i < exifEntries; ++i) {
    put16(out, static_cast<unsigned>(0x9100 + i));
    put16(out, 4);
    put32(out, 1);
    put32(out, static_cast<std::uint32_t>(i));
  }
  put32(out, 0);
  out.insert(out.end(), date, date + 20);
  out.resize(out.size() + 8192, 0x5A);  // the thumbnail
  return out;
}

Bytes jpeg(int index, std::size_t kib) {
  Bytes out = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 2, 0, 0, 72, 0, 72, 0, 0};
  const Bytes exif = exifBlock(index);
  out.insert(out.end(), {0xFF, 0xE1});
  put16(out, static_cast<unsigned>(exif.size() + 8));
  out.insert(out.end(), {'E', 'x', 'i', 'f', 0, 0});
  out.insert(out.end(), exif.begin(), exif.end());
  out.insert(out.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0});
  std::uint32_t noise = 2166136261u + static_cast<std::uint32_t>(index);
  while (out.size() < kib * 1024) {
    noise = noise * 1664525u + 1013904223u;
    out.push_back(static_cast<std::uint8_t>(noise >> 24) == 0xFF ? 0 : static_cast<std::uint8_t>(noise >> 24));
  }
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

class DescriptorBytes final : public orvalis::photo_date::FileBytes {
 public:
  DescriptorBytes(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}
  std::uint64_t size() const override { return size_; }
  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> into) override {
    const ssize_t got = pread(descriptor_, into.data(), into.size(), static_cast<off_t>(offset));
    return got < 0 ? 0 : static_cast<std::size_t>(got);
  }

 private:
  int descriptor_;
  std::uint64_t size_;
};

std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* listing = opendir(folder.c_str());
  while (dirent* entry = readdir(listing)) {
    if (entry->d_name[0] != '.') names.push_back(folder + "/" + entry->d_name);
  }
  closedir(listing);
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string mode = argv[1], folder = argv[2];
  if (mode == "make" && argc == 5) {
    const int count = std::atoi(argv[3]);
    const std::size_t kib = static_cast<std::size_t>(std::atoi(argv[4]));
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/IMG_%05d.JPG", i);
      const Bytes bytes = jpeg(i, kib);
      FILE* out = std::fopen((folder + name).c_str(), "wb");
      if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) return 1;
      std::fclose(out);
    }
    return 0;
  }
  const std::vector<std::string> files = filesIn(folder);
  std::vector<std::uint8_t> buffer(64 * 1024);
  std::size_t dated = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& path : files) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor == -1) return 1;
    if (mode == "floor" || mode == "rename-floor") {
      if (read(descriptor, buffer.data(), buffer.size()) <= 0) return 1;
    } else {
      struct stat status;
      fstat(descriptor, &status);
      DescriptorBytes bytes(descriptor, static_cast<std::uint64_t>(status.st_size));
      if (orvalis::photo_date::readPhotoDate(bytes, orvalis::posixLocalTime)) ++dated;
    }
    close(descriptor);
    if (mode == "rename-floor") {
      // IMG_00001.JPG becomes 20240501_000001_00001.JPG: a name as long as a date and a number.
      const std::size_t slash = path.rfind('/');
      const std::string renamed = path.substr(0, slash + 1) + "20240501_0000" + path.substr(slash + 5);
      if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, renamed.c_str(), RENAME_NOREPLACE) != 0) return 1;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.4f %zu %zu\n", seconds, files.size(), dated);
  return 0;
}
