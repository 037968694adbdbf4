// What the preview keeps from one opening to the next: the numbering values, the conversions,
// its size and its column widths, as it last had them. The texts and their three check boxes are
// not among them: they come from the main window each time.
//
// Read from the settings file's SystemSetting section when the main window starts, under keys
// named "workbench…", and written with the rest of the settings when it closes (the same save,
// so all or nothing); a program that never opened the preview writes none of them.
#pragma once

#include <array>
#include <string>

namespace orvalis::ui {

inline constexpr int kWorkbenchColumns = 4;

struct WorkbenchSettings {
  // The number fields as typed: digits only, or a default when the file held anything else.
  std::wstring numberStart = L"1";
  std::wstring numberStep = L"1";
  std::wstring numberWidth = L"1";
  bool numberPerFolder = false;
  // The choices of the four lists, 0 being 変えない.
  int widthChoice = 0;
  int kanaWidthChoice = 0;
  int scriptChoice = 0;
  int caseChoice = 0;
  bool nfc = false;
  bool extensionToo = false;
  // The dialog's outer size in pixels and the columns' widths in pixels at 96 DPI; 0 for the
  // template's own.
  int width = 0;
  int height = 0;
  std::array<int, kWorkbenchColumns> columns{};
};

// The values the preview opens with; it changes them as it closes.
WorkbenchSettings& workbenchSettings();
void loadWorkbenchSettings();
// Marks them to be written at the close.
void workbenchSettingsChanged();
// Into the save the close has open (settings_save.h); nothing when they were never changed.
void saveWorkbenchSettings();

}  // namespace orvalis::ui
