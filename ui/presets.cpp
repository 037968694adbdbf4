#include "ui/presets.h"

#include <string>

#include "settings/recent_lists.h"
#include "settings/settings_file.h"
#include "settings/settings_save.h"
#include "ui/main_window_state.h"
#include "ui/options.h"
#include "ui/preset_name_dialog.h"

namespace orvalis::ui {
namespace {

// The preset whose options the fields last took, or that they were last saved as: showing it
// again in the box is no new choice.
std::wstring lastChosen;

void putOnTop(const std::wstring& name) {
  settings::moveToFront(presetBox, name);
  SendMessageW(presetBox, CB_SETCURSEL, 0, 0);
}

}  // namespace

void savePreset(HWND mainWindow) {
  runPresetNameDialog(mainWindow);
  if (pendingPresetName.empty()) return;
  putOnTop(pendingPresetName);
  lastChosen = pendingPresetName;
  // "ReplaceAll" here, "ReplaceALl" in SystemSetting: the profile matches keys ignoring case,
  // so both name the same key and a recall finds either. The five keys are one save: a preset
  // is never left with only some of them.
  settings::beginSave();
  saveOptions(pendingPresetName, L"ReplaceAll");
  if (!settings::commitSave()) settings::showSettingsNotSaved(mainWindow);
}

void recallPreset(HWND) {
  const LRESULT index = SendMessageW(presetBox, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return;
  // Names read from the settings file are listed, and recalled, as they stand.
  const std::wstring name = settings::entryText(presetBox, static_cast<int>(index));

  restoreOptions(name);
  putOnTop(name);
  lastChosen = name;
}

void recallShownPreset(HWND mainWindow) {
  const LRESULT index = SendMessageW(presetBox, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return;
  if (settings::entryText(presetBox, static_cast<int>(index)) == lastChosen) return;
  recallPreset(mainWindow);
}

}  // namespace orvalis::ui
