// The new name of one file: searchText replaced by replacementText, the first occurrence only
// or, with replaceAll, every occurrence from left to right.
//
// The match is exact (UTF-16 code units, letter case matters). After a replacement the scan
// resumes behind the inserted text, so what a replacement produced is never searched again:
// "aba" with "a" -> "aa" everywhere gives "aabaa". An empty search text puts the replacement in
// front of the name once, with or without replaceAll.
#pragma once

#include "name_span.h"
#include "text.h"

namespace orvalis {

Text rewriteName(TextView name, TextView searchText, TextView replacementText, bool replaceAllOn);
// The same into result, whose room is used again: a walk works out a new name for every file.
// replaced, when given, is told where in result each non-empty replacement went.
void rewriteNameInto(TextView name, TextView searchText, TextView replacementText, bool replaceAllOn, Text& result,
                     NameSpans* replaced = nullptr);

}  // namespace orvalis
