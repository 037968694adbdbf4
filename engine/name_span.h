// A run of a name's UTF-16 units, for saying which characters of a new name the rename rule
// wrote (rename_rule.h): length units from start.
#pragma once

#include <cstddef>
#include <vector>

namespace orvalis {

struct NameSpan {
  std::size_t start = 0;
  std::size_t length = 0;
  friend bool operator==(const NameSpan&, const NameSpan&) = default;
};

// In order, none empty, none touching or overlapping another.
using NameSpans = std::vector<NameSpan>;

}  // namespace orvalis
