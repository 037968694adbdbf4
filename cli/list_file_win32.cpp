#include "list_file.h"

#include <windows.h>

#include <algorithm>

#include "engine/name_list/name_list.h"
#include "platform/win32/path_form.h"
#include "platform/win32/wide_text.h"

namespace orvalis::cli {

namespace {

bool writeAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

ListFileResult readListFile(const Text& path, std::string& bytes) {
  const std::wstring apiPath = win32::pathForApi(toWide(path));
  if (apiPath.empty()) return ListFileResult::NotFound;
  const HANDLE file = CreateFileW(apiPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ListFileResult::NotFound
                                                                          : ListFileResult::Failed;
  }
  ListFileResult result = ListFileResult::Done;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || GetFileType(file) != FILE_TYPE_DISK) {
    result = ListFileResult::Failed;
  } else if (static_cast<std::uint64_t>(size.QuadPart) > kLongestList) {
    result = ListFileResult::TooLarge;
  } else {
    bytes.assign(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
      DWORD got = 0;
      if (!ReadFile(file, bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled), &got, nullptr) ||
          got == 0) {
        break;
      }
      filled += got;
    }
    bytes.resize(filled);
  }
  CloseHandle(file);
  if (result != ListFileResult::Done) bytes.clear();
  return result;
}

ListFileResult writeListFile(const Text& path, std::string_view bytes, bool replace) {
  const std::wstring apiPath = win32::pathForApi(toWide(path));
  if (apiPath.empty()) return ListFileResult::Failed;
  const std::wstring target = replace ? apiPath + L".orvalis-new" : apiPath;
  const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, replace ? CREATE_ALWAYS : CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return !replace && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) ? ListFileResult::Exists
                                                                                     : ListFileResult::Failed;
  }
  const bool written = writeAll(file, bytes);
  const bool closed = CloseHandle(file) != 0;
  if (!written || !closed ||
      (replace && !MoveFileExW(target.c_str(), apiPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))) {
    DeleteFileW(target.c_str());
    return ListFileResult::Failed;
  }
  return ListFileResult::Done;
}

}  // namespace orvalis::cli
