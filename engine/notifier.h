// How a run speaks to the user: warnings (each failure the run reports) and the one completion
// message. The window program shows them as message boxes owned by its main window.
#pragma once

#include "text.h"

namespace orvalis {

class Notifier {
 public:
  virtual ~Notifier() = default;
  // Returns once the user has seen the message.
  virtual void showWarning(const Text& message) = 0;
  virtual void showCompletion(const Text& message) = 0;
};

}  // namespace orvalis
