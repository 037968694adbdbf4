// Real folders for tests on the Win32 file API: each TempFolder is a fresh folder under
// GetTempPathW, removed with everything in it when the TempFolder goes.
//
// The helpers reach the disk through the long form ("\\?\" + full path) themselves, never
// through the adapter under test, so a deep tree can be built and read back at any depth.
// libstdc++'s std::filesystem gives up on such trees under mingw-w64, hence these few calls.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace orvalis::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Full path, no trailing backslash.
  const std::wstring& path() const { return path_; }
  // path() + "\" + relative.
  std::wstring at(std::wstring_view relative) const;

 private:
  std::wstring path_;
};

// These take full paths in the ordinary spelling and put "\\?\" in front themselves.
bool makeFolder(const std::wstring& path);
bool writeFile(const std::wstring& path, std::string_view content, DWORD attributes = 0);
// The file's last write, in seconds since 1970-01-01 00:00 UTC.
bool setModifiedTime(const std::wstring& path, long long unixSeconds);
// The file's content, or "<missing>" when it cannot be read.
std::string readFile(const std::wstring& path);
// The names in a folder, "." and ".." left out, sorted.
std::vector<std::wstring> namesIn(const std::wstring& folder);
void removeTree(const std::wstring& path);

}  // namespace orvalis::testing
