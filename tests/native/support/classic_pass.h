// The pass's options for a classic request, as the run builds them: the tests name the five
// fields, and the rule is made from them.
#pragma once

#include <memory>

#include "engine/folder_pass.h"
#include "engine/rename_rule.h"
#include "test_text_services.h"

namespace orvalis::testing {

struct ClassicJob {
  Text extensionFilter{};  // empty, or beginning with "."
  Text searchText{};
  Text replacementText{};
  bool subfoldersOn = false;
  bool replaceAllOn = false;
};

// With the platform's text services, as every caller of the pass has them.
inline PassOptions passOptionsFor(const ClassicJob& job) {
  RenameRequest request;
  request.searchText = job.searchText;
  request.replacementText = job.replacementText;
  request.replaceAllOn = job.replaceAllOn;
  return PassOptions{job.extensionFilter, job.subfoldersOn,
                     std::make_shared<const RenameRule>(request, &testTextServices())};
}

}  // namespace orvalis::testing
