/*
 * Finds the extension in one forward pass that remembers the latest dot and forgets it at a space
 * or backslash.
 */
#include "extension.h"

namespace orvalis {

TextView findExtension(TextView name) {
  TextView::size_type lastDot = TextView::npos;
  for (TextView::size_type i = 0; i < name.size(); ++i) {
    // In "v1.2 final.txt" the dot at index 2 is dropped at the space, and the one at index 10 then
    // gives ".txt".
    if (name[i] == u'\\' || name[i] == u' ') {
      lastDot = TextView::npos;
    } else if (name[i] == u'.') {
      lastDot = i;
    }
  }
  // The dot is part of the result. With no dot left the view has size 0, so a caller that cuts the
  // extension's length off the name keeps the whole name.
  return lastDot == TextView::npos ? TextView{} : name.substr(lastDot);
}

}  // namespace orvalis
