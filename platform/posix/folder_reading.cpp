#include "folder_reading.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/utf8.h"
#include "utf8_text.h"

namespace orvalis {

namespace {

class ReadFolder final : public FolderListing {
 public:
  explicit ReadFolder(std::optional<FolderIdentity> folder) : folder_(folder) {}

  // Called while the folder is still open at folder: a link or an entry of unknown type is
  // looked at there and then.
  void add(const char* name, std::uint64_t inode, unsigned char type, int folder) {
    if (chunks_.empty() || chunks_.back().entries.size() == kChunkEntries) chunks_.emplace_back();
    Chunk& chunk = chunks_.back();
    chunk.names += name;
    const std::uint32_t attributes = attributesOf(name, type, folder);
    chunk.entries.push_back({inode, 0, static_cast<std::uint32_t>(chunk.names.size()),
                             static_cast<std::uint16_t>(attributes), false});
    ++count_;
  }

  // Once every entry is in, while the folder is still open at folder: the files' birth times,
  // one statx each. A large folder's are asked for from a few threads at once, a chunk at a
  // time, as the kernel answers lookups in one folder side by side.
  void readBirthTimes(int folder) {
    std::atomic<std::size_t> nextChunk{0};
    auto work = [&] {
      for (std::size_t i = nextChunk++; i < chunks_.size(); i = nextChunk++) readBirthTimes(chunks_[i], folder);
    };
    const std::size_t helpers =
        count_ < kParallelFrom ? 0 : std::min<std::size_t>({kMostHelpers, std::thread::hardware_concurrency() / 2,
                                                            chunks_.size() - 1});
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
  }

  std::optional<FolderIdentity> folderIdentity() override { return folder_; }
  std::size_t sizeHint() override { return count_; }
  // Once the folder has been read: what is kept while it is walked takes no room to grow.
  void fit() {
    if (chunks_.empty()) return;
    chunks_.back().names.shrink_to_fit();
    chunks_.back().entries.shrink_to_fit();
  }

  bool next(ListingEntry& entry) override {
    if (!chunks_.empty() && next_ == chunks_.front().entries.size()) {
      // What the walk has been given is no longer held: the walk keeps the names it needs.
      chunks_.pop_front();
      next_ = 0;
    }
    if (chunks_.empty()) return false;
    const Chunk& chunk = chunks_.front();
    const std::size_t start = next_ == 0 ? 0 : chunk.entries[next_ - 1].nameEnd;
    const Entry& found = chunk.entries[next_++];
    const std::string_view name = std::string_view(chunk.names).substr(start, found.nameEnd - start);
    entry.attributes = found.attributes;
    const std::uint64_t device = folder_ ? folder_->volume : 0;
    entry.identity = FileIdentity{device, found.inode};
    // Without the folder's device an identity cannot be whole; without a birth time it is the
    // device and inode alone, which a file made anew may be given again.
    if (found.born && folder_) {
      entry.identity.lasting = true;
      entry.identity.volume = device;
      entry.identity.index = found.inode;
      entry.identity.birth = found.birth;
    }
    // Into the caller's entry, whose room serves the next name too.
    entry.representable = name.find('\\') == std::string_view::npos && decodeUtf8Into(name, entry.name);
    if (!entry.representable) entry.name = displayFormOf(name);
    return true;
  }

 private:
  // 24 bytes: a folder of a million entries is read whole before it is walked.
  struct Entry {
    std::uint64_t inode;
    std::uint64_t birth;    // in nanoseconds since 1970, when born
    std::uint32_t nameEnd;  // in its chunk's names, where the previous entry's name ends it begins
    std::uint16_t attributes;  // the few bits attributesOf() sets
    bool born;
  };

  // The inode's birth time, when the file system keeps one and the entry is still that inode.
  static std::optional<std::uint64_t> birthOf(const char* name, std::uint64_t inode, int folder) {
    struct statx status;
    if (statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC, STATX_INO | STATX_BTIME, &status) != 0 ||
        !(status.stx_mask & STATX_BTIME) || status.stx_ino != inode) {
      return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.stx_btime.tv_sec) * 1000000000u + status.stx_btime.tv_nsec;
  }

  static std::uint32_t attributesOf(const char* name, unsigned char type, int folder) {
    std::uint32_t attributes = name[0] == '.' ? kAttributeHidden : 0;
    if (type == DT_UNKNOWN) {
      struct stat status;
      if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
        type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISLNK(status.st_mode) ? DT_LNK : DT_REG;
      }
    }
    if (type == DT_DIR) return attributes | kAttributeDirectory;
    if (type == DT_LNK) {
      // Listed as what it leads to, so a link to a folder is walked like the folder.
      struct stat status;
      if (fstatat(folder, name, &status, 0) == 0 && S_ISDIR(status.st_mode)) {
        return attributes | kAttributeDirectory | kAttributeReparsePoint;
      }
    }
    return attributes;
  }

  // The entries in listing order, a few thousand to a chunk, each chunk's names one after
  // another; a chunk is let go once the walk has had all of it.
  struct Chunk {
    std::string names;
    std::vector<Entry> entries;
  };
  static constexpr std::size_t kChunkEntries = 4096;
  // Below this many entries threads would cost more than they save.
  static constexpr std::size_t kParallelFrom = 2 * kChunkEntries;
  static constexpr std::size_t kMostHelpers = 3;

  static void readBirthTimes(Chunk& chunk, int folder) {
    std::string name;  // given to statx through a copy that ends, the names being end to end
    std::size_t start = 0;
    for (Entry& entry : chunk.entries) {
      if (!(entry.attributes & kAttributeDirectory)) {
        name.assign(chunk.names, start, entry.nameEnd - start);
        if (const std::optional<std::uint64_t> birth = birthOf(name.c_str(), entry.inode, folder)) {
          entry.birth = *birth;
          entry.born = true;
        }
      }
      start = entry.nameEnd;
    }
  }

  std::optional<FolderIdentity> folder_;  // the folder's own device and inode
  std::deque<Chunk> chunks_;
  std::size_t count_ = 0;
  std::size_t next_ = 0;  // in the first chunk
};

}  // namespace

std::unique_ptr<FolderListing> readFolder(int descriptor) {
  // The folder open here is the one a link leads to: its identity is what the walk needs.
  struct stat status;
  std::optional<FolderIdentity> folder;
  if (fstat(descriptor, &status) == 0) {
    folder = FolderIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
  }
  auto listing = std::make_unique<ReadFolder>(folder);
  // getdents64 rather than readdir: a DIR would need a descriptor of its own (closedir closes
  // it) and three more calls to set it up, for every folder of the walk.
  alignas(struct dirent64) char buffer[32 * 1024];
  while (true) {
    const ssize_t got = getdents64(descriptor, buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      // Records of variable length, each laid out as a struct dirent64 cut after its name.
      unsigned short length;
      std::memcpy(&length, buffer + at + offsetof(struct dirent64, d_reclen), sizeof length);
      std::uint64_t inode;
      std::memcpy(&inode, buffer + at + offsetof(struct dirent64, d_ino), sizeof inode);
      const unsigned char type = static_cast<unsigned char>(buffer[at + offsetof(struct dirent64, d_type)]);
      listing->add(buffer + at + offsetof(struct dirent64, d_name), inode, type, descriptor);
      at += length;
    }
  }
  listing->readBirthTimes(descriptor);
  listing->fit();
  return listing;
}

}  // namespace orvalis
