// The folder history as the user moves through it: an entry chosen in the open list goes to
// the top; the arrow keys in the closed box only show the entries.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvalis_process.h"
#include "test_folder.h"

namespace orvalis::e2e {
namespace {

using Names = std::vector<std::wstring>;

constexpr int kFolder = 1001;
const Names kHistory{L"C:\\a", L"C:\\b", L"C:\\c", L"C:\\d", L"C:\\e"};

class FolderHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    program.writeSettings({L"[SystemSetting]", L"dir0=C:\\a", L"dir1=C:\\b", L"dir2=C:\\c",
                           L"dir3=C:\\d", L"dir4=C:\\e"});
    ASSERT_TRUE(program.start());
  }
  void closeWithExit() {
    program.close(CloseWay::ExitButton);
    ASSERT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  }
  TestFolder root;
  OrvalisProcess program{root.path()};
};

TEST_F(FolderHistory, AChosenEntryMovesToTheTopAndIsShown) {
  program.choose(kFolder, 2);
  EXPECT_EQ(program.listEntries(kFolder),
            (Names{L"C:\\c", L"C:\\a", L"C:\\b", L"C:\\d", L"C:\\e"}));
  EXPECT_EQ(program.text(kFolder), L"C:\\c");
  closeWithExit();
  EXPECT_EQ(program.setting(L"dir0"), L"C:\\c");
  EXPECT_EQ(program.setting(L"dir2"), L"C:\\b");
}

TEST_F(FolderHistory, AnEntryClickedInTheOpenListMovesToTheTopAtOnce) {
  program.click(kFolder, 3);
  EXPECT_EQ(program.listEntries(kFolder),
            (Names{L"C:\\d", L"C:\\a", L"C:\\b", L"C:\\c", L"C:\\e"}));
  EXPECT_EQ(program.text(kFolder), L"C:\\d");
  closeWithExit();
}

TEST_F(FolderHistory, TheDownKeyInTheClosedBoxShowsEachEntryInTurnAndMovesNone) {
  // Nothing is selected after the start, so the first press takes the top entry.
  for (const wchar_t* shown : {L"C:\\a", L"C:\\b", L"C:\\c", L"C:\\d", L"C:\\e"}) {
    program.pressKey(kFolder, VK_DOWN);
    ASSERT_TRUE(program.waitForText(kFolder, shown));
  }
  program.waitUntilIdle();
  EXPECT_EQ(program.listEntries(kFolder), kHistory);
  // Up goes back the same way.
  program.pressKey(kFolder, VK_UP);
  ASSERT_TRUE(program.waitForText(kFolder, L"C:\\d"));
  closeWithExit();
  EXPECT_EQ(program.setting(L"dir"), L"C:\\d");
  EXPECT_EQ(program.setting(L"dir0"), L"C:\\a");
}

}  // namespace
}  // namespace orvalis::e2e
