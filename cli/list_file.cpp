#include "list_file.h"

namespace orvalis::cli {

ListFileResult readListFile(const Text& path, std::string& bytes) {
  bytes.clear();
  std::unique_ptr<ListBytes> file;
  const ListFileResult opened = openListFile(path, file);
  if (opened != ListFileResult::Done) return opened;
  // A file that shrank while read is read as far as it went; one that grew, as far as the bound.
  char piece[1 << 16];
  while (const std::size_t got = file->read(piece, sizeof piece)) {
    if (bytes.size() + got > kLongestList) {
      bytes.clear();
      return ListFileResult::TooLarge;
    }
    bytes.append(piece, got);
  }
  if (!file->failed()) return ListFileResult::Done;
  bytes.clear();
  return ListFileResult::Failed;
}

}  // namespace orvalis::cli
