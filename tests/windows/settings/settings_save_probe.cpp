// Saves a settings file the way the program does, for the test that ends a save at random
// points (settings_save_test.cpp). Each save writes, in one save, the 38 keys a close with 20
// folders and 10 presets writes; version "a" and version "b" differ in every value.
//   settings_save_probe FILE a|b           one save; exit code 0 when it was saved
//   settings_save_probe FILE loop EVENT    b, a, b, a, ... until ended; EVENT, an inherited
//                                          event handle in decimal, is set after the first
#include <windows.h>

#include <cwchar>
#include <string>

#include "settings/settings_file.h"
#include "settings/settings_save.h"

namespace {

using namespace orvalis::settings;

bool saveVersion(const std::wstring& version) {
  beginSave();
  for (int i = 0; i < 20; ++i) {
    writeString(kSystemSection, L"dir" + std::to_wstring(i),
                L"C:\\" + version + L"\\folder " + std::to_wstring(i));
  }
  writeString(kSystemSection, L"dir", L"C:\\" + version);
  for (int i = 0; i < 10; ++i) {
    writeString(kSystemSection, L"presetName" + std::to_wstring(i), version + std::to_wstring(i));
  }
  writeString(kSystemSection, L"ext", version + L"ext");
  writeString(kSystemSection, L"findWord", version + L"find");
  writeString(kSystemSection, L"replaceWord", version + L"replace");
  writeFlag(kSystemSection, L"SubFolder", version == L"a");
  writeFlag(kSystemSection, L"ReplaceALl", version == L"b");
  writeString(kSystemSection, L"x", version == L"a" ? L"10" : L"200");
  writeString(kSystemSection, L"y", version == L"a" ? L"20" : L"300");
  return commitSave();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  useSettingsPath(argv[1]);
  const std::wstring mode = argv[2];
  if (mode != L"loop") return saveVersion(mode) ? 0 : 1;
  if (argc < 4) return 2;
  const auto saved = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(std::wcstoull(argv[3], nullptr, 10)));
  if (!saveVersion(L"b")) return 1;
  SetEvent(saved);
  for (bool a = true;; a = !a) {
    if (!saveVersion(a ? L"a" : L"b")) return 1;
  }
}
