#include "platform/win32/win32_file_system.h"

#include <windows.h>

#include "platform/win32/path_form.h"
#include "platform/win32/wide_text.h"

namespace orvalis {

namespace {

std::optional<FolderIdentity> identityOf(const Text& folder) {
  const std::wstring apiPath = win32::pathForApi(toWide(folder));
  if (apiPath.empty()) return std::nullopt;
  // Opened without FILE_FLAG_OPEN_REPARSE_POINT, so a link answers with the folder it leads to;
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder at all.
  const HANDLE handle = CreateFileW(apiPath.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information;
  const bool known = GetFileInformationByHandle(handle, &information) != 0;
  CloseHandle(handle);
  if (!known) return std::nullopt;
  return FolderIdentity{information.dwVolumeSerialNumber,
                        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

// FindFirstFileW hands back the first entry together with the handle; it waits here until the
// first next() and every later entry comes from FindNextFileW.
class Win32FolderListing final : public FolderListing {
 public:
  Win32FolderListing(Text folder, HANDLE find, const WIN32_FIND_DATAW& first)
      : folder_(std::move(folder)), find_(find), data_(first) {}
  ~Win32FolderListing() override { FindClose(find_); }
  Win32FolderListing(const Win32FolderListing&) = delete;
  Win32FolderListing& operator=(const Win32FolderListing&) = delete;

  // The listing handle does not tell, so the folder is opened for this once.
  std::optional<FolderIdentity> folderIdentity() override { return identityOf(folder_); }

  bool next(ListingEntry& entry) override {
    if (firstPending_) {
      firstPending_ = false;
    } else if (ended_ || !FindNextFileW(find_, &data_)) {
      ended_ = true;
      return false;
    }
    entry.name = fromWide(data_.cFileName);
    entry.attributes = data_.dwFileAttributes;
    entry.identity = FileIdentity{
        (std::uint64_t{data_.nFileSizeHigh} << 32) | data_.nFileSizeLow,
        (std::uint64_t{data_.ftLastWriteTime.dwHighDateTime} << 32) | data_.ftLastWriteTime.dwLowDateTime};
    return true;
  }

 private:
  Text folder_;
  HANDLE find_;
  WIN32_FIND_DATAW data_;
  bool firstPending_ = true;
  bool ended_ = false;
};

DWORD attributesOf(const Text& path) {
  const std::wstring apiPath = win32::pathForApi(toWide(path));
  if (apiPath.empty()) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(apiPath.c_str());
}

}  // namespace

std::unique_ptr<FolderListing> Win32FileSystem::openListing(const Text& folder) {
  // The form is chosen for the pattern, the string FindFirstFileW receives, not for the folder.
  const std::wstring pattern = win32::pathForApi(toWide(folder).append(L"\\*.*"));
  if (pattern.empty()) return nullptr;
  WIN32_FIND_DATAW first;
  const HANDLE find = FindFirstFileW(pattern.c_str(), &first);
  if (find == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32FolderListing>(folder, find, first);
}

bool Win32FileSystem::exists(const Text& path) {
  return attributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

bool Win32FileSystem::isDirectory(const Text& path) {
  const DWORD attributes = attributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

MoveResult Win32FileSystem::move(const Text& source, const Text& target) {
  const std::wstring apiSource = win32::pathForApi(toWide(source));
  const std::wstring apiTarget = win32::pathForApi(toWide(target));
  if (apiSource.empty() || apiTarget.empty()) return MoveResult::Failed;
  // No MOVEFILE_REPLACE_EXISTING: whatever is at the target stays, and the refusal is how the
  // engine learns that a name was taken after it listed the folder. A case-only change of the
  // same file still succeeds without the flag.
  if (MoveFileExW(apiSource.c_str(), apiTarget.c_str(), MOVEFILE_WRITE_THROUGH)) return MoveResult::Moved;
  const DWORD error = GetLastError();
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? MoveResult::TargetExists
                                                                     : MoveResult::Failed;
}


bool Win32FileSystem::acceptsName(TextView name) {
  if (!FileSystem::acceptsName(name) || name.find_first_of(u":*?\"<>|") != TextView::npos) return false;
  for (const char16_t c : name) {
    if (c < 0x20) return false;
  }
  return true;
}

Text Win32FileSystem::nameKey(TextView name) {
  Text key;
  nameKeyInto(name, key);
  return key;
}

void Win32FileSystem::nameKeyInto(TextView name, Text& key) {
  // The Win32 path rules drop trailing dots and spaces from a name ("b." is "b"), and the volume
  // matches letters without regard to case, each UTF-16 unit to one upper-case unit.
  std::size_t length = name.size();
  while (length > 0 && (name[length - 1] == u'.' || name[length - 1] == u' ')) --length;
  key.assign(name.substr(0, length));
  bool ascii = true;
  for (char16_t& c : key) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    ascii = ascii && c < 0x80;
  }
  if (ascii || key.empty()) return;
  std::wstring upper(key.size(), L'\0');
  const std::wstring wide = toWide(key);
  const int mapped = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), static_cast<int>(wide.size()),
                                   upper.data(), static_cast<int>(upper.size()), nullptr, nullptr, 0);
  if (mapped == static_cast<int>(upper.size())) key = fromWide(upper);
}

}  // namespace orvalis
