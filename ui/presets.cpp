#include "ui/presets.h"

namespace orvalis::ui {

// Presets are not built yet: until they are, the Save button and choosing a preset do nothing.
void savePreset(HWND) {}

void recallPreset(HWND) {}

}  // namespace orvalis::ui
