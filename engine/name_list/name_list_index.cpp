#include "name_list_index.h"

#include <algorithm>
#include <functional>

namespace orvalis {

namespace {

// Four bytes of the key's hash are enough: rows whose hashes meet are told apart by their keys.
std::uint32_t hashOf(TextView key) {
  const std::size_t hash = std::hash<TextView>()(key);
  return static_cast<std::uint32_t>(hash ^ (static_cast<std::uint64_t>(hash) >> 32));
}

void sortUnique(std::vector<std::uint32_t>& hashes) {
  std::sort(hashes.begin(), hashes.end());
  hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
}

}  // namespace

NameListIndex::NameListIndex(const NameList& list, const VolumeNames& names, const TextServices& textServices)
    : list_(list), names_(names), textServices_(textServices), met_(list.size(), false) {
  rows_.reserve(list.size());
  // Every folder on the way: "a\b\c.jpg" is inside "", "a" and "a\b". Rows of one folder come
  // together as a rule, and the hashes are made unique whenever they have grown a lot.
  folders_.push_back(hashOf(TextView()));
  std::size_t uniqueFolders = 1;
  for (std::size_t row = 0; row < list.size(); ++row) {
    const Text key = keyOf(list.oldName(row));
    rows_.push_back(Entry{hashOf(key), static_cast<std::uint32_t>(row)});
    for (std::size_t slash = key.find(u'\\'); slash != Text::npos; slash = key.find(u'\\', slash + 1)) {
      const std::uint32_t folder = hashOf(TextView(key).substr(0, slash));
      if (folders_.back() != folder) folders_.push_back(folder);
    }
    if (folders_.size() > 2 * uniqueFolders + 1024) {
      sortUnique(folders_);
      uniqueFolders = folders_.size();
    }
  }
  sortUnique(folders_);
  folders_.shrink_to_fit();
  std::sort(rows_.begin(), rows_.end());
}

Text NameListIndex::keyOf(TextView path) const { return listedPathKey(path, names_, textServices_); }

std::vector<NameListIndex::Entry>::const_iterator NameListIndex::firstOf(TextView key) const {
  return std::lower_bound(rows_.begin(), rows_.end(), Entry{hashOf(key), 0});
}

std::size_t NameListIndex::find(TextView relativePath) {
  const Text key = keyOf(relativePath);
  const std::uint32_t hash = hashOf(key);
  for (auto candidate = firstOf(key); candidate != rows_.end() && candidate->hash == hash; ++candidate) {
    if (keyOf(list_.oldName(candidate->row)) != key) continue;
    met_[candidate->row] = true;
    return candidate->row;
  }
  return kNone;
}

bool NameListIndex::namesSomethingIn(TextView relativeFolder) const {
  return std::binary_search(folders_.begin(), folders_.end(),
                            hashOf(relativeFolder.empty() ? Text() : keyOf(relativeFolder)));
}

std::vector<std::size_t> NameListIndex::unmet() const {
  std::vector<std::size_t> rows;
  for (std::size_t row = 0; row < met_.size(); ++row) {
    if (!met_[row]) rows.push_back(row);
  }
  return rows;
}

void NameListIndex::refuseFilesListedTwice(std::vector<RowRefusal>& refusals) const {
  std::vector<std::pair<std::uint32_t, Text>> meeting;
  for (auto run = rows_.begin(); run != rows_.end();) {
    auto end = run + 1;
    while (end != rows_.end() && end->hash == run->hash) ++end;
    if (end - run > 1) {
      // The few rows whose hashes meet are keyed again, in list order (the entries' order within
      // one hash): each is refused for the first earlier row with its key.
      meeting.clear();
      for (auto entry = run; entry != end; ++entry) meeting.emplace_back(entry->row, keyOf(list_.oldName(entry->row)));
      for (std::size_t later = 1; later < meeting.size(); ++later) {
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
          if (meeting[earlier].second != meeting[later].second) continue;
          const std::uint32_t row = meeting[later].first;
          refusals.push_back(RowRefusal{RowProblem::ListedTwice, list_.line(row), list_.oldName(row),
                                        list_.newName(row), list_.line(meeting[earlier].first)});
          break;
        }
      }
    }
    run = end;
  }
}

}  // namespace orvalis
