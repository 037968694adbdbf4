#include "settings/settings_save.h"

#include <string>
#include <utility>

#include "settings/profile_file.h"
#include "settings/settings_file.h"
#include "settings/unicode_profile.h"

namespace orvalis::settings {
namespace {

struct Save {
  bool open = false;
  bool failed = false;
  bool fileExisted = false;
  bool unicode = false;
  std::wstring file;
  std::wstring copy;
};

Save& currentSave() {
  static Save save;
  return save;
}

ProfileWriter& profileWriter() {
  static ProfileWriter writer = WritePrivateProfileStringW;
  return writer;
}

// Beside the file, so that replacing it is a rename within one folder, and exactly as long as
// its path: the profile API takes paths shorter than MAX_PATH only, and the settings path may
// already be close to that.
std::wstring copyPathFor(const std::wstring& file) {
  std::wstring copy = file;
  copy.back() = copy.back() == L'~' ? L'_' : L'~';
  return copy;
}

// Fills the copy with what the file holds now, so every section and key the save does not
// write survives it. A file that cannot be read in full cannot be saved without losing what it
// holds, so it is not saved at all.
bool startCopy(Save& save) {
  std::string bytes;
  const DWORD attributes = GetFileAttributesW(save.file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
  } else {
    // A folder cannot become a file, and a read-only file is one its owner keeps as it is
    // (Wine would let a rename replace it; Windows would not).
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return false;
    save.fileExisted = true;
    if (!readWholeFile(save.file, bytes)) return false;
  }
  // An empty file is a missing one: new files start as UTF-16.
  if (bytes.empty()) bytes = kUnicodeMark;
  save.unicode = isUnicodeProfile(bytes);
  // The profile API's copy in memory may be of a copy an earlier save left behind.
  forgetCachedProfile(save.copy);
  return writeWholeFile(save.copy, bytes);
}

bool fitsTheCopy(const Save& save, const std::wstring& section, const std::wstring& key,
                 const std::wstring& value) {
  return save.unicode ||
         (fitsAnsiCodePage(section) && fitsAnsiCodePage(key) && fitsAnsiCodePage(value));
}

// The settings path may name the file by its short name; a rename onto that name would make
// it the file's only name, and the next start, which looks for the long one, would not find
// the file. The long form may pass MAX_PATH, which MoveFileExW takes only as "\\?\".
std::wstring longFormOf(const std::wstring& file) {
  const DWORD needed = GetLongPathNameW(file.c_str(), nullptr, 0);
  if (needed == 0) return file;
  std::wstring path(needed, L'\0');
  const DWORD length = GetLongPathNameW(file.c_str(), path.data(), needed);
  if (length == 0 || length >= needed) return file;
  path.resize(length);
  if (path.size() < MAX_PATH) return path;
  if (path.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + path.substr(2);
  return L"\\\\?\\" + path;
}

// One rename within the folder, which the volume does in one step (ReplaceFileW would not do:
// Wine's moves the old file aside first, and a program ended in between leaves no file). A file
// that did not exist is put in place by a rename that replaces nothing, so one that appeared
// in the meantime, which the copy does not hold, is never lost.
bool putInPlace(const Save& save) {
  const DWORD replace = save.fileExisted ? MOVEFILE_REPLACE_EXISTING : 0;
  return MoveFileExW(save.copy.c_str(), longFormOf(save.file).c_str(),
                     replace | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

void beginSave() {
  Save& save = currentSave();
  if (save.open) removeFile(save.copy);
  save = Save{};
  if (settingsPath().empty()) return;
  save.open = true;
  save.file = settingsPath();
  save.copy = copyPathFor(save.file);
  save.failed = !startCopy(save);
}

bool commitSave() {
  const Save save = std::exchange(currentSave(), Save{});
  if (!save.open) return true;
  // Whatever of the copy the profile API still holds in memory goes to the disk first.
  forgetCachedProfile(save.copy);
  const bool saved = !save.failed && flushToDisk(save.copy) && putInPlace(save);
  if (!saved) removeFile(save.copy);
  forgetCachedProfile(save.file);
  return saved;
}

void showSettingsNotSaved(HWND owner) {
  MessageBoxW(owner, L"設定を保存できませんでした。", L"Orvalis", MB_OK | MB_ICONEXCLAMATION);
}

void useProfileWriter(ProfileWriter writer) {
  profileWriter() = writer ? writer : WritePrivateProfileStringW;
}

bool saveIsOpen() { return currentSave().open; }

void writeIntoSave(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
  Save& save = currentSave();
  if (!save.open || save.failed) return;
  if (!fitsTheCopy(save, section, key, value)) {
    // Written as ANSI the text would come back with "?" in it: the copy becomes UTF-16 first,
    // keeping what it holds.
    if (!convertToUnicodeProfile(save.copy)) {
      save.failed = true;
      return;
    }
    save.unicode = true;
  }
  if (!profileWriter()(section.c_str(), key.c_str(), value.c_str(), save.copy.c_str())) {
    save.failed = true;
  }
}

}  // namespace orvalis::settings
