/*
 * Hands both list file operations to the Win32 reader and writer, with the path as wide text; the
 * caller's pointer receives the reader only when opening gave Done.
 */
#include "list_file.h"

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_list_file.h"

namespace orvalis::cli {

ListFileResult openListFile(const Text& path, std::unique_ptr<ListBytes>& file) {
  auto reader = std::make_unique<win32::ListFileReader>();
  const ListFileResult result = reader->open(toWide(path));
  if (result == ListFileResult::Done) file = std::move(reader);
  return result;
}

ListFileResult writeListFile(const Text& path, std::string_view bytes, bool replace) {
  return win32::writeWholeFile(toWide(path), bytes, replace);
}

}  // namespace orvalis::cli
