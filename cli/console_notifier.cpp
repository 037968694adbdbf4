#include "console_notifier.h"

#include "console.h"

namespace orvalis::cli {

// The failed-rename warning lists engine paths; they are shown as the platform spells them.
void ConsoleNotifier::showWarning(const Text& message) {
  writeLine(Stream::Error, displayPath(message));
}

void ConsoleNotifier::showCompletion(const Text& message) { writeLine(Stream::Output, message); }

}  // namespace orvalis::cli
