// A wildcard pattern of the engine's own, the same on every platform: "*" stands for any run of
// characters (none included), "?" for exactly one character (a surrogate pair is one), and
// every other character for itself, "[" included. A pattern matches a whole name, never a
// part of one.
//
//   WildcardPattern pattern(volume.names().nameKey(u"IMG_*"));
//   pattern.matches(volume.names().nameKey(name));
//
// Both sides are the volume's name keys, so letters match as the volume compares names. The
// match never backtracks more than once per position: a run of "*" is one "*", the parts
// between them are each taken at their first place, and a pattern longer than the name is
// refused at once; its time is at most the name's length times the pattern's, whatever the
// pattern.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/text.h"

namespace orvalis {

class WildcardPattern {
 public:
  explicit WildcardPattern(TextView pattern);
  bool matches(TextView name) const;

 private:
  // The pattern without its stars: the parts between them, end to end. A star stood before a
  // part that starts after the first, and after the last part when the pattern ended in one.
  struct Part {
    std::size_t start;
    std::size_t length;
  };
  // The end of part when it matches name at at (within limit), or npos.
  std::size_t matchAt(const Part& part, TextView name, std::size_t at, std::size_t limit) const;
  // The start of part when it matches name ending at end (not before from), or npos.
  std::size_t matchEndingAt(const Part& part, TextView name, std::size_t from, std::size_t end) const;

  Text units_;
  std::vector<Part> parts_;
  bool hasStar_ = false;
  bool starFirst_ = false;
  bool starLast_ = false;
  std::size_t shortest_ = 0;  // the fewest units a name it matches has
};

}  // namespace orvalis
