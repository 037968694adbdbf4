// The main window's system-menu commands about the program itself: バージョン情報 and its box,
// 「送る」メニューに表示する with the shortcut it makes in the user's Send To folder, and
// 右クリックメニューに表示する with the verbs it writes in the user's part of the registry.
#include <windows.h>

#include <gtest/gtest.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <aclapi.h>

#include <cstdio>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

#include "orvalis_process.h"
#include "orvalis_version.h"
#include "system_menu_reader.h"
#include "test_folder.h"

namespace orvalis::e2e {
namespace {

constexpr UINT kAboutCommand = 0x0140, kSendToCommand = 0x0130, kUndoCommand = 0x0120,
               kRightClickCommand = 0x0150;

class ProgramCommands : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program.start()); }
  void closeWithExit() {
    program.close(CloseWay::ExitButton);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  }
  std::vector<MenuItem> menu() {
    const auto items = readSystemMenu(program.processHandle(), program.mainWindow(),
                                      hostPathToWindows(SYSTEM_MENU_READER_DLL));
    EXPECT_TRUE(items);
    return items ? *items : std::vector<MenuItem>{};
  }
  TestFolder root;
  OrvalisProcess program{root.path()};
};

// The program's commands follow the system's after a separator, and come before the separator
// above the commands on files (詳細設定とプレビュー, 元に戻す).
TEST_F(ProgramCommands, SystemMenuListsSendToRightClickAndVersionInformationBetweenTheSystemsCommandsAndTheJobs) {
  const std::vector<MenuItem> items = menu();
  std::size_t about = 0;
  while (about < items.size() && items[about].id != kAboutCommand) ++about;
  ASSERT_LT(about, items.size()) << "no バージョン情報";
  ASSERT_GE(about, 3u);
  EXPECT_TRUE(items[about - 3].separator);
  EXPECT_EQ(items[about - 2].id, kSendToCommand);
  EXPECT_EQ(items[about - 2].text, L"「送る」メニューに表示する(&E)");
  EXPECT_EQ(items[about - 1].id, kRightClickCommand);
  EXPECT_EQ(items[about - 1].text, L"右クリックメニューに表示する(&K)");
  EXPECT_EQ(items[about].text, L"バージョン情報(&A)...");
  EXPECT_FALSE(items[about].greyed);
  ASSERT_LT(about + 1, items.size());
  EXPECT_TRUE(items[about + 1].separator);
  EXPECT_EQ(items.back().id, kUndoCommand);
  closeWithExit();
}

// The letter after a single "&", upper case; 0 for none.
wchar_t accessKeyOf(const std::wstring& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != L'&') continue;
    if (text[i + 1] != L'&') return static_cast<wchar_t>(std::towupper(text[i + 1]));
    ++i;
  }
  return 0;
}

// Alt+Space and a letter choose an item only when no other item has that letter: the
// system's own items count too (移動 M, サイズ変更 S, 最小化 N, 最大化 X, 元のサイズに戻す R,
// 閉じる C on a Japanese Windows, and in Wine's Japanese). Wine adds an item of its own,
// Wine について(&A), which Windows has not.
TEST_F(ProgramCommands, EveryItemOfTheSystemMenuHasAnAccessKeyNoOtherItemHas) {
  constexpr UINT kWinesOwnAbout = 0xF141;
  std::map<wchar_t, std::wstring> itemOfKey;
  std::size_t items = 0;
  for (const MenuItem& item : menu()) {
    if (item.separator || item.id == kWinesOwnAbout) continue;
    ++items;
    const wchar_t key = accessKeyOf(item.text);
    EXPECT_NE(key, 0) << ::testing::PrintToString(item.text);
    const auto [other, fresh] = itemOfKey.emplace(key, item.text);
    EXPECT_TRUE(fresh) << ::testing::PrintToString(item.text) << " (0x" << std::hex << item.id << std::dec
                       << ") and " << ::testing::PrintToString(other->second);
  }
  EXPECT_GE(items, 11u);  // the system's six and the program's five
  closeWithExit();
}

// The guide (docs/README-ja.txt.in) names the program's own items as the menu shows them, the key
// in brackets: 「送る」メニューに表示する(E).
TEST_F(ProgramCommands, TheGuideNamesEachOfTheProgramsItemsAsTheMenuShowsIt) {
  std::FILE* file = _wfopen(hostPathToWindows(ORVALIS_GUIDE).c_str(), L"rb");
  ASSERT_NE(file, nullptr);
  std::string bytes;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, got);
  std::fclose(file);
  std::wstring guide(bytes.size(), L'\0');
  guide.resize(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), guide.data(),
                                   static_cast<int>(guide.size())));
  std::size_t ours = 0;
  for (const MenuItem& item : menu()) {
    if (item.separator || item.id >= 0xF000) continue;  // the system's own
    ++ours;
    std::wstring shown = item.text;
    const std::size_t key = shown.find(L'&');
    if (key != std::wstring::npos) shown.erase(key, 1);
    EXPECT_NE(guide.find(shown), std::wstring::npos) << ::testing::PrintToString(shown);
  }
  EXPECT_EQ(ours, 5u);
  closeWithExit();
}

TEST_F(ProgramCommands, VersionInformationShowsTheNameTheProjectVersionAndTheLicence) {
  const std::string version = ORVALIS_VERSION_TEXT;
  PostMessageW(program.mainWindow(), WM_SYSCOMMAND, kAboutCommand, 0);
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, L"Orvalis のバージョン情報");
  EXPECT_EQ(box->text, L"Orvalis バージョン " + std::wstring(version.begin(), version.end()) +
                           L"\nファイル名の一括置換\n\nCopyright (c) 2026 The Orvalis authors\n"
                           L"MIT ライセンスのもとで配布しています。");
  EXPECT_TRUE(box->hasIcon);  // the program's own
  EXPECT_EQ(box->buttons, (std::vector<int>{IDOK}));
  closeWithExit();
}

// ---- Send To -------------------------------------------------------------------------------

// Orvalis.lnk in the Send To folder of the test prefix's user, which the program shares.
std::wstring sendToShortcut() {
  PWSTR folder = nullptr;
  EXPECT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_SendTo, 0, nullptr, &folder)));
  const std::wstring path = std::wstring(folder != nullptr ? folder : L"") + L"\\Orvalis.lnk";
  CoTaskMemFree(folder);
  return path;
}

// The shortcut's target read back through the shell, or "<none>".
std::wstring targetOf(const std::wstring& shortcut) {
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  std::wstring target = L"<none>";
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_PPV_ARGS(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_PPV_ARGS(&file))) &&
      SUCCEEDED(file->Load(shortcut.c_str(), STGM_READ))) {
    wchar_t path[MAX_PATH] = {};
    if (link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH) == S_OK) target = path;
  }
  if (file != nullptr) file->Release();
  if (link != nullptr) link->Release();
  return target;
}

void makeShortcut(const std::wstring& shortcut, const std::wstring& target) {
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_PPV_ARGS(&link))));
  link->SetPath(target.c_str());
  ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_PPV_ARGS(&file))));
  EXPECT_TRUE(SUCCEEDED(file->Save(shortcut.c_str(), TRUE)));
  file->Release();
  link->Release();
}

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The Send To folder is the prefix's, shared by every test: each starts and ends without the
// shortcut.
class SendTo : public ProgramCommands {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    removeShortcut();
    ProgramCommands::SetUp();
  }
  void TearDown() override {
    removeShortcut();
    CoUninitialize();
  }
  void removeShortcut() {
    DeleteFileW(shortcut.c_str());
    RemoveDirectoryW(shortcut.c_str());
  }
  bool menuChecked() {
    for (const MenuItem& item : menu()) {
      if (item.id == kSendToCommand) return item.checked;
    }
    ADD_FAILURE() << "no 「送る」メニューに表示する";
    return false;
  }
  // Sent, not posted: the window may take a message sent after a posted one first, and this
  // command shows no box that would hold the call when it succeeds.
  void choose() {
    DWORD_PTR ignored = 0;
    EXPECT_NE(SendMessageTimeoutW(program.mainWindow(), WM_SYSCOMMAND, kSendToCommand, 0, SMTO_NORMAL, 20000,
                                  &ignored),
              0);
  }
  std::wstring shortcut = sendToShortcut();
};

TEST_F(SendTo, ChoosingMakesTheShortcutToThisProgramChecksTheItemAndChoosingAgainRemovesIt) {
  EXPECT_FALSE(menuChecked());
  choose();
  ASSERT_TRUE(exists(shortcut));
  EXPECT_EQ(targetOf(shortcut), program.programPath());
  EXPECT_TRUE(menuChecked());
  EXPECT_FALSE(program.messageBoxOpen());

  choose();
  EXPECT_FALSE(exists(shortcut));
  EXPECT_FALSE(menuChecked());
  EXPECT_FALSE(program.messageBoxOpen());
  closeWithExit();
}

// A portable folder that moved leaves a shortcut to where the program was.
TEST_F(SendTo, AShortcutToAnotherPlaceIsNotCheckedAndChoosingReplacesIt) {
  makeShortcut(shortcut, L"C:\\moved\\orvalis.exe");
  EXPECT_FALSE(menuChecked());
  choose();
  EXPECT_EQ(targetOf(shortcut), program.programPath());
  EXPECT_TRUE(menuChecked());
  closeWithExit();
}

// A folder of the shortcut's name stands for a Send To folder the shortcut cannot be written to.
TEST_F(SendTo, AShortcutThatCannotBeWrittenIsSaidInAWarningAndChangesNothing) {
  ASSERT_TRUE(CreateDirectoryW(shortcut.c_str(), nullptr));
  EXPECT_FALSE(menuChecked());
  PostMessageW(program.mainWindow(), WM_SYSCOMMAND, kSendToCommand, 0);
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, L"Orvalis");
  EXPECT_EQ(box->text, L"「送る」フォルダにショートカットを作れませんでした。");
  EXPECT_TRUE(box->hasIcon);
  EXPECT_EQ(GetFileAttributesW(shortcut.c_str()) & FILE_ATTRIBUTE_DIRECTORY,
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_FALSE(menuChecked());
  closeWithExit();
}

// ---- The right-click verbs -----------------------------------------------------------------

struct VerbKey {
  const wchar_t* key;   // under HKEY_CURRENT_USER
  const wchar_t* item;  // what Explorer puts in the command
};
const VerbKey kVerbs[] = {
    {L"Software\\Classes\\*\\shell\\Orvalis", L"\"%1\""},
    {L"Software\\Classes\\Directory\\shell\\Orvalis", L"\"%1\""},
    {L"Software\\Classes\\Directory\\Background\\shell\\Orvalis", L"\"%V\""},
};

// A key's default value, or "<missing>".
std::wstring defaultValue(const std::wstring& key) {
  wchar_t value[1024] = {};
  DWORD bytes = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &bytes) != ERROR_SUCCESS) {
    return L"<missing>";
  }
  return value;
}

bool keyExists(const std::wstring& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

void writeDefault(const std::wstring& key, const std::wstring& value) {
  HKEY made = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &made, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(made, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(made);
}

// The verbs live in the prefix's registry, shared by every test: each starts and ends without
// them.
class RightClick : public ProgramCommands {
 protected:
  void SetUp() override {
    removeVerbs();
    ProgramCommands::SetUp();
  }
  void TearDown() override { removeVerbs(); }
  static void removeVerbs() {
    for (const VerbKey& verb : kVerbs) {
      // A key a test made read-only is made writable again first.
      HKEY key = nullptr;
      if (RegOpenKeyExW(HKEY_CURRENT_USER, verb.key, 0, WRITE_DAC, &key) == ERROR_SUCCESS) {
        SECURITY_DESCRIPTOR open{};
        InitializeSecurityDescriptor(&open, SECURITY_DESCRIPTOR_REVISION);
        SetSecurityDescriptorDacl(&open, TRUE, nullptr, FALSE);
        RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &open);
        RegCloseKey(key);
      }
      RegDeleteTreeW(HKEY_CURRENT_USER, verb.key);
      RegDeleteKeyW(HKEY_CURRENT_USER, verb.key);
    }
  }
  bool menuChecked() {
    for (const MenuItem& item : menu()) {
      if (item.id == kRightClickCommand) return item.checked;
    }
    ADD_FAILURE() << "no 右クリックメニューに表示する";
    return false;
  }
  // Sent, not posted: the window may take a message sent after a posted one first, and these
  // commands show no box that would hold the call.
  void choose() {
    DWORD_PTR ignored = 0;
    EXPECT_NE(SendMessageTimeoutW(program.mainWindow(), WM_SYSCOMMAND, kRightClickCommand, 0, SMTO_NORMAL, 20000,
                                  &ignored),
              0);
  }
  void expectVerbsStart(const std::wstring& programPath) {
    for (const VerbKey& verb : kVerbs) {
      EXPECT_EQ(defaultValue(verb.key), L"Orvalis でリネーム") << ::testing::PrintToString(verb.key);
      EXPECT_EQ(defaultValue(std::wstring(verb.key) + L"\\command"), L"\"" + programPath + L"\" " + verb.item)
          << ::testing::PrintToString(verb.key);
    }
  }
};

TEST_F(RightClick, ChoosingWritesTheThreeVerbsForThisProgramChecksTheItemAndChoosingAgainRemovesThem) {
  EXPECT_FALSE(menuChecked());
  choose();
  expectVerbsStart(program.programPath());
  EXPECT_TRUE(menuChecked());
  EXPECT_FALSE(program.messageBoxOpen());

  choose();
  for (const VerbKey& verb : kVerbs) EXPECT_FALSE(keyExists(verb.key)) << ::testing::PrintToString(verb.key);
  EXPECT_FALSE(menuChecked());
  EXPECT_FALSE(program.messageBoxOpen());
  closeWithExit();
}

// A portable folder that moved leaves verbs that start the program where it was; and a verb of
// the three missing is no entry of this program's either.
TEST_F(RightClick, VerbsThatStartAnotherPlaceAreNotCheckedAndChoosingPointsThemHere) {
  for (const VerbKey& verb : kVerbs) {
    writeDefault(verb.key, L"Orvalis でリネーム");
    writeDefault(std::wstring(verb.key) + L"\\command", L"\"C:\\moved\\orvalis.exe\" " + std::wstring(verb.item));
  }
  EXPECT_FALSE(menuChecked());
  choose();
  expectVerbsStart(program.programPath());
  EXPECT_TRUE(menuChecked());

  RegDeleteTreeW(HKEY_CURRENT_USER, kVerbs[2].key);
  RegDeleteKeyW(HKEY_CURRENT_USER, kVerbs[2].key);
  EXPECT_FALSE(menuChecked());
  choose();
  expectVerbsStart(program.programPath());
  closeWithExit();
}

// A key no one may write to stands for a registry the verbs cannot be written to.
TEST_F(RightClick, AVerbKeyThatIsReadOnlyIsSaidInAWarning) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kVerbs[1].key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // Read, and change the permissions back; no value, no subkey.
  BYTE everyone[SECURITY_MAX_SID_SIZE] = {};
  DWORD sidSize = sizeof everyone;
  ASSERT_TRUE(CreateWellKnownSid(WinWorldSid, nullptr, everyone, &sidSize));
  EXPLICIT_ACCESS_W readOnly{};
  readOnly.grfAccessPermissions = KEY_READ | WRITE_DAC | DELETE;
  readOnly.grfAccessMode = SET_ACCESS;
  readOnly.grfInheritance = NO_INHERITANCE;
  readOnly.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  readOnly.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
  readOnly.Trustee.ptstrName = reinterpret_cast<LPWSTR>(everyone);
  PACL acl = nullptr;
  ASSERT_EQ(SetEntriesInAclW(1, &readOnly, nullptr, &acl), ERROR_SUCCESS);
  SECURITY_DESCRIPTOR descriptor{};
  InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
  SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE);
  ASSERT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor), ERROR_SUCCESS);
  LocalFree(acl);
  RegCloseKey(key);

  PostMessageW(program.mainWindow(), WM_SYSCOMMAND, kRightClickCommand, 0);
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, L"Orvalis");
  EXPECT_EQ(box->text, L"右クリックメニューに追加できませんでした。");
  EXPECT_TRUE(box->hasIcon);
  EXPECT_EQ(defaultValue(kVerbs[1].key), L"<missing>");
  EXPECT_FALSE(menuChecked());
  closeWithExit();
}

}  // namespace
}  // namespace orvalis::e2e
