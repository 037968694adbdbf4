// The engine's notifier for orvalis-cli: each warning is a line (or several) on standard error,
// the completion message a line on standard output. Nothing waits for a user. A progress line
// on the terminal, if there is one, is taken away before each message.
#pragma once

#include "engine/notifier.h"

namespace orvalis::cli {

class ProgressLine;

class ConsoleNotifier final : public Notifier {
 public:
  explicit ConsoleNotifier(ProgressLine* progress = nullptr) : progress_(progress) {}
  void showWarning(const Text& message) override;
  void showCompletion(const Text& message) override;

 private:
  ProgressLine* progress_;
};

}  // namespace orvalis::cli
