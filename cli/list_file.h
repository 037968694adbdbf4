// The list file orvalis-cli reads names from or writes them to, through the platform's own file
// calls: a path as the user typed it (relative to the working folder, or whole).
//
// Reading refuses a file longer than a list may be (kLongestList) before reading any of it, so
// a list of a gibibyte costs neither the time nor the memory. Writing makes a new file, never
// touching an existing one unless told to replace it; a replaced file is written beside it first
// and put in its place in one step, so a failed write leaves the old list as it was.
#pragma once

#include <string>
#include <string_view>

#include "engine/text.h"

namespace orvalis::cli {

enum class ListFileResult {
  Done,
  NotFound,  // reading: nothing at the path
  TooLarge,  // reading: longer than kLongestList; nothing read
  Exists,    // writing without replace: something is at the path already; nothing written
  Failed,    // any other failure; nothing read, or the path left as it was
};

ListFileResult readListFile(const Text& path, std::string& bytes);
ListFileResult writeListFile(const Text& path, std::string_view bytes, bool replace);

}  // namespace orvalis::cli
