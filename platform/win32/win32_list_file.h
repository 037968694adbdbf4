// A list file through the Win32 file calls, for orvalis-cli and the workbench alike: read a
// piece at a time as a list's bytes (readNameList), its size refused past kLongestList before
// any of it is read; written whole as a new file, or in place of an existing one in one step.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "engine/name_list/name_list.h"

namespace orvalis::win32 {

class ListFileReader final : public ListBytes {
 public:
  ListFileReader() = default;
  ListFileReader(const ListFileReader&) = delete;
  ListFileReader& operator=(const ListFileReader&) = delete;
  ~ListFileReader() override;

  // path as the user gave it (relative to the working folder, or whole).
  ListFileResult open(const std::wstring& path);
  std::size_t read(char* into, std::size_t room) override;
  void restart() override;
  bool failed() const override { return failed_; }

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  bool failed_ = false;
};

// bytes as the file at path. Without replace only a new file is made (Exists when something is
// there); with it, a file is written beside and put in the old one's place in one step, so a
// failed write leaves the old file as it was.
ListFileResult writeWholeFile(const std::wstring& path, std::string_view bytes, bool replace);

}  // namespace orvalis::win32
