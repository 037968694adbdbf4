// The list file orvalis-cli reads names from or writes them to, through the platform's own file
// calls: a path as the user typed it (relative to the working folder, or whole).
//
// Reading refuses a file longer than a list may be (kLongestList) before reading any of it, so
// a list of a gibibyte costs neither the time nor the memory; a list is read a piece at a time
// (readNameList), so that its bytes are never held whole beside its rows. Writing makes a new file, never
// touching an existing one unless told to replace it; a replaced file is written beside it first
// and put in its place in one step, so a failed write leaves the old list as it was.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/name_list/name_list.h"
#include "engine/text.h"

namespace orvalis::cli {

// The file opened for readNameList, which reads it a piece at a time: file is set when Done.
ListFileResult openListFile(const Text& path, std::unique_ptr<ListBytes>& file);
// The whole file, for a list the program wrote and compares with what comes back.
ListFileResult readListFile(const Text& path, std::string& bytes);
ListFileResult writeListFile(const Text& path, std::string_view bytes, bool replace);

}  // namespace orvalis::cli
