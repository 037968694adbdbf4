// The preset-name dialog as the user meets it: where the keyboard focus starts, the name rule
// with its message, and every way of leaving it without a name.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "presets_fixture.h"
#include "screenshot.h"

namespace orvalis::e2e {
namespace {

const std::wstring kNameRefused = L"使えるのは英数字とアンダーバーのみです。";
const std::wstring kNameReserved = L"この名前はプリセット名に使えません。";

TEST_F(PresetsTest, DialogOpensOnTheSaveButtonWithTheFocusInItsEmptyNameField) {
  ASSERT_TRUE(program.start());
  PresetNameDialog dialog(program);
  ASSERT_TRUE(dialog.open());
  EXPECT_EQ(GetWindow(dialog.window(), GW_OWNER), program.mainWindow());
  EXPECT_FALSE(IsWindowEnabled(program.mainWindow()));  // modal
  EXPECT_EQ(dialog.focus(), dialog.nameField());
  EXPECT_EQ(dialog.typed(), L"");
  saveScreenshot(dialog.window(), L"preset_name_dialog.bmp");
  dialog.leave(DialogWayOut::CancelButton);
  ASSERT_TRUE(dialog.waitUntilClosed());
  EXPECT_TRUE(IsWindowEnabled(program.mainWindow()));
  closeWithExit();
}

TEST_F(PresetsTest, DialogOpensCentredOnTheMainWindow) {
  program.writeSettings({L"[SystemSetting]", L"x=300", L"y=200"});
  ASSERT_TRUE(program.start());
  PresetNameDialog dialog(program);
  ASSERT_TRUE(dialog.open());
  RECT main{}, named{};
  GetWindowRect(program.mainWindow(), &main);
  GetWindowRect(dialog.window(), &named);
  // Halving an odd difference may leave a pixel over.
  EXPECT_NEAR((named.left + named.right) / 2, (main.left + main.right) / 2, 1);
  EXPECT_NEAR((named.top + named.bottom) / 2, (main.top + main.bottom) / 2, 1);
  dialog.leave(DialogWayOut::CancelButton);
  ASSERT_TRUE(dialog.waitUntilClosed());
  closeWithExit();
}

TEST_F(PresetsTest, EnterInTheNameFieldSavesAsOkDoes) {
  ASSERT_TRUE(program.start());
  fillOptions(L"jpg", L"IMG_", L"trip_");
  PresetNameDialog dialog(program);
  ASSERT_TRUE(dialog.open());
  dialog.type(L"by_enter");
  dialog.pressEnter();
  ASSERT_TRUE(dialog.waitUntilClosed());
  EXPECT_EQ(program.listEntries(kPreset), Lines{L"by_enter"});
  EXPECT_EQ(presetSection(L"by_enter"), (Lines{L"ext=jpg", L"findWord=IMG_", L"replaceWord=trip_",
                                               L"SubFolder=OFF", L"ReplaceAll=OFF"}));
  closeWithExit();
}

struct RefusedName {
  const char* edge;  // names the test case
  std::wstring name;
  std::wstring message = kNameRefused;
};

void PrintTo(const RefusedName& refused, std::ostream* out) { *out << refused.edge; }

class RefusedPresetName : public PresetsTest, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(RefusedPresetName, KeepsTheDialogOpenWithTheTextAsTypedAndSavesNothing) {
  const std::wstring name = GetParam().name;
  ASSERT_TRUE(program.start());
  fillOptions(L"jpg", L"IMG_", L"trip_");
  PresetNameDialog dialog(program);
  ASSERT_TRUE(dialog.open());
  dialog.type(name);
  dialog.pressOk();

  const auto box = dialog.dismissOwnedMessageBox();  // found only as a window the dialog owns
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, L"Orvalis");
  EXPECT_EQ(box->text, GetParam().message);
  EXPECT_TRUE(box->hasIcon);
  program.waitUntilIdle();  // OK's handler has returned
  EXPECT_TRUE(dialog.isOpen());
  EXPECT_EQ(dialog.typed(), name);

  dialog.leave(DialogWayOut::CancelButton);
  ASSERT_TRUE(dialog.waitUntilClosed());
  EXPECT_EQ(program.listEntries(kPreset), Lines{});
  EXPECT_EQ(program.text(kPreset), L"");
  // Before the close, which writes the window's own section.
  EXPECT_EQ(presetSection(name), Lines{});
  closeWithExit();
  EXPECT_EQ(program.setting(L"presetName0"), L"<missing>");
}

INSTANTIATE_TEST_SUITE_P(
    Names, RefusedPresetName,
    ::testing::Values(RefusedName{"Space", L"photo 2024"},
                      RefusedName{"Hyphen", L"photo-2024"},
                      RefusedName{"FullStop", L"photo.2024"},
                      RefusedName{"FullWidthLetterFirst", L"\xFF50hoto"},  // full-width p
                      RefusedName{"AccentedLetterLast", L"caf\x00E9"},
                      RefusedName{"JapaneseOnly", L"写真"},
                      RefusedName{"BracketThatWouldEndTheSectionName", L"a]b"},
                      // The main window's own section: its next close would overwrite the preset.
                      RefusedName{"WindowsOwnSection", L"SystemSetting", kNameReserved},
                      RefusedName{"WindowsOwnSectionInOtherCase", L"sYSTEMsETTING", kNameReserved}),
    [](const auto& info) { return std::string(info.param.edge); });

struct WayOut {
  const char* name;
  bool okWithEmptyName;  // else leave the way below, with a valid name typed
  DialogWayOut way;
};

void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }

class LeavingWithoutAName : public PresetsTest, public ::testing::WithParamInterface<WayOut> {};

// The earlier save leaves its name pending; the dialog must forget it when it opens again, or
// leaving the second time would save the current options over the first preset.
TEST_P(LeavingWithoutAName, SavesNothingAlsoAfterAnEarlierSave) {
  ASSERT_TRUE(program.start());
  fillOptions(L"jpg", L"IMG_", L"trip_");
  ASSERT_TRUE(savePresetAs(program, L"first"));
  fillOptions(L"png", L"DSC", L"day_");
  program.tick(kSubfolders);

  PresetNameDialog dialog(program);
  ASSERT_TRUE(dialog.open());
  dialog.type(L"second");
  if (GetParam().okWithEmptyName) {
    dialog.type(L"");
    dialog.pressOk();
  } else {
    dialog.leave(GetParam().way);
  }
  ASSERT_TRUE(dialog.waitUntilClosed());

  EXPECT_EQ(program.listEntries(kPreset), Lines{L"first"});
  EXPECT_EQ(presetSection(L"first"), (Lines{L"ext=jpg", L"findWord=IMG_", L"replaceWord=trip_",
                                            L"SubFolder=OFF", L"ReplaceAll=OFF"}));
  EXPECT_EQ(presetSection(L"second"), Lines{});
  EXPECT_EQ(presetSection(L""), Lines{});
  EXPECT_EQ(program.text(kExtension), L"png");  // the fields are left as they were
  closeWithExit();
  EXPECT_EQ(program.setting(L"presetName0"), L"first");
  EXPECT_EQ(program.setting(L"presetName1"), L"<missing>");
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, LeavingWithoutAName,
    ::testing::Values(WayOut{"CancelButton", false, DialogWayOut::CancelButton},
                      WayOut{"EscapeInNameField", false, DialogWayOut::EscapeInNameField},
                      WayOut{"EscapeToProcedure", false, DialogWayOut::EscapeToProcedure},
                      WayOut{"CaptionCloseBox", false, DialogWayOut::CaptionCloseBox},
                      WayOut{"OkWithEmptyName", true, DialogWayOut::CancelButton}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvalis::e2e
