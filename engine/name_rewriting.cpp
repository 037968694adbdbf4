#include "name_rewriting.h"

namespace orvalis {

Text rewriteName(TextView name, TextView searchText, TextView replacementText, bool replaceAllOn) {
  Text result;
  rewriteNameInto(name, searchText, replacementText, replaceAllOn, result);
  return result;
}

void rewriteNameInto(TextView name, TextView searchText, TextView replacementText, bool replaceAllOn, Text& result,
                     NameSpans* replaced) {
  result.assign(name);
  if (replaced) replaced->clear();
  Text::size_type position = 0;
  for (;;) {
    const Text::size_type found = result.find(searchText, position);
    if (found == Text::npos) break;
    result.replace(found, searchText.size(), replacementText);
    // Each replacement resumes the scan behind itself, so the spans come in order; one that
    // follows the last without a gap extends it.
    if (replaced && !replacementText.empty()) {
      if (!replaced->empty() && replaced->back().start + replaced->back().length == found) {
        replaced->back().length += replacementText.size();
      } else {
        replaced->push_back({found, replacementText.size()});
      }
    }
    // An empty search text is found again at every resume position and would grow the name for
    // ever; it matches once, in front of the name, as it does without replaceAll.
    if (!replaceAllOn || searchText.empty()) break;
    position = found + replacementText.size();
  }
}

}  // namespace orvalis
