/*
 * Shows each message in a modal box with an OK button, so the caller waits until it is closed;
 * only warnings carry an icon.
 */
#include "platform/win32/message_box_notifier.h"

#include "platform/win32/wide_text.h"

namespace orvalis {

namespace {

constexpr wchar_t kCaption[] = L"Orvalis";

}  // namespace

void MessageBoxNotifier::showWarning(const Text& message) {
  MessageBoxW(owner_, toWide(message).c_str(), kCaption, MB_OK | MB_ICONEXCLAMATION);
}

void MessageBoxNotifier::showCompletion(const Text& message) {
  MessageBoxW(owner_, toWide(message).c_str(), kCaption, MB_OK);
}

}  // namespace orvalis
