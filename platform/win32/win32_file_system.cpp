#include "platform/win32/win32_file_system.h"

#include <windows.h>
#include <shlwapi.h>

#include <utility>
#include <vector>

#include "platform/win32/path_form.h"
#include "platform/win32/wide_text.h"

namespace orvalis {

namespace {

std::optional<FolderIdentity> identityOfOpen(HANDLE folder) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(folder, &information)) return std::nullopt;
  return FolderIdentity{information.dwVolumeSerialNumber,
                        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

// One open handle lists the folder (GetFileInformationByHandleEx, the way FindFirstFileW lists
// it), so a walk opens each folder once per pass. Its entries carry their file ids: a subfolder
// that is no reparse point lives on its parent's volume under that id, which is its identity,
// and the walk, which lists a subfolder right after its entry, need not ask the volume (under
// Wine that query reads the mount table, a third of a millisecond a folder).
class Win32FolderListing final : public FolderListing {
 public:
  Win32FolderListing(HANDLE folder, Text path, std::optional<FolderIdentity> known,
                     Win32FileSystem::PendingFolder& pending)
      : folder_(folder), path_(std::move(path)), identity_(known), pending_(pending),
        buffer_(kBufferBytes / sizeof(LONGLONG)) {}
  ~Win32FolderListing() override { CloseHandle(folder_); }
  Win32FolderListing(const Win32FolderListing&) = delete;
  Win32FolderListing& operator=(const Win32FolderListing&) = delete;

  std::optional<FolderIdentity> folderIdentity() override {
    if (!identity_) identity_ = identityOfOpen(folder_);
    return identity_;
  }
  HANDLE handle() const { return folder_; }
  // The volume's file ids persist across renames and edits: each entry's id and creation time
  // name it, as its size and last-write time cannot.
  void useLastingIds() { lastingIds_ = true; }

  bool next(ListingEntry& entry) override {
    if (!current_ && !fill()) return false;
    const auto* found = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(current_);
    entry.name.assign(reinterpret_cast<const char16_t*>(found->FileName), found->FileNameLength / sizeof(WCHAR));
    entry.attributes = found->FileAttributes;
    entry.identity = FileIdentity{static_cast<std::uint64_t>(found->EndOfFile.QuadPart),
                                  static_cast<std::uint64_t>(found->LastWriteTime.QuadPart)};
    if (lastingIds_ && identity_) {
      entry.identity.lasting = true;
      entry.identity.volume = identity_->volume;
      entry.identity.index = static_cast<std::uint64_t>(found->FileId.QuadPart);
      entry.identity.birth = static_cast<std::uint64_t>(found->CreationTime.QuadPart);
    }
    const DWORD kind = found->FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    if (kind == FILE_ATTRIBUTE_DIRECTORY && identity_) {
      pending_.path.assign(path_).append(1, u'\\').append(entry.name);
      pending_.identity = FolderIdentity{identity_->volume, static_cast<std::uint64_t>(found->FileId.QuadPart)};
    }
    current_ = found->NextEntryOffset == 0 ? nullptr : current_ + found->NextEntryOffset;
    return true;
  }

 private:
  static constexpr std::size_t kBufferBytes = 64 * 1024;

  // The next batch of entries; false once there is none, or the folder cannot be read on.
  bool fill() {
    if (ended_) return false;
    const FILE_INFO_BY_HANDLE_CLASS batch = first_ ? FileIdBothDirectoryRestartInfo : FileIdBothDirectoryInfo;
    first_ = false;
    if (!GetFileInformationByHandleEx(folder_, batch, buffer_.data(), static_cast<DWORD>(kBufferBytes))) {
      ended_ = true;
      return false;
    }
    current_ = reinterpret_cast<const char*>(buffer_.data());
    return true;
  }

  HANDLE folder_;
  Text path_;
  std::optional<FolderIdentity> identity_;
  Win32FileSystem::PendingFolder& pending_;
  std::vector<LONGLONG> buffer_;  // the entries need 8-byte alignment
  const char* current_ = nullptr;
  bool lastingIds_ = false;
  bool first_ = true;
  bool ended_ = false;
};

DWORD attributesOf(const Text& path) {
  const std::wstring apiPath = win32::pathForApi(toWide(path));
  if (apiPath.empty()) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(apiPath.c_str());
}

}  // namespace

std::unique_ptr<FolderListing> Win32FileSystem::openListing(const Text& folder) {
  std::wstring path = toWide(folder);
  // "C:" alone would be the drive's current folder; its joined paths ("C:\\name") are its root.
  if (path.ends_with(L':')) path.push_back(L'\\');
  const std::wstring apiPath = win32::pathForApi(path);
  if (apiPath.empty()) return nullptr;
  // Opened without FILE_FLAG_OPEN_REPARSE_POINT, so a link is listed (and identified) as the
  // folder it leads to; FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder at all.
  // Renames in the folder go on while it is open.
  const HANDLE handle = CreateFileW(apiPath.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  std::optional<FolderIdentity> known;
  if (pending_.identity && pending_.path == folder) known = pending_.identity;
  pending_.identity.reset();
  // The walk needs the identity of every folder it lists; asked for now, it lets this listing
  // pass its volume on to its subfolders.
  auto listing = std::make_unique<Win32FolderListing>(handle, folder, known, pending_);
  const std::optional<FolderIdentity> identity = listing->folderIdentity();
  if (identity && hasLastingIds(identity->volume, listing->handle())) listing->useLastingIds();
  return listing;
}

bool Win32FileSystem::hasLastingIds(std::uint64_t volume, void* folder) {
  for (const auto& [known, lasting] : lastingIds_) {
    if (known == volume) return lasting;
  }
  // Asked once per volume: NTFS and ReFS say so; FAT, exFAT and most shares, whose ids move with
  // a rename, do not.
  DWORD flags = 0;
  const bool lasting = GetVolumeInformationByHandleW(static_cast<HANDLE>(folder), nullptr, 0, nullptr, nullptr,
                                                     &flags, nullptr, 0) &&
                       (flags & FILE_SUPPORTS_OPEN_BY_FILE_ID) != 0;
  lastingIds_.emplace_back(volume, lasting);
  return lasting;
}

bool Win32FileSystem::exists(const Text& path) {
  return attributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

bool Win32FileSystem::isDirectory(const Text& path) {
  const DWORD attributes = attributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Only the working folder is put in front, so that a name the ordinary path form would change
// ("con", "photos.") is kept as typed; a path relative to a drive's own current folder
// ("D:photos") is left to the system, which keeps a current folder for each drive.
Text Win32FileSystem::wholePath(const Text& path) {
  const std::wstring typed = toWide(path);
  if (typed.empty()) return path;
  const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  const bool rootedOnNoDrive = separator(typed[0]) && !(typed.size() >= 2 && separator(typed[1]));
  if (!rootedOnNoDrive && !PathIsRelativeW(typed.c_str())) return path;
  const bool driveRelative = typed.size() >= 2 && typed[1] == L':';
  std::wstring whole;
  if (driveRelative) {
    whole.resize(GetFullPathNameW(typed.c_str(), 0, nullptr, nullptr));
    const DWORD length = GetFullPathNameW(typed.c_str(), static_cast<DWORD>(whole.size()), whole.data(), nullptr);
    if (length == 0 || length >= whole.size()) return path;
    whole.resize(length);
    return fromWide(whole);
  }
  whole.resize(GetCurrentDirectoryW(0, nullptr));
  const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(whole.size()), whole.data());
  if (length == 0 || length >= whole.size()) return path;
  whole.resize(length);
  if (rootedOnNoDrive) {
    // Rooted: on the working folder's drive ("C:"); beside a share, as it is.
    if (whole.size() >= 2 && whole[1] == L':') return fromWide(whole.substr(0, 2) + typed);
    return path;
  }
  if (whole.back() != L'\\') whole.push_back(L'\\');
  return fromWide(whole + typed);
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

// FindFirstFileExW on the path itself, which holds no wildcard (no Win32 name can), gives the
// entry as its folder lists it, on Windows and under Wine alike, and opens nothing: a file in
// use is read back as well as any.
std::optional<Text> Win32FileSystem::storedName(const Text& path) {
  const std::wstring apiPath = win32::pathForApi(toWide(path));
  if (apiPath.empty()) return std::nullopt;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileExW(apiPath.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(search);
  return fromWide(found.cFileName);
}

void Win32VolumeNames::toStoredName(Text& name) const {
  std::size_t length = name.size();
  while (length > 0 && (name[length - 1] == u'.' || name[length - 1] == u' ')) --length;
  name.resize(length);
}

bool Win32VolumeNames::acceptsName(TextView name) const {
  constexpr std::size_t kLongestName = 255;
  if (!acceptedAnywhere(name) || name.size() > kLongestName ||
      name.find_first_of(u":*?\"<>|") != TextView::npos) {
    return false;
  }
  for (const char16_t c : name) {
    if (c < 0x20) return false;
  }
  return !win32::isDeviceName(std::wstring_view(reinterpret_cast<const wchar_t*>(name.data()), name.size()));
}

void Win32VolumeNames::nameKeyInto(TextView name, Text& key) const {
  // The volume matches letters without regard to case, each UTF-16 unit to one upper-case unit.
  // Trailing dots and spaces stay: every path is handed over with its names as listed (see
  // path_form.h), so "b." and "b" are two entries, and a new name has lost them already
  // (toStoredName).
  key.assign(name);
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
