// The engine's notifier for orvalis-cli: each warning is a line (or several) on standard error,
// the completion message a line on standard output. Nothing waits for a user.
#pragma once

#include "engine/notifier.h"

namespace orvalis::cli {

class ConsoleNotifier final : public Notifier {
 public:
  void showWarning(const Text& message) override;
  void showCompletion(const Text& message) override;
};

}  // namespace orvalis::cli
