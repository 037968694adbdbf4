#include "console_notifier.h"

#include "console.h"

namespace orvalis::cli {

void ConsoleNotifier::showWarning(const Text& message) { writeLine(Stream::Error, message); }

void ConsoleNotifier::showCompletion(const Text& message) { writeLine(Stream::Output, message); }

}  // namespace orvalis::cli
