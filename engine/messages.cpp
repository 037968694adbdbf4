#include "messages.h"

#include <algorithm>
#include <string>

namespace orvalis::messages {

Text failedRenamesMessage(std::span<const Text> failedPaths) {
  Text message(kRenameFailed);
  const std::size_t shown = std::min(failedPaths.size(), kFailedPathsShown);
  for (std::size_t i = 0; i < shown; ++i) message.append(u"\n").append(failedPaths[i]);
  if (failedPaths.size() > shown) {
    const std::string count = std::to_string(failedPaths.size() - shown);
    message.append(u"\nほか ").append(count.begin(), count.end()).append(u" 件");
  }
  return message;
}

}  // namespace orvalis::messages
