// A fresh copy of the program in its own folder, with the main window's control ids and the
// checks every preset test makes on the preset box and the settings file.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "orvalis_process.h"
#include "preset_name_dialog_driver.h"
#include "settings_file_text.h"
#include "test_folder.h"

namespace orvalis::e2e {

using Lines = std::vector<std::wstring>;

constexpr int kFolder = 1001, kPreset = 1002, kExtension = 1004, kSubfolders = 1005,
              kSearch = 1006, kReplacement = 1007, kReplaceAll = 1009, kRun = 1;

class PresetsTest : public ::testing::Test {
 protected:
  TestFolder root;
  OrvalisProcess program{root.path()};

  void fillOptions(const std::wstring& extension, const std::wstring& search,
                   const std::wstring& replacement) const {
    program.setText(kExtension, extension);
    program.setText(kSearch, search);
    program.setText(kReplacement, replacement);
  }

  // Index of the preset box's selection, or -1 (CB_ERR) for none.
  int presetSelection() const {
    return static_cast<int>(SendMessageW(program.control(kPreset), CB_GETCURSEL, 0, 0));
  }

  Lines presetSection(const std::wstring& name) const {
    return sectionLines(program.settingsFile(), name);
  }

  void closeWithExit() {
    program.close(CloseWay::ExitButton);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  }
};

}  // namespace orvalis::e2e
