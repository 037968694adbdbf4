/*
 * Cuts a pattern at its stars once, in the constructor, and then tests names against the pieces. A
 * piece with no star before it is pinned to the front of the name, one with no star after it to
 * the back, and the rest are looked for from left to right in the gap between. Positions count
 * char16_t units throughout.
 */
#include "wildcard.h"

#include "engine/utf8.h"

namespace orvalis {

namespace {

constexpr std::size_t kNone = TextView::npos;

// Whether at falls between the two halves of a surrogate pair, where no character starts.
bool insidePair(TextView name, std::size_t at) {
  return at > 0 && at < name.size() && isLowSurrogate(name[at]) && isHighSurrogate(name[at - 1]);
}

}  // namespace

WildcardPattern::WildcardPattern(TextView pattern) {
  starFirst_ = !pattern.empty() && pattern.front() == u'*';
  starLast_ = !pattern.empty() && pattern.back() == u'*';
  std::size_t partStart = 0;
  for (const char16_t c : pattern) {
    if (c == u'*') {
      // A second star in a row finds no new units and adds no part: "a**b" gives the parts "a" and
      // "b".
      if (units_.size() > partStart) parts_.push_back(Part{partStart, units_.size() - partStart});
      partStart = units_.size();
      hasStar_ = true;
      continue;
    }
    units_.push_back(c);
  }
  // An empty or stars-only pattern still gets one part, of length 0, so parts_.front() is there
  // for matches().
  if (units_.size() > partStart || parts_.empty()) parts_.push_back(Part{partStart, units_.size() - partStart});
  // "?" takes a unit at least, and every other character exactly one.
  shortest_ = units_.size();
}

std::size_t WildcardPattern::matchAt(const Part& part, TextView name, std::size_t at, std::size_t limit) const {
  for (std::size_t i = part.start; i < part.start + part.length; ++i) {
    if (at >= limit) return kNone;
    const char16_t c = units_[i];
    if (c == u'?') {
      at += (isHighSurrogate(name[at]) && at + 1 < limit && isLowSurrogate(name[at + 1])) ? 2 : 1;
    } else if (name[at] == c) {
      ++at;
    } else {
      return kNone;
    }
  }
  return at;
}

std::size_t WildcardPattern::matchEndingAt(const Part& part, TextView name, std::size_t from, std::size_t end) const {
  std::size_t at = end;
  for (std::size_t i = part.start + part.length; i-- > part.start;) {
    if (at <= from) return kNone;
    const char16_t c = units_[i];
    if (c == u'?') {
      // A pair is taken only when both halves lie at or after from, so the front part's units are
      // not used twice.
      at -= (at >= from + 2 && isLowSurrogate(name[at - 1]) && isHighSurrogate(name[at - 2])) ? 2 : 1;
    } else if (name[at - 1] == c) {
      --at;
    } else {
      return kNone;
    }
  }
  return at;
}

bool WildcardPattern::matches(TextView name) const {
  if (name.size() < shortest_) return false;
  if (!hasStar_) return matchAt(parts_.front(), name, 0, name.size()) == name.size();
  std::size_t from = 0;
  std::size_t limit = name.size();
  std::size_t first = 0;
  std::size_t last = parts_.size();
  if (parts_.front().length == 0) last = 0;  // the pattern was stars only
  if (!starFirst_ && first < last) {
    from = matchAt(parts_[first], name, 0, limit);
    if (from == kNone) return false;
    ++first;
  }
  if (!starLast_ && first < last) {
    // With "a*b" and "axxb", from is 1 and limit becomes 3, leaving "xx" to the star.
    limit = matchEndingAt(parts_[last - 1], name, from, limit);
    if (limit == kNone) return false;
    --last;
  }
  // Between two stars a part may go anywhere; its first place leaves the most room to the rest.
  for (std::size_t part = first; part < last; ++part) {
    std::size_t end = kNone;
    for (std::size_t at = from; at < limit && end == kNone; ++at) {
      // A try from a pair's second half would let "?" take half a character.
      if (!insidePair(name, at)) end = matchAt(parts_[part], name, at, limit);
    }
    if (end == kNone) return false;
    from = end;
  }
  return true;
}

}  // namespace orvalis
