// The engine's notifier as the window program shows it: each warning in a modal message box
// with the exclamation icon (type 0x30) and the completion message in a plain one (type 0), both
// captioned "Orvalis" and owned by the window given, which is disabled while a box is open.
//
// Each call returns only once the user has closed the box.
#pragma once

#include <windows.h>

#include "engine/notifier.h"

namespace orvalis {

class MessageBoxNotifier final : public Notifier {
 public:
  explicit MessageBoxNotifier(HWND owner) : owner_(owner) {}

  void showWarning(const Text& message) override;
  void showCompletion(const Text& message) override;

 private:
  HWND owner_;
};

}  // namespace orvalis
