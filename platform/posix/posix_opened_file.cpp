// PosixFileSystem::openFile: a file open for reading by its folder's descriptor (so a path
// deeper than PATH_MAX opens as well as any), with statx's birth time where the volume keeps one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "posix_file_system.h"

namespace orvalis {

namespace {

UtcTime utcTime(const struct statx_timestamp& stamp) {
  return UtcTime{stamp.tv_sec, static_cast<int>(stamp.tv_nsec / 1000000)};
}

class PosixOpenedFile final : public OpenedFile {
 public:
  PosixOpenedFile(int descriptor, const struct statx& status) : descriptor_(descriptor), size_(status.stx_size) {
    modified_ = utcTime(status.stx_mtime);
    if (status.stx_mask & STATX_BTIME) created_ = utcTime(status.stx_btime);
  }
  ~PosixOpenedFile() override { close(descriptor_); }
  PosixOpenedFile(const PosixOpenedFile&) = delete;
  PosixOpenedFile& operator=(const PosixOpenedFile&) = delete;

  std::uint64_t size() const override { return size_; }
  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> into) override {
    std::size_t done = 0;
    while (done < into.size()) {
      const ssize_t got = pread(descriptor_, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    return done;
  }
  std::optional<UtcTime> modified() const override { return modified_; }
  std::optional<UtcTime> created() const override { return created_; }

 private:
  int descriptor_;
  std::uint64_t size_;
  std::optional<UtcTime> modified_, created_;
};

}  // namespace

std::unique_ptr<OpenedFile> PosixFileSystem::openFile(const Text& path) {
  int folder;
  std::string name;
  if (!resolve(path, folder, name)) return nullptr;
  // O_NONBLOCK: a FIFO given a photo's name must not hold the job up; a file ignores it.
  const int descriptor = openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor == -1) return nullptr;
  struct statx status {};
  if (statx(descriptor, "", AT_EMPTY_PATH, STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME, &status) != 0 ||
      !S_ISREG(status.stx_mode)) {
    close(descriptor);
    return nullptr;
  }
  return std::make_unique<PosixOpenedFile>(descriptor, status);
}

}  // namespace orvalis
