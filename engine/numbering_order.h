// Where numbering stands when the walk reaches each folder: the files the rule finds are
// numbered in the order a user reads the tree in Explorer, a folder's own files first, then its
// subfolders one by one, depth first, each in natural order. The rename pass walks in listing
// order instead, so this walk, made first, tells it how many numbered files come before each
// folder's own.
#pragma once

#include <atomic>
#include <cstdint>
#include <unordered_map>

#include "file_system.h"
#include "rename_rule.h"
#include "text.h"

namespace orvalis {

class TextServices;

// Which of a folder's entries take a number: a selected file that the rule finds.
class NumberedFiles {
 public:
  virtual ~NumberedFiles() = default;
  virtual bool takesNumber(const ListingEntry& entry) const = 0;
};

// The first number's place (from 0) of every folder of the tree under root, by its joined path.
// A folder that cannot be listed counts no files; a folder reached a second time through a link
// is not counted again. A stop request ends the walk between two entries, with what it found.
std::unordered_map<Text, std::uint64_t> firstNumberOfEachFolder(FileSystem& fileSystem, const Text& root,
                                                                const NumberedFiles& numbered,
                                                                const TextServices& services,
                                                                const std::atomic<bool>* stop);

}  // namespace orvalis
