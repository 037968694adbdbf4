// Saving the options as a preset and recalling them from the preset box, checked on the
// window, in the settings file, across a restart and through the next run's renamed files.
#include <gtest/gtest.h>

#include <string>

#include "presets_fixture.h"

namespace orvalis::e2e {
namespace {

// A run's last box: its sentence, how many files it renamed and how many it left alone
// because their new names were taken.
std::wstring completed(int renamed, int leftAlone = 0) {
  // The caller gives counts, not text, so completed(2) is the closing sentence and one line for
  // two files. The line about files left alone comes only with a count above zero, and no newline
  // trails when it is absent.
  std::wstring text = L"リネームが完了しました。\n" + std::to_wstring(renamed) + L" 件のファイル名を変更しました。";
  if (leftAlone > 0) text += L"\n" + std::to_wstring(leftAlone) + L" 件は新しい名前がすでに使われていたため、そのままにしました。";
  return text;
}
const std::wstring kNotSaved = L"設定を保存できませんでした。";

// At the start the box sorts the names, and a saved preset then goes above them. The file lists
// zeta before alpha, so the expected photo_2024, alpha, zeta cannot come from file order.
TEST_F(PresetsTest, SavedPresetGoesOnTopSelectedAndItsSectionHoldsTheFiveOptionsInOrder) {
  program.writeSettings({L"[SystemSetting]", L"presetName0=zeta", L"presetName1=alpha"});
  ASSERT_TRUE(program.start());
  program.setText(kFolder, L"C:\\写真");
  fillOptions(L"jpg", L"IMG_", L"旅行_");
  // Only one of the two options is ticked, so the section must show one ON and one OFF, and a
  // mix-up of the two flags would be seen.
  program.tick(kSubfolders);
  ASSERT_TRUE(savePresetAs(program, L"photo_2024"));

  EXPECT_EQ(program.listEntries(kPreset), (Lines{L"photo_2024", L"alpha", L"zeta"}));
  EXPECT_EQ(presetSelection(), 0);
  EXPECT_EQ(program.text(kPreset), L"photo_2024");
  // "ReplaceAll" with a capital A in a preset; no folder.
  EXPECT_EQ(presetSection(L"photo_2024"), (Lines{L"ext=jpg", L"findWord=IMG_",
                                                 L"replaceWord=旅行_", L"SubFolder=ON",
                                                 L"ReplaceAll=OFF"}));
  // The names are read once the process has ended. They are numbered in the box's order at that
  // time, so zeta has moved from presetName0 to presetName2.
  closeWithExit();
  EXPECT_EQ(program.setting(L"presetName0"), L"photo_2024");
  EXPECT_EQ(program.setting(L"presetName1"), L"alpha");
  EXPECT_EQ(program.setting(L"presetName2"), L"zeta");
}

// The old section differs from the new options in all three texts and has both flags on, so a
// value left over from it would show, including a flag that was not turned back to OFF.
TEST_F(PresetsTest, SavingUnderANameDifferingOnlyInCaseReplacesTheEntryAndOverwritesItsSection) {
  program.writeSettings({L"[SystemSetting]", L"presetName0=photo_2024", L"presetName1=alpha",
                         L"[photo_2024]", L"ext=png", L"findWord=old", L"replaceWord=new",
                         L"SubFolder=ON", L"ReplaceAll=ON"});
  ASSERT_TRUE(program.start());
  ASSERT_EQ(program.listEntries(kPreset), (Lines{L"alpha", L"photo_2024"}));
  fillOptions(L"jpg", L"IMG_", L"trip_");
  ASSERT_TRUE(savePresetAs(program, L"Photo_2024"));

  EXPECT_EQ(program.listEntries(kPreset), (Lines{L"Photo_2024", L"alpha"}));
  EXPECT_EQ(presetSelection(), 0);
  // The count ignores case, so a second section added as [Photo_2024] beside [photo_2024] would
  // make it 2.
  EXPECT_EQ(sectionCount(program.settingsFile(), L"photo_2024"), 1);
  EXPECT_EQ(presetSection(L"Photo_2024"), (Lines{L"ext=jpg", L"findWord=IMG_",
                                                 L"replaceWord=trip_", L"SubFolder=OFF",
                                                 L"ReplaceAll=OFF"}));
  closeWithExit();
  EXPECT_EQ(program.setting(L"presetName0"), L"Photo_2024");
  EXPECT_EQ(program.setting(L"presetName1"), L"alpha");
  // Two names remain, so a presetName2 here would be a leftover entry that brings a third preset
  // into the next start.
  EXPECT_EQ(program.setting(L"presetName2"), L"<missing>");
}

TEST_F(PresetsTest, TypedNameOf300CharactersIsSavedUnderItsFirst259) {
  // The 259th character is a capital B and the 41 after it are c, which makes 300. A name cut one
  // too short would lose the B, and one cut too late would end in c.
  const std::wstring first259 = std::wstring(258, L'a') + L"B";
  const std::wstring typed = first259 + std::wstring(41, L'c');
  ASSERT_EQ(typed.size(), 300u);
  ASSERT_TRUE(program.start());
  fillOptions(L"txt", L"x", L"y");
  ASSERT_TRUE(savePresetAs(program, typed));

  EXPECT_EQ(program.listEntries(kPreset), Lines{first259});
  EXPECT_EQ(presetSection(first259),
            (Lines{L"ext=txt", L"findWord=x", L"replaceWord=y", L"SubFolder=OFF", L"ReplaceAll=OFF"}));
  closeWithExit();
  EXPECT_EQ(program.setting(L"presetName0"), first259);
}

// The file is kept as its owner made it, so neither the preset nor the close can be saved; each
// says so once, and the file stays as it was. The list, as ever, already shows the new name.
TEST_F(PresetsTest, SaveThatCannotWriteTheFileSaysSoOnceAndLeavesTheFileAsItWas) {
  program.writeSettings({L"[SystemSetting]", L"presetName0=alpha", L"[alpha]", L"ext=png"});
  // The attribute goes on after the settings are written, since from then on the file takes no
  // more writes. The bytes kept next are what both later comparisons use.
  ASSERT_TRUE(SetFileAttributesW(program.settingsFile().c_str(), FILE_ATTRIBUTE_READONLY));
  const std::string before = testing::readFile(program.settingsFile());
  ASSERT_TRUE(program.start());
  fillOptions(L"jpg", L"IMG_", L"trip_");
  // True says only that the dialog closed, not that the preset reached the file. The failure is
  // told in a box owned by the main window, which is dismissed next.
  ASSERT_TRUE(savePresetAs(program, L"photo_2024"));

  const auto box = dismissMessageBoxOwnedBy(program.mainWindow());
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, L"Orvalis");
  EXPECT_EQ(box->text, kNotSaved);
  EXPECT_TRUE(box->hasIcon);
  // Waiting until the window is idle gives a second box the time to appear before the test says
  // there is none.
  program.waitUntilIdle();
  EXPECT_FALSE(program.messageBoxOpen());
  EXPECT_EQ(program.listEntries(kPreset), (Lines{L"photo_2024", L"alpha"}));
  EXPECT_EQ(testing::readFile(program.settingsFile()), before);

  // closeWithExit would not do here: it waits for the process to end at once, and the process
  // cannot end until the box about the failed save has been answered.
  program.close(CloseWay::ExitButton);
  const auto atClose = dismissMessageBoxOwnedBy(program.mainWindow());
  ASSERT_TRUE(atClose);
  EXPECT_EQ(atClose->text, kNotSaved);
  EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  EXPECT_EQ(testing::readFile(program.settingsFile()), before);
  // No temporary or half-written copy of the settings may stay in the folder after the two failed
  // saves.
  EXPECT_EQ(root.names(), (Lines{L"orvalis.exe", L"orvalis.ini"}));
}

// The dialog refuses the name, but a file that lists it is read as it stands: recalling it
// reads the window's own section.
TEST_F(PresetsTest, ListedNameOfTheWindowsOwnSectionIsLoadedAndRecalledAsItStands) {
  // The name is in lower case while the section is [SystemSetting]; they meet because section
  // names are compared without regard to case. The keys after presetName1 still belong to that
  // first section.
  program.writeSettings({L"[SystemSetting]", L"presetName0=trip", L"presetName1=systemsetting",
                         L"ext=txt", L"findWord=old", L"SubFolder=ON", L"[trip]", L"ext=jpg"});
  ASSERT_TRUE(program.start());
  ASSERT_EQ(program.listEntries(kPreset), (Lines{L"systemsetting", L"trip"}));
  program.choose(kPreset, 0);

  // These are the window's own values, so the recall must leave them as they are. An extension of
  // jpg would mean that [trip] had been read instead.
  EXPECT_EQ(program.text(kExtension), L"txt");
  EXPECT_EQ(program.text(kSearch), L"old");
  EXPECT_TRUE(program.isTicked(kSubfolders));
  EXPECT_EQ(program.listEntries(kPreset), (Lines{L"systemsetting", L"trip"}));
  closeWithExit();
  EXPECT_EQ(program.setting(L"presetName0"), L"systemsetting");
  EXPECT_EQ(program.setting(L"presetName1"), L"trip");
}

// Starts from window options that differ from those of [trip] in each of the five values, so a
// field the recall skips keeps its old value and fails the test. The presets gone and Other are
// listed but have no section.
class PresetRecall : public PresetsTest {
 protected:
  // The base class is built first, so root already exists when this path is made. The folder
  // itself is created in SetUp.
  std::wstring photos = root.pathOf(L"photos");

  // Leaves the program unstarted, so a test can add its files before it calls start.
  void SetUp() override {
    root.addFolder(L"photos");
    program.writeSettings({L"[SystemSetting]", L"dir0=" + photos, L"dir=" + photos,
                           L"presetName0=trip", L"presetName1=gone", L"presetName2=Other",
                           L"ext=txt", L"findWord=x", L"replaceWord=y", L"SubFolder=OFF",
                           L"ReplaceALl=OFF",
                           // Written by hand: a flag in lower case still reads as on.
                           L"[trip]", L"ext=jpg", L"findWord=IMG_", L"replaceWord=trip_",
                           L"SubFolder=on", L"ReplaceAll=ON"});
  }
};

TEST_F(PresetRecall, SetsTheFieldsBothBoxesAndBothFlagsSoTheNextRunUsesThem) {
  root.addFolder(L"photos\\day1");
  // Each file tries one option: two matches in one name for replacing all, a png that the
  // extension must leave out, and a file in a subfolder whose extension is in upper case.
  for (const wchar_t* name : {L"photos\\IMG_IMG_1.jpg", L"photos\\IMG_2.png", L"photos\\day1\\IMG_3.JPG"}) {
    root.addFile(name);
  }
  ASSERT_TRUE(program.start());
  // The sort ignores case: by plain character codes Other would come before gone. Index 2 is
  // therefore trip.
  ASSERT_EQ(program.listEntries(kPreset), (Lines{L"gone", L"Other", L"trip"}));
  program.choose(kPreset, 2);

  EXPECT_EQ(program.text(kExtension), L"jpg");
  EXPECT_EQ(program.text(kSearch), L"IMG_");
  EXPECT_EQ(program.text(kReplacement), L"trip_");
  EXPECT_TRUE(program.isTicked(kSubfolders));
  EXPECT_TRUE(program.isTicked(kReplaceAll));
  EXPECT_EQ(program.listEntries(kPreset), (Lines{L"trip", L"gone", L"Other"}));
  EXPECT_EQ(presetSelection(), 0);
  EXPECT_EQ(program.text(kPreset), L"trip");
  EXPECT_EQ(program.text(kFolder), photos);  // the folder is no part of a preset
  EXPECT_EQ(program.listEntries(kFolder), Lines{photos});

  program.press(kRun);
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  // Files are counted, not replacements: IMG_IMG_1.jpg has two matches but adds one, and day1's
  // file makes it 2.
  EXPECT_EQ(box->text, completed(2));
  EXPECT_EQ(root.names(L"photos"), (Lines{L"IMG_2.png", L"day1", L"trip_trip_1.jpg"}));
  EXPECT_EQ(root.names(L"photos\\day1"), Lines{L"trip_3.JPG"});
  closeWithExit();
  // Both flags were OFF in the window's section, so ON shows that the close saved the recalled
  // state. This section spells the key ReplaceALl, while a preset's section has ReplaceAll.
  EXPECT_EQ(program.setting(L"SubFolder"), L"ON");
  EXPECT_EQ(program.setting(L"ReplaceALl"), L"ON");
  EXPECT_EQ(program.setting(L"presetName0"), L"trip");
}

// The arrow keys in the closed box only show the presets; Run starting is a choice of the one
// shown, which it recalls before it reads the fields.
TEST_F(PresetRecall, TheDownKeyInTheClosedBoxShowsEachPresetWithoutRecallingAndRunRecallsTheOneShown) {
  root.addFile(L"photos\\IMG_1.jpg");
  ASSERT_TRUE(program.start());
  // No preset is selected at the start, so three presses go from gone to trip. Each name must be
  // shown before the next key is sent.
  for (const wchar_t* shown : {L"gone", L"Other", L"trip"}) {
    program.pressKey(kPreset, VK_DOWN);
    ASSERT_TRUE(program.waitForText(kPreset, shown));
  }
  // A recall set off by the keys would be done by the time the window is idle, so the old order
  // and the old fields show that there was none.
  program.waitUntilIdle();
  EXPECT_EQ(program.listEntries(kPreset), (Lines{L"gone", L"Other", L"trip"}));
  EXPECT_EQ(program.text(kExtension), L"txt");
  EXPECT_EQ(program.text(kSearch), L"x");
  EXPECT_FALSE(program.isTicked(kSubfolders));

  program.press(kRun);
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  // The options shown until now, txt and x, would not match IMG_1.jpg, so a count of 1 proves that
  // trip was recalled before the fields were read.
  EXPECT_EQ(box->text, completed(1));
  EXPECT_EQ(root.names(L"photos"), Lines{L"trip_1.jpg"});
  EXPECT_EQ(program.text(kSearch), L"IMG_");
  EXPECT_EQ(program.listEntries(kPreset), (Lines{L"trip", L"gone", L"Other"}));
  closeWithExit();
}

TEST_F(PresetRecall, OfAPresetWithoutASectionEmptiesTheFieldsAndTurnsBothOptionsOff) {
  ASSERT_TRUE(program.start());
  // The fields are filled and both options ticked first, so that empty and off can only be the
  // work of the recall.
  fillOptions(L"jpg", L"IMG_", L"trip_");
  program.tick(kSubfolders);
  program.tick(kReplaceAll);
  program.choose(kPreset, 0);  // "gone"

  EXPECT_EQ(program.text(kExtension), L"");
  EXPECT_EQ(program.text(kSearch), L"");
  EXPECT_EQ(program.text(kReplacement), L"");
  EXPECT_FALSE(program.isTicked(kSubfolders));
  EXPECT_FALSE(program.isTicked(kReplaceAll));
  EXPECT_EQ(program.listEntries(kPreset), (Lines{L"gone", L"Other", L"trip"}));
  EXPECT_EQ(presetSelection(), 0);
  closeWithExit();
  EXPECT_EQ(program.setting(L"SubFolder"), L"OFF");
  EXPECT_EQ(program.setting(L"ReplaceALl"), L"OFF");
  EXPECT_EQ(presetSection(L"gone"), Lines{});  // recalling writes nothing
}

// The folder is declared outside the block because both runs use it. The first process is gone at
// the block's end, before the second is made, and orvalis.ini alone carries the presets over.
TEST(PresetsAcrossARestart, ComeBackSortedAndRecallWhatWasSaved) {
  TestFolder root;
  {
    OrvalisProcess first(root.path());
    ASSERT_TRUE(first.start());
    first.setText(kExtension, L"zip");
    ASSERT_TRUE(savePresetAs(first, L"zeta"));
    // zeta was saved as zip with the option off; alpha is saved as avi with it on. Recalling one
    // after the other must therefore change both values each way.
    first.setText(kExtension, L"avi");
    first.tick(kReplaceAll);
    ASSERT_TRUE(savePresetAs(first, L"alpha"));
    first.setText(kExtension, L"mp3");
    ASSERT_TRUE(savePresetAs(first, L"Mid"));
    ASSERT_EQ(first.listEntries(kPreset), (Lines{L"Mid", L"alpha", L"zeta"}));
    first.close(CloseWay::ExitButton);
    ASSERT_EQ(first.waitForExit(), std::optional<DWORD>(0));
  }
  DeleteFileW(root.pathOf(L"orvalis.exe").c_str());

  OrvalisProcess second(root.path());
  ASSERT_TRUE(second.start());
  // The last run ended with Mid on top, but a start sorts again without regard to case, and no
  // preset is selected.
  EXPECT_EQ(second.listEntries(kPreset), (Lines{L"alpha", L"Mid", L"zeta"}));
  EXPECT_EQ(second.text(kPreset), L"");
  second.choose(kPreset, 0);
  EXPECT_EQ(second.text(kExtension), L"avi");
  EXPECT_TRUE(second.isTicked(kReplaceAll));
  EXPECT_EQ(second.listEntries(kPreset), (Lines{L"alpha", L"Mid", L"zeta"}));
  // Index 2 is zeta in the sorted list. Recalling it moves it to the top and the other two keep
  // their order, while alpha, already first, moved nothing.
  second.choose(kPreset, 2);
  EXPECT_EQ(second.text(kExtension), L"zip");
  EXPECT_FALSE(second.isTicked(kReplaceAll));
  EXPECT_EQ(second.listEntries(kPreset), (Lines{L"zeta", L"alpha", L"Mid"}));
  second.close(CloseWay::ExitButton);
  ASSERT_EQ(second.waitForExit(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace orvalis::e2e
