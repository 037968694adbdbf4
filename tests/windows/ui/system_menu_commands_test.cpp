// The main window's system-menu commands about the program itself: バージョン情報 and its box.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvalis_process.h"
#include "orvalis_version.h"
#include "system_menu_reader.h"
#include "test_folder.h"

namespace orvalis::e2e {
namespace {

constexpr UINT kAboutCommand = 0x0140, kUndoCommand = 0x0120;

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
TEST_F(ProgramCommands, SystemMenuListsVersionInformationBetweenTheSystemsCommandsAndTheJobs) {
  const std::vector<MenuItem> items = menu();
  std::size_t about = 0;
  while (about < items.size() && items[about].id != kAboutCommand) ++about;
  ASSERT_LT(about, items.size()) << "no バージョン情報";
  ASSERT_GE(about, 1u);
  EXPECT_TRUE(items[about - 1].separator);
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

}  // namespace
}  // namespace orvalis::e2e
