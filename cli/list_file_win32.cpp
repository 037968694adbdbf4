#include "list_file.h"

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_list_file.h"

namespace orvalis::cli {

namespace {

ListFileResult resultOf(win32::FileResult result) {
  switch (result) {
    case win32::FileResult::Done: return ListFileResult::Done;
    case win32::FileResult::NotFound: return ListFileResult::NotFound;
    case win32::FileResult::TooLarge: return ListFileResult::TooLarge;
    case win32::FileResult::Exists: return ListFileResult::Exists;
    case win32::FileResult::Failed: break;
  }
  return ListFileResult::Failed;
}

}  // namespace

ListFileResult openListFile(const Text& path, std::unique_ptr<ListBytes>& file) {
  auto reader = std::make_unique<win32::ListFileReader>();
  const ListFileResult result = resultOf(reader->open(toWide(path)));
  if (result == ListFileResult::Done) file = std::move(reader);
  return result;
}

ListFileResult writeListFile(const Text& path, std::string_view bytes, bool replace) {
  return resultOf(win32::writeWholeFile(toWide(path), bytes, replace));
}

}  // namespace orvalis::cli
