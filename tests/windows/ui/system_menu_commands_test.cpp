// The main window's system-menu commands about the program itself: バージョン情報 and its box,
// and 「送る」に追加 with the shortcut it makes in the user's Send To folder.
#include <windows.h>

#include <gtest/gtest.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>
#include <vector>

#include "orvalis_process.h"
#include "orvalis_version.h"
#include "system_menu_reader.h"
#include "test_folder.h"

namespace orvalis::e2e {
namespace {

constexpr UINT kAboutCommand = 0x0140, kSendToCommand = 0x0130, kUndoCommand = 0x0120;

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
// above the commands on files (プレビュー, 元に戻す).
TEST_F(ProgramCommands, SystemMenuListsSendToAndVersionInformationBetweenTheSystemsCommandsAndTheJobs) {
  const std::vector<MenuItem> items = menu();
  std::size_t about = 0;
  while (about < items.size() && items[about].id != kAboutCommand) ++about;
  ASSERT_LT(about, items.size()) << "no バージョン情報";
  ASSERT_GE(about, 2u);
  EXPECT_TRUE(items[about - 2].separator);
  EXPECT_EQ(items[about - 1].id, kSendToCommand);
  EXPECT_EQ(items[about - 1].text, L"「送る」に追加(&S)");
  EXPECT_EQ(items[about].text, L"バージョン情報(&A)...");
  EXPECT_FALSE(items[about].greyed);
  ASSERT_LT(about + 1, items.size());
  EXPECT_TRUE(items[about + 1].separator);
  EXPECT_EQ(items.back().id, kUndoCommand);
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
    ADD_FAILURE() << "no 「送る」に追加";
    return false;
  }
  void choose() {
    PostMessageW(program.mainWindow(), WM_SYSCOMMAND, kSendToCommand, 0);
    program.waitUntilIdle();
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

}  // namespace
}  // namespace orvalis::e2e
