// The plan a run has just written, read back from its journal in plan order, one rename at a
// time: the rename pass carries out exactly what was recorded, and the plan of a tree of any
// size costs no more memory than one buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/journal/journal_file.h"
#include "engine/journal/journal_reader.h"

namespace orvalis::journal {

struct PlannedRename {
  std::uint64_t number = 0;  // from 1, in plan order
  Text oldPath;
  Text newPath;
  Text temporaryPath;  // a t record's: the first of a cycle of cycleFiles renames
  std::uint64_t cycleFiles = 0;
  FileIdentity identity{};
};

class PlanReading {
 public:
  // The plan's records lie between the two offsets of the file, ending with its "planned" line.
  PlanReading(JournalFile& file, std::uint64_t from, std::uint64_t to);

  // The next planned rename, numbered from 1; false once the plan has ended, or when it cannot
  // be read back as it was written (failed()).
  bool next(PlannedRename& rename);
  bool failed() const { return failed_; }

 private:
  bool nextLine(std::string_view& line);

  JournalFile& file_;
  std::uint64_t readTo_;
  std::uint64_t to_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t number_ = 0;
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace orvalis::journal
