// The rows of a list found again by the files a walk meets: a file's path relative to the job's
// folder ("\" between folders) finds the row naming it, as the volume matches names, each part
// composed (NFC) first, so a list typed on another system still names the file. Rows the walk
// never met are the files the list names that are not there.
//
//   NameListIndex index(read.list, volume.names(), textServices);
//   walk: if (!index.namesSomethingIn(folder)) do not enter it;
//         std::size_t row = index.find(relativePath);   // NameListIndex::kNone when unlisted
//   after the walk: index.unmet() -> "一覧の N 行目: <old> はありません。"
//
// Only each row's hash is held, eight bytes a row beside the list; a lookup keys the few rows
// whose hashes meet again to be sure, and so does the search for files listed twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/name_list/name_list.h"
#include "engine/text.h"

namespace orvalis {

class NameListIndex {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  NameListIndex(const NameList& list, const VolumeNames& names, const TextServices& textServices);

  // The row naming the file at relativePath, marked met; kNone when no row names it. Where two
  // rows name one file (refuseFilesListedTwice refuses those), the first.
  std::size_t find(TextView relativePath);
  // Whether a row names a file inside the folder at relativePath ("" for the job's folder), at
  // any depth: the walk need go into no other folder. It may say so of a folder none names
  // (two hashes meeting), never the other way round.
  bool namesSomethingIn(TextView relativeFolder) const;
  // The rows find() never met, in list order.
  std::vector<std::size_t> unmet() const;
  // Rows naming a file an earlier row names, as the volume compares names after NFC, as
  // ListedTwice refusals appended to refusals.
  void refuseFilesListedTwice(std::vector<RowRefusal>& refusals) const;

 private:
  struct Entry {
    std::uint32_t hash;  // of the row's key
    std::uint32_t row;
    friend bool operator<(const Entry& a, const Entry& b) { return a.hash != b.hash ? a.hash < b.hash : a.row < b.row; }
  };
  Text keyOf(TextView path) const;
  // The first entry of the rows whose keys hash as key does.
  std::vector<Entry>::const_iterator firstOf(TextView key) const;

  const NameList& list_;
  const VolumeNames& names_;
  const TextServices& textServices_;
  std::vector<Entry> rows_;  // sorted
  std::vector<std::uint32_t> folders_;  // hashes of the keys of every folder on a row's way, sorted
  std::vector<bool> met_;
};

}  // namespace orvalis
