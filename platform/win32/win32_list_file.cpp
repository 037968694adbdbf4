/*
 * Reads a list file in pieces and writes one whole. A reader is opened first, then read until
 * read() gives 0, and restart() goes back to the beginning for another pass. Failures while
 * reading stick in failed_, whereas open() and writeWholeFile() report theirs as a ListFileResult.
 */
#include "platform/win32/win32_list_file.h"

#include <algorithm>

#include "platform/win32/path_form.h"
#include "platform/win32/write_all.h"

namespace orvalis::win32 {

ListFileReader::~ListFileReader() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

ListFileResult ListFileReader::open(const std::wstring& path) {
  const std::wstring apiPath = pathForApi(path);
  if (apiPath.empty()) return ListFileResult::NotFound;
  file_ = CreateFileW(apiPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file_ == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ListFileResult::NotFound : ListFileResult::Failed;
  }
  LARGE_INTEGER size{};
  ListFileResult result = ListFileResult::Done;
  // A pipe or device has no dependable size to hold against kLongestList, so anything but a disk
  // file is refused.
  if (!GetFileSizeEx(file_, &size) || GetFileType(file_) != FILE_TYPE_DISK) {
    result = ListFileResult::Failed;
  } else if (static_cast<std::uint64_t>(size.QuadPart) > kLongestList) {
    result = ListFileResult::TooLarge;
  }
  if (result != ListFileResult::Done) {
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
  }
  return result;
}

// 0 means the end or a failure; failed() tells them apart. After a failure each further read gives
// 0, and restart() doesn't clear it.
std::size_t ListFileReader::read(char* into, std::size_t room) {
  if (file_ == INVALID_HANDLE_VALUE || failed_) return 0;
  DWORD got = 0;
  if (!ReadFile(file_, into, static_cast<DWORD>(std::min<std::size_t>(room, 1u << 30)), &got, nullptr)) {
    failed_ = true;
    return 0;
  }
  return got;
}

void ListFileReader::restart() {
  LARGE_INTEGER start{};
  if (file_ == INVALID_HANDLE_VALUE || !SetFilePointerEx(file_, start, nullptr, FILE_BEGIN)) failed_ = true;
}

ListFileResult writeWholeFile(const std::wstring& path, std::string_view bytes, bool replace) {
  const std::wstring apiPath = pathForApi(path);
  if (apiPath.empty()) return ListFileResult::Failed;
  // The temporary name lies in the same folder, so the move at the end is a rename within one
  // volume.
  const std::wstring target = replace ? apiPath + L".orvalis-new" : apiPath;
  // CREATE_NEW tests and creates in one step, so a file that appears just before the call is still
  // not overwritten. CREATE_ALWAYS may reuse a temporary file left by an interrupted run.
  const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, replace ? CREATE_ALWAYS : CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return !replace && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) ? ListFileResult::Exists
                                                                                     : ListFileResult::Failed;
  }
  const bool written = writeAll(file, bytes);
  // Closed before the move, because this handle shares nothing and would block the rename.
  const bool closed = CloseHandle(file) != 0;
  if (!written || !closed ||
      (replace && !MoveFileExW(target.c_str(), apiPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))) {
    // Without replace, target is the file this call has just created, so deleting it can't remove
    // an earlier one.
    DeleteFileW(target.c_str());
    return ListFileResult::Failed;
  }
  return ListFileResult::Done;
}

}  // namespace orvalis::win32
