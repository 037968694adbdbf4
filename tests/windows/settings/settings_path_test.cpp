// Where the settings file is found: beside the program, named after it. A program in a folder
// deeper than 260 characters is checked by deep_folder_test.cmake, since Wine can start such a
// program only from the host side.
#include <windows.h>

#include <string>

#include "settings/settings_file.h"
#include "settings_test_folder.h"

namespace {

using orvalis::settings::computeSettingsPath;
using orvalis::settings::settingsPath;

std::wstring thisProgramsFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.rfind(L'\\'));
}

class SettingsPath : public SettingsTestFolder {};

TEST_F(SettingsPath, IsTheProgramsPathWithIniForItsExtension) {
  computeSettingsPath();
  EXPECT_EQ(settingsPath(), thisProgramsFolder() + L"\\settings_tests.ini");
}

}  // namespace
