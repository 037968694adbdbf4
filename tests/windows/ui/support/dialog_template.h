// A dialog template as built into a program's resources (the DLGTEMPLATEEX form the resource
// compiler writes for DIALOGEX), read back control by control, so a test can hold it against
// the layout the program is meant to have.
#pragma once

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

namespace orvalis::e2e {

struct TemplateControl {
  int id;
  std::wstring windowClass;  // a predefined class as its ordinal: "#128" button, "#129" edit, ...
  DWORD style;
  std::wstring text;
  short x, y, cx, cy;
  bool operator==(const TemplateControl&) const = default;
};

void PrintTo(const TemplateControl& control, std::ostream* out);

struct DialogTemplate {
  DWORD style = 0;
  short cx = 0, cy = 0;
  std::wstring caption, font;
  WORD pointSize = 0;
  std::vector<TemplateControl> controls;  // in template order, which is the Tab order
};

// Template id of module; a test failure and an empty template when it is missing or not in the
// extended form.
DialogTemplate readDialogTemplate(HMODULE module, int id);

}  // namespace orvalis::e2e
