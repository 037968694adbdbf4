#include "name_list_index.h"

#include <algorithm>
#include <functional>

namespace orvalis {

NameListIndex::NameListIndex(const NameList& list, const VolumeNames& names, const TextServices& textServices)
    : list_(list), names_(names), textServices_(textServices), met_(list.size(), false) {
  const std::hash<TextView> hash;
  rows_.reserve(list.size());
  for (std::size_t row = 0; row < list.size(); ++row) {
    const Text key = keyOf(list.oldName(row));
    rows_.emplace_back(hash(key), static_cast<std::uint32_t>(row));
    // Every folder on the way: "a\b\c.jpg" is inside "" , "a" and "a\b".
    folders_.insert(hash(TextView()));
    for (std::size_t slash = key.find(u'\\'); slash != Text::npos; slash = key.find(u'\\', slash + 1)) {
      folders_.insert(hash(TextView(key).substr(0, slash)));
    }
  }
  std::sort(rows_.begin(), rows_.end());
}

Text NameListIndex::keyOf(TextView path) const { return listedPathKey(path, names_, textServices_); }

std::size_t NameListIndex::find(TextView relativePath) {
  const Text key = keyOf(relativePath);
  const std::size_t hashed = std::hash<TextView>()(key);
  auto candidate = std::lower_bound(rows_.begin(), rows_.end(), std::pair<std::size_t, std::uint32_t>{hashed, 0});
  for (; candidate != rows_.end() && candidate->first == hashed; ++candidate) {
    if (keyOf(list_.oldName(candidate->second)) != key) continue;
    met_[candidate->second] = true;
    return candidate->second;
  }
  return kNone;
}

bool NameListIndex::namesSomethingIn(TextView relativeFolder) const {
  return folders_.contains(std::hash<TextView>()(relativeFolder.empty() ? Text() : keyOf(relativeFolder)));
}

std::vector<std::size_t> NameListIndex::unmet() const {
  std::vector<std::size_t> rows;
  for (std::size_t row = 0; row < met_.size(); ++row) {
    if (!met_[row]) rows.push_back(row);
  }
  return rows;
}

}  // namespace orvalis
