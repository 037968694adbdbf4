// One rename job as the user asked for it, built fresh for every run.
#pragma once

#include "text.h"

namespace orvalis {

struct RenameRequest {
  Text folder{};           // as typed, not trimmed
  Text extensionFilter{};  // empty selects every file; "jpg" and ".jpg" select the same
  Text searchText{};
  Text replacementText{};
  bool subfoldersOn = false;
  bool replaceAllOn = false;
};

}  // namespace orvalis
