// Closing the window, whichever way the user does it, writes the window's state; the next start
// shows it again.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvalis_process.h"
#include "screenshot.h"
#include "test_folder.h"

namespace orvalis::e2e {

// Names the way of closing in a failure message, where gtest would print its bytes.
void PrintTo(CloseWay way, std::ostream* out) {
  // gtest finds this by argument-dependent lookup, so it has to stay outside the unnamed namespace
  // below.
  switch (way) {
    case CloseWay::ExitButton: *out << "ExitButton"; return;
    case CloseWay::EscapeKey: *out << "EscapeKey"; return;
    case CloseWay::CaptionCloseBox: *out << "CaptionCloseBox"; return;
  }
}

namespace {

using Names = std::vector<std::wstring>;

// Control ids in the main window; they have to match the program's own.
constexpr int kFolder = 1001, kPreset = 1002, kExtension = 1004, kSubfolders = 1005,
              kSearch = 1006, kReplacement = 1007, kReplaceAll = 1009;

class CloseWays : public ::testing::TestWithParam<CloseWay> {};

// The settings file starts with history and presets, the fields are then filled by hand, and each
// way of closing has to leave the same keys behind.
TEST_P(CloseWays, EveryWayOfClosingWritesTheSameKeysAndEndsWithCodeZero) {
  TestFolder root;
  OrvalisProcess program(root.path());
  // The presets are deliberately out of order: zeta comes first here, and alpha is expected first
  // after closing.
  program.writeSettings({L"[SystemSetting]", L"dir0=C:\\写真", L"dir1=D:\\music",
                         L"presetName0=zeta", L"presetName1=alpha"});
  ASSERT_TRUE(program.start());
  program.setText(kFolder, L"C:\\作業");
  program.setText(kExtension, L"jpg");
  program.setText(kSearch, L"旅行_");
  program.setText(kReplacement, L"trip_");
  program.tick(kSubfolders);
  // Taken while the window still exists; the x and y expected below come from it, not from fixed
  // numbers.
  const RECT at = program.windowRect();

  program.close(GetParam());
  // Stops the test if the program has not ended with code 0, since the settings are complete only
  // after it has closed.
  ASSERT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  // The typed folder goes to dir alone. The history keeps its two entries, so dir2 must be
  // missing, and only the box that was ticked reads ON.
  const std::vector<std::pair<std::wstring, std::wstring>> expected{
      {L"dir0", L"C:\\写真"},     {L"dir1", L"D:\\music"},    {L"dir2", L"<missing>"},
      {L"dir", L"C:\\作業"},      {L"presetName0", L"alpha"}, {L"presetName1", L"zeta"},
      {L"ext", L"jpg"},           {L"findWord", L"旅行_"},    {L"replaceWord", L"trip_"},
      {L"SubFolder", L"ON"},      {L"ReplaceALl", L"OFF"},
      {L"x", std::to_wstring(at.left)}, {L"y", std::to_wstring(at.top)},
  };
  // The key is added to the message because all the checks share this one line.
  for (const auto& [key, value] : expected) EXPECT_EQ(program.setting(key), value) << key;
}

INSTANTIATE_TEST_SUITE_P(ExitEscapeAndCloseBox, CloseWays,
                         ::testing::Values(CloseWay::ExitButton, CloseWay::EscapeKey,
                                           CloseWay::CaptionCloseBox),
                         [](const ::testing::TestParamInfo<CloseWay>& info) {
                           // Uses PrintTo() above, so a test's name ends in, say, EscapeKey. gtest
                           // wants such names unique and made of letters and digits.
                           return ::testing::PrintToString(info.param);
                         });

// A minimised window's own rectangle is parked off the screen; the place saved is the one it
// comes back to.
TEST(Minimised, WindowClosedWhileMinimisedSavesThePlaceItHadBefore) {
  TestFolder root;
  OrvalisProcess program(root.path());
  program.writeSettings({L"[SystemSetting]", L"x=200", L"y=150"});
  ASSERT_TRUE(program.start());
  const RECT at = program.windowRect();
  // Makes sure the window really opened at the place given; otherwise the 200 and 150 expected at
  // the end would prove nothing about minimising.
  ASSERT_EQ(at.left, 200);
  ASSERT_EQ(at.top, 150);
  // Without a minimise box in the window's style, the command posted next would not stand for
  // something the user can do.
  ASSERT_NE(GetWindowLongW(program.mainWindow(), GWL_STYLE) & WS_MINIMIZEBOX, 0);
  // Posting returns at once, so the program gets time to handle the command before IsIconic() is
  // asked.
  PostMessageW(program.mainWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  program.waitUntilIdle();
  ASSERT_TRUE(IsIconic(program.mainWindow()));

  program.close(CloseWay::CaptionCloseBox);
  ASSERT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  EXPECT_EQ(program.setting(L"x"), L"200");
  EXPECT_EQ(program.setting(L"y"), L"150");
}

// No settings are written beforehand, so what shows here are the program's own defaults.
TEST(FirstStart, OpensAtTheDefaultCornerWithEverythingEmptyAndClosingCreatesTheFile) {
  TestFolder root;
  OrvalisProcess program(root.path());
  ASSERT_TRUE(program.start());
  saveScreenshot(program.mainWindow(), L"main-window-first-start.bmp");
  const RECT at = program.windowRect();
  EXPECT_EQ(at.left, 10);
  EXPECT_EQ(at.top, 10);
  for (int id : {kFolder, kPreset, kExtension, kSearch, kReplacement}) {
    EXPECT_EQ(program.text(id), L"") << "control " << id;
  }
  // The field's text says nothing about the entries in its drop-down list, so these are checked
  // separately.
  EXPECT_EQ(program.listEntries(kFolder), Names{});
  EXPECT_EQ(program.listEntries(kPreset), Names{});
  EXPECT_FALSE(program.isTicked(kSubfolders));
  EXPECT_FALSE(program.isTicked(kReplaceAll));

  program.close(CloseWay::ExitButton);
  ASSERT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  EXPECT_EQ(program.setting(L"dir"), L"");
  // Nothing was changed in this run, yet closing writes the defaults out: OFF for the box and 10,
  // 10 for the corner.
  EXPECT_EQ(program.setting(L"SubFolder"), L"OFF");
  EXPECT_EQ(program.setting(L"x"), L"10");
  EXPECT_EQ(program.setting(L"y"), L"10");
}

TEST(NextStart, ShowsTheFieldsBoxesHistoryAndPositionThePreviousOneLeft) {
  TestFolder root;
  {
    // The inner scope ends the first program's object before the file is edited and the second one
    // starts.
    OrvalisProcess first(root.path());
    // This position has to survive two steps: the first program reads it and writes it back on
    // closing, and the second one opens there.
    first.writeSettings({L"[SystemSetting]", L"x=200", L"y=150"});
    ASSERT_TRUE(first.start());
    first.setText(kFolder, L"C:\\作業");
    // The dot has to come back just as it was typed.
    first.setText(kExtension, L".txt");
    first.setText(kSearch, L"古い");
    first.setText(kReplacement, L"新しい");
    // This box is ticked through the window, while the one for subfolders is switched on in the
    // file below, so both routes to a ticked box are covered.
    first.tick(kReplaceAll);
    first.close(CloseWay::ExitButton);
    ASSERT_EQ(first.waitForExit(), std::optional<DWORD>(0));
  }
  // The history as a run would have left it, and a flag in lower case, which still reads as on.
  const std::wstring ini = root.pathOf(L"orvalis.ini");
  // Written only after the first program has ended, because closing writes settings too and could
  // replace these values.
  WritePrivateProfileStringW(L"SystemSetting", L"dir0", L"C:\\作業", ini.c_str());
  WritePrivateProfileStringW(L"SystemSetting", L"dir1", L"D:\\写真", ini.c_str());
  WritePrivateProfileStringW(L"SystemSetting", L"SubFolder", L"on", ini.c_str());
  // Works only once the first process is gone: Windows does not delete the file of a running
  // program.
  DeleteFileW(root.pathOf(L"orvalis.exe").c_str());

  OrvalisProcess second(root.path());
  ASSERT_TRUE(second.start());
  EXPECT_EQ(second.text(kFolder), L"C:\\作業");
  // The order counts: dir0 is the first entry in the list and dir1 the second.
  EXPECT_EQ(second.listEntries(kFolder), (Names{L"C:\\作業", L"D:\\写真"}));
  EXPECT_EQ(second.text(kExtension), L".txt");
  EXPECT_EQ(second.text(kSearch), L"古い");
  EXPECT_EQ(second.text(kReplacement), L"新しい");
  EXPECT_TRUE(second.isTicked(kSubfolders));
  EXPECT_TRUE(second.isTicked(kReplaceAll));
  const RECT at = second.windowRect();
  EXPECT_EQ(at.left, 200);
  EXPECT_EQ(at.top, 150);
  second.close(CloseWay::ExitButton);
  ASSERT_EQ(second.waitForExit(), std::optional<DWORD>(0));
}

TEST(NextStart, APositionOffEveryScreenIsMovedOntoTheNearestOne) {
  TestFolder root;
  OrvalisProcess program(root.path());
  // The test display is 1280 wide, so x=4000 is far beyond its right edge, while y=300 is still on
  // it.
  program.writeSettings({L"[SystemSetting]", L"x=4000", L"y=300"});
  ASSERT_TRUE(program.start());
  const RECT at = program.windowRect();
  // The window moves left just until it fits: one 500 wide would start at 780. Its height on the
  // screen stays as it was saved.
  EXPECT_EQ(at.right, 1280);  // against the right edge of the test display
  EXPECT_EQ(at.top, 300);
  program.close(CloseWay::CaptionCloseBox);
  ASSERT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  // The corrected place is what gets saved, not the 4000 from the file.
  EXPECT_EQ(program.setting(L"x"), std::to_wstring(at.left));
}

}  // namespace
}  // namespace orvalis::e2e
