// The terms for names of the tests' in-memory volumes, each a whole VolumeNames as a real
// volume gives it.
#pragma once

#include "engine/volume_names.h"

namespace orvalis::testing {

// Windows' matching as these tests need it: ASCII, full-width Latin and Latin-1 letters without
// regard to case (the engine folds only ASCII, which is the difference some tests show). Names
// are stored as asked; the reserved characters are refused, as on Windows.
const VolumeNames& windowsMatchingNames();
// Stores names as Win32 does besides: trailing dots and spaces dropped, device names ("CON",
// "nul.txt") and control characters refused, at most 255 UTF-16 units.
const VolumeNames& win32StoringNames();
// A POSIX volume's: names match exactly and are stored as asked.
const VolumeNames& exactNames();

// The fold windowsMatchingNames() and win32StoringNames() match names by.
Text windowsFolded(TextView name);

}  // namespace orvalis::testing
