// The folder history as the user moves through it: whatever is chosen goes to the top.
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

class FolderHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    program.writeSettings({L"[SystemSetting]", L"dir0=C:\\a", L"dir1=C:\\b", L"dir2=C:\\c"});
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
  EXPECT_EQ(program.listEntries(kFolder), (Names{L"C:\\c", L"C:\\a", L"C:\\b"}));
  EXPECT_EQ(program.text(kFolder), L"C:\\c");
  closeWithExit();
  EXPECT_EQ(program.setting(L"dir0"), L"C:\\c");
  EXPECT_EQ(program.setting(L"dir2"), L"C:\\b");
}

TEST_F(FolderHistory, TheDownKeyInTheClosedBoxAlternatesBetweenTheTopTwoEntries) {
  // Nothing is selected after the start, so the first press takes the top entry.
  program.pressKey(kFolder, VK_DOWN);
  ASSERT_TRUE(program.waitForText(kFolder, L"C:\\a"));
  program.pressKey(kFolder, VK_DOWN);
  ASSERT_TRUE(program.waitForText(kFolder, L"C:\\b"));
  EXPECT_EQ(program.listEntries(kFolder), (Names{L"C:\\b", L"C:\\a", L"C:\\c"}));
  program.pressKey(kFolder, VK_DOWN);
  ASSERT_TRUE(program.waitForText(kFolder, L"C:\\a"));
  EXPECT_EQ(program.listEntries(kFolder), (Names{L"C:\\a", L"C:\\b", L"C:\\c"}));
  closeWithExit();
}

}  // namespace
}  // namespace orvalis::e2e
