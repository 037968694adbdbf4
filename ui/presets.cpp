#include "ui/presets.h"

#include <string>

#include "settings/recent_lists.h"
#include "settings/settings_file.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"
#include "ui/preset_name_dialog.h"

namespace orvalis::ui {
namespace {

void putOnTop(const std::wstring& name) {
  settings::moveToFront(presetBox, name);
  SendMessageW(presetBox, CB_SETCURSEL, 0, 0);
}

}  // namespace

void savePreset(HWND mainWindow) {
  runPresetNameDialog(mainWindow);
  if (pendingPresetName.empty()) return;
  putOnTop(pendingPresetName);
  // "ReplaceAll" here, "ReplaceALl" in SystemSetting: the profile matches keys ignoring case,
  // so both name the same key and a recall finds either.
  settings::writeString(pendingPresetName, L"ext", controlText(extensionField));
  settings::writeString(pendingPresetName, L"findWord", controlText(searchField));
  settings::writeString(pendingPresetName, L"replaceWord", controlText(replacementField));
  settings::writeFlag(pendingPresetName, L"SubFolder", subfoldersOn != 0);
  settings::writeFlag(pendingPresetName, L"ReplaceAll", replaceAllOn != 0);
}

void recallPreset(HWND) {
  const LRESULT index = SendMessageW(presetBox, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return;
  // Names read from the settings file are listed, and recalled, as they stand.
  const std::wstring name = settings::entryText(presetBox, static_cast<int>(index));

  SetWindowTextW(extensionField, settings::readString(name, L"ext").c_str());
  subfoldersOn = settings::readFlag(name, L"SubFolder") ? 1 : 0;
  setCheck(subfoldersBox, subfoldersOn);
  replaceAllOn = settings::readFlag(name, L"ReplaceALl") ? 1 : 0;
  setCheck(replaceAllBox, replaceAllOn);
  SetWindowTextW(searchField, settings::readString(name, L"findWord").c_str());
  SetWindowTextW(replacementField, settings::readString(name, L"replaceWord").c_str());
  putOnTop(name);
}

}  // namespace orvalis::ui
