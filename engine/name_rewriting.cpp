#include "name_rewriting.h"

namespace orvalis {

Text rewriteName(TextView name, TextView searchText, TextView replacementText, bool replaceAllOn) {
  Text result;
  rewriteNameInto(name, searchText, replacementText, replaceAllOn, result);
  return result;
}

void rewriteNameInto(TextView name, TextView searchText, TextView replacementText, bool replaceAllOn, Text& result) {
  result.assign(name);
  Text::size_type position = 0;
  for (;;) {
    const Text::size_type found = result.find(searchText, position);
    if (found == Text::npos) break;
    result.replace(found, searchText.size(), replacementText);
    // An empty search text is found again at every resume position and would grow the name for
    // ever; it matches once, in front of the name, as it does without replaceAll.
    if (!replaceAllOn || searchText.empty()) break;
    position = found + replacementText.size();
  }
}

}  // namespace orvalis
