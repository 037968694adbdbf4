// Run by deep_folder_test.cmake from a copy in a folder deeper than 260 characters: finds its
// settings file the way the program does, writes a key there and reads it back from disk.
// Exit code 0 when the file is beside the probe and holds the key; the test script then checks
// that the file really is there.
#include <windows.h>

#include <cstdio>
#include <string>

#include "settings/settings_file.h"

namespace {

constexpr wchar_t kFileName[] = L"\\settings_path_probe.ini";

bool endsWith(const std::wstring& text, const std::wstring& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main() {
  using namespace orvalis::settings;
  computeSettingsPath();
  const std::wstring& path = settingsPath();
  std::printf("settings path: %s characters\n", std::to_string(path.size()).c_str());
  if (!endsWith(path, kFileName)) {
    std::printf("the settings path does not name settings_path_probe.ini\n");
    return 1;
  }
  writeString(kSystemSection, L"probe", L"found");
  // Drop Wine's cached copy so the read comes from the file.
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str());
  if (readString(kSystemSection, L"probe") != L"found") {
    std::printf("the key written was not read back\n");
    return 2;
  }
  return 0;
}
