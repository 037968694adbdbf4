// Win32FileSystem::openFile: a file open for reading, shared with writers and with a rename, its
// times and size from its handle.
#include <windows.h>

#include <algorithm>

#include "path_form.h"
#include "wide_text.h"
#include "win32_file_system.h"

namespace orvalis {

namespace {

// A FILETIME as the engine's moment; empty for 0, a time the volume did not set.
std::optional<UtcTime> utcTime(const FILETIME& time) {
  // Ticks are 100 ns since 1601. 116444736001234567 gives 11644473600 seconds, so 0 after the
  // shift to 1970, and the remainder 1234567 gives 123 ms. Times before 1970 get negative seconds
  // with milliseconds still counted forward: half a second before it is -1 and 500.
  const std::uint64_t ticks = std::uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime;
  if (ticks == 0) return std::nullopt;
  constexpr std::int64_t kFileTimeToUnix = 11644473600;
  return UtcTime{static_cast<std::int64_t>(ticks / 10000000) - kFileTimeToUnix, static_cast<int>(ticks % 10000000 / 10000)};
}

class Win32OpenedFile final : public OpenedFile {
 public:
  // Takes over the handle, which the destructor closes; copying is deleted because two objects
  // would close the same one. Size and times are those at opening and don't follow later writes.
  Win32OpenedFile(HANDLE handle, const BY_HANDLE_FILE_INFORMATION& information)
      : handle_(handle),
        size_(std::uint64_t{information.nFileSizeHigh} << 32 | information.nFileSizeLow),
        modified_(utcTime(information.ftLastWriteTime)),
        created_(utcTime(information.ftCreationTime)) {}
  ~Win32OpenedFile() override { CloseHandle(handle_); }
  Win32OpenedFile(const Win32OpenedFile&) = delete;
  Win32OpenedFile& operator=(const Win32OpenedFile&) = delete;

  std::uint64_t size() const override { return size_; }
  // Loops until the span is full, since one ReadFile may give less and is asked for at most 1 GiB.
  // A short count means the end or a failed read, without telling which. Each request carries its
  // own offset, so calls don't depend on where the last one stopped.
  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> into) override {
    std::size_t done = 0;
    while (done < into.size()) {
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>(offset + done);
      at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
      DWORD got = 0;
      const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(into.size() - done, 1u << 30));
      if (!ReadFile(handle_, into.data() + done, asked, &got, &at) || got == 0) break;
      done += got;
    }
    return done;
  }
  std::optional<UtcTime> modified() const override { return modified_; }
  std::optional<UtcTime> created() const override { return created_; }

 private:
  HANDLE handle_;
  std::uint64_t size_;
  std::optional<UtcTime> modified_, created_;
};

}  // namespace

std::unique_ptr<OpenedFile> Win32FileSystem::openFile(const Text& path) {
  const std::wstring apiPath = win32::pathForApi(toWide(path));
  if (apiPath.empty()) return nullptr;
  const HANDLE handle = CreateFileW(apiPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION information;
  // Until Win32OpenedFile exists nothing owns the handle, so a refusal here has to close it.
  // Folders, pipes and devices give nullptr, just like a file that can't be opened.
  if (!GetFileInformationByHandle(handle, &information) || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
      GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return nullptr;
  }
  return std::make_unique<Win32OpenedFile>(handle, information);
}

}  // namespace orvalis
