// Keeps every message a run shows, in order, marked as a warning or as the completion message.
#pragma once

#include <string>
#include <vector>

#include "engine/notifier.h"

namespace orvalis::testing {

class RecordingNotifier final : public Notifier {
 public:
  void showWarning(const Text& message) override { shown.push_back(u"warning: " + message); }
  void showCompletion(const Text& message) override { shown.push_back(u"completion: " + message); }

  std::vector<Text> shown;
};

}  // namespace orvalis::testing
