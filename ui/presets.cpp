#include "ui/presets.h"

#include <string>

#include "settings/recent_lists.h"
#include "settings/settings_file.h"
#include "settings/settings_save.h"
#include "ui/main_window_state.h"
#include "ui/options.h"
#include "ui/preset_name_dialog.h"
#include "ui/preview_command.h"
#include "ui/preview_settings.h"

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
  // Saved over a preset of the workbench's: from now on the main window's, recalled as one.
  if (isWorkbenchPreset(pendingPresetName)) settings::writeFlag(pendingPresetName, L"workbenchPreset", false);
  if (!settings::commitSave()) settings::showSettingsNotSaved(mainWindow);
}

bool recallPreset(HWND mainWindow) {
  const LRESULT index = SendMessageW(presetBox, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return false;
  // Names read from the settings file are listed, and recalled, as they stand.
  const std::wstring name = settings::entryText(presetBox, static_cast<int>(index));

  restoreOptions(name);
  putOnTop(name);
  lastChosen = name;
  if (!isWorkbenchPreset(name)) {
    turnWorkbenchOptionsOff();
    return false;
  }
  recallWorkbenchOptions(name);
  const WorkbenchSelection selection = readWorkbenchSelection(name);
  previewFromFields(mainWindow, &selection);
  return true;
}

bool recallShownPreset(HWND mainWindow) {
  const LRESULT index = SendMessageW(presetBox, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return false;
  if (settings::entryText(presetBox, static_cast<int>(index)) == lastChosen) return false;
  return recallPreset(mainWindow);
}

std::wstring askPresetName(HWND owner) {
  runPresetNameDialog(owner);
  if (pendingPresetName.empty()) return {};
  putOnTop(pendingPresetName);
  lastChosen = pendingPresetName;
  return pendingPresetName;
}

}  // namespace orvalis::ui
