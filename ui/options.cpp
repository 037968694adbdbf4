#include "ui/options.h"

#include <windows.h>

#include "settings/settings_file.h"
#include "ui/control_text.h"
#include "ui/main_window_state.h"

namespace orvalis::ui {

void restoreOptions(const std::wstring& section) {
  SetWindowTextW(extensionField, settings::readString(section, L"ext").c_str());
  // Flag and box are set together, because saveOptions and requestFromFields read only the flag.
  subfoldersOn = settings::readFlag(section, L"SubFolder") ? 1 : 0;
  setCheck(subfoldersBox, subfoldersOn);
  replaceAllOn = settings::readFlag(section, L"ReplaceALl") ? 1 : 0;
  setCheck(replaceAllBox, replaceAllOn);
  SetWindowTextW(searchField, settings::readString(section, L"findWord").c_str());
  SetWindowTextW(replacementField, settings::readString(section, L"replaceWord").c_str());
}

// Opens no save itself; savePreset calls this between beginSave and commitSave.
void saveOptions(const std::wstring& section, const wchar_t* replaceAllKey) {
  settings::writeString(section, L"ext", controlText(extensionField));
  settings::writeString(section, L"findWord", controlText(searchField));
  settings::writeString(section, L"replaceWord", controlText(replacementField));
  settings::writeFlag(section, L"SubFolder", subfoldersOn != 0);
  settings::writeFlag(section, replaceAllKey, replaceAllOn != 0);
}

}  // namespace orvalis::ui
