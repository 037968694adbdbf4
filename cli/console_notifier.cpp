#include "console_notifier.h"

#include "console.h"
#include "progress_line.h"

namespace orvalis::cli {

// The warnings list engine paths; they are shown as the platform spells them.
void ConsoleNotifier::showWarning(const Text& message) {
  if (progress_) progress_->clear();
  writeLine(Stream::Error, displayPath(message));
}

void ConsoleNotifier::showCompletion(const Text& message) {
  if (progress_) progress_->clear();
  writeLine(Stream::Output, message);
}

}  // namespace orvalis::cli
