// The names a paste puts onto the selected rows of the workbench, from the text on the clipboard
// as a spreadsheet's column or a text editor leaves it there: one name a line, lines ended by
// CRLF, LF or CR; the end of the last line makes no line of its own (a spreadsheet ends every
// row it copies); a line holding tabs (several columns copied) gives its last cell, the new
// name beside the old. Names are kept as they are, spaces included.
//
// Pure, so that what a paste gives is decided in one place and tested without a window.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/text.h"

namespace orvalis::ui {

std::vector<Text> pastedNames(TextView clipboard);

// What the summary says when the lines pasted are not as many as the rows selected, and nothing
// changes.
Text pastedCountMismatch(std::size_t names, std::size_t rows);

}  // namespace orvalis::ui
