// A preset of the whole job, saved from the workbench and recalled in the main window (its rule,
// its conversions and which files it takes), and what the workbench opens with otherwise: its
// options as last used, all of them, announced in its summary when a conversion is among them,
// or every one off after a main window's preset.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "presets_fixture.h"
#include "preview_window.h"

namespace orvalis::e2e {
namespace {

// Control ids inside the workbench dialog, as GetDlgItem and the preview helpers take them. They
// have to agree with the ids the program itself uses.
constexpr int kWorkbenchRegex = 1112, kWorkbenchNumbering = 1115, kWorkbenchCase = 1122,
              kWorkbenchSave = 1140, kWorkbenchSearch = 1110, kWorkbenchReplacement = 1111,
              kWorkbenchExtension = 1128, kWorkbenchSubfolders = 1129, kWorkbenchInclude = 1132,
              kWorkbenchExclude = 1133, kWorkbenchDepth = 1134, kWorkbenchHidden = 1135;

// Only a full tick counts. A cleared box, an undetermined one or an id the dialog does not have
// all read as false.
bool ticked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
// The zero-based index of the selected entry, or -1 (CB_ERR) when nothing is selected.
int chosen(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0)); }

// Adds a folder of two photos to the preset fixture. The program is not started in SetUp, so a
// test can add files or write the settings that the program will read at its start.
class JobPresetsTest : public PresetsTest {
 protected:
  void SetUp() override {
    root.addFolder(L"photos");
    root.addFile(L"photos\\IMG_1.JPG");
    root.addFile(L"photos\\IMG_2.JPG");
  }
  // Asks for the workbench from the main window and hands it over only once its preview is up to
  // date, since rows and summary read earlier could belong to an unfinished one. Empty if the
  // window does not appear or does not settle. Tests where choosing a preset opens the workbench
  // wait for the window directly instead.
  std::optional<PreviewWindow> openWorkbench() {
    requestPreview(program.mainWindow());
    auto preview = PreviewWindow::waitFor(program.mainWindow());
    if (preview && !preview->waitUntilUpToDate()) return std::nullopt;
    return preview;
  }
};

// The files the job takes: two extensions, a wildcard to include and one to exclude, one level
// of subfolders and the hidden files.
const std::vector<PreviewRow> kChosenRows{{L"変更", L"IMG_1.JPG", L"trip_1.JPG", L""},
                                          {L"変更", L"IMG_2.JPG", L"trip_2.JPG", L""},
                                          {L"変更", L"IMG_7.png", L"trip_3.png", L""},
                                          {L"変更", L"IMG_8.JPG", L"trip_4.JPG", L""},
                                          {L"変更", L"IMG_5.JPG", L"trip_5.JPG", L"sub"}};

TEST_F(JobPresetsTest, SavedFromTheWorkbenchWithARegexNumberingAConversionAndTheFilesItTakesAndRecalledWhole) {
  root.addFile(L"photos\\IMG_3_old.JPG");  // excluded
  root.addFile(L"photos\\PIC_4.JPG");      // not included
  root.addFile(L"photos\\IMG_7.png");      // the second extension
  root.addFile(L"photos\\IMG_8.JPG");      // hidden
  ASSERT_TRUE(SetFileAttributesW(root.pathOf(L"photos\\IMG_8.JPG").c_str(), FILE_ATTRIBUTE_HIDDEN));
  root.addFolder(L"photos\\sub");
  root.addFile(L"photos\\sub\\IMG_5.JPG");  // one level down
  root.addFolder(L"photos\\sub\\deep");
  root.addFile(L"photos\\sub\\deep\\IMG_6.JPG");  // two
  ASSERT_TRUE(program.start());
  program.setText(kFolder, root.pathOf(L"photos"));
  fillOptions(L"jpg", L"^IMG_\\d+", L"Trip_{n}");
  {
    const auto preview = openWorkbench();
    ASSERT_TRUE(preview);
    // With this on, the search text is a pattern: ^IMG_\d+ covers "IMG_7" in IMG_7.png. Taken
    // literally it would match none of these names.
    ASSERT_TRUE(preview->tick(kWorkbenchRegex));
    ASSERT_TRUE(preview->tick(kWorkbenchNumbering));
    // The conversion runs on the replaced name and leaves the extension alone: IMG_1.JPG becomes
    // Trip_1.JPG, then trip_1.JPG.
    ASSERT_TRUE(preview->choose(kWorkbenchCase, 2));  // 小文字に
    // Typed in the workbench, this replaces the plain "jpg" given in the main window. The saved
    // section must hold the new value.
    ASSERT_TRUE(preview->type(kWorkbenchExtension, L"jpg;png"));
    ASSERT_TRUE(preview->tick(kWorkbenchSubfolders));
    // One level takes in sub\IMG_5.JPG but stops before sub\deep\IMG_6.JPG.
    ASSERT_TRUE(preview->type(kWorkbenchDepth, L"1"));
    ASSERT_TRUE(preview->tick(kWorkbenchHidden));
    ASSERT_TRUE(preview->type(kWorkbenchInclude, L"IMG_*"));
    // IMG_3_old.JPG also matches the include pattern, so its absence from the rows shows that
    // exclusion wins.
    ASSERT_TRUE(preview->type(kWorkbenchExclude, L"*_old*"));
    // Files left out use up no number: IMG_7.png is the third file taken and becomes trip_3.png.
    // The count runs on into the subfolder, where IMG_5.JPG gets 5.
    EXPECT_EQ(preview->rows(), kChosenRows);
    PresetNameDialog name(program);
    // The name dialog is opened from the workbench's own save button here, which is what makes the
    // preset cover the whole job.
    ASSERT_TRUE(name.openFrom(GetDlgItem(preview->handle(), kWorkbenchSave)));
    name.type(L"trip");
    name.pressOk();
    ASSERT_TRUE(name.waitUntilClosed());
    // Leaving this way renames nothing. The recalled preview further down needs the files under
    // their old names to show the same rows.
    ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  }
  EXPECT_EQ(program.listEntries(kPreset), Lines{L"trip"});
  const Lines section = presetSection(L"trip");
  for (const std::wstring& line : {L"ext=jpg;png", L"findWord=^IMG_\\d+", L"replaceWord=Trip_{n}", L"SubFolder=ON",
                                   L"ReplaceAll=OFF", L"workbenchPreset=ON", L"workbenchRegex=ON",
                                   L"workbenchNumbering=ON", L"workbenchCase=2", L"workbenchInclude=IMG_*",
                                   L"workbenchExclude=*_old*", L"workbenchDepth=1", L"workbenchHidden=ON"}) {
    // Each line is looked for by itself, so the order of the section and any further lines in it
    // do not matter.
    EXPECT_NE(std::find(section.begin(), section.end(), line), section.end()) << ::testing::PrintToString(line);
  }

  // Elsewhere meanwhile, then the preset: the five fields, and the workbench with the rest.
  fillOptions(L"png", L"x", L"y");
  // Choosing a preset saved with workbenchPreset=ON opens the workbench by itself, so nothing
  // requests it here.
  program.choose(kPreset, 0);
  const auto preview = PreviewWindow::waitFor(program.mainWindow());
  ASSERT_TRUE(preview);
  ASSERT_TRUE(preview->waitUntilUpToDate());
  EXPECT_EQ(program.text(kExtension), L"jpg;png");
  EXPECT_EQ(program.text(kSearch), L"^IMG_\\d+");
  const HWND workbench = preview->handle();
  EXPECT_EQ(windowText(GetDlgItem(workbench, kWorkbenchSearch)), L"^IMG_\\d+");
  EXPECT_EQ(windowText(GetDlgItem(workbench, kWorkbenchReplacement)), L"Trip_{n}");
  EXPECT_TRUE(ticked(workbench, kWorkbenchRegex));
  EXPECT_TRUE(ticked(workbench, kWorkbenchNumbering));
  EXPECT_EQ(chosen(workbench, kWorkbenchCase), 2);
  EXPECT_EQ(windowText(GetDlgItem(workbench, kWorkbenchExtension)), L"jpg;png");
  EXPECT_TRUE(ticked(workbench, kWorkbenchSubfolders));
  EXPECT_EQ(windowText(GetDlgItem(workbench, kWorkbenchDepth)), L"1");
  EXPECT_TRUE(ticked(workbench, kWorkbenchHidden));
  EXPECT_EQ(windowText(GetDlgItem(workbench, kWorkbenchInclude)), L"IMG_*");
  EXPECT_EQ(windowText(GetDlgItem(workbench, kWorkbenchExclude)), L"*_old*");
  // The same rows as before the save show that the recalled options also take effect together,
  // beyond being displayed in their controls.
  EXPECT_EQ(preview->rows(), kChosenRows);
  // The preset's, not the last time's: nothing to announce.
  EXPECT_EQ(preview->summary(), L"5 件のファイル名を変更します。");
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

// One saved before the workbench kept which files it takes: every file of its extension, as then.
TEST_F(JobPresetsTest, AnOlderPresetOfTheWholeJobRecallsItsRuleAndTakesEveryFileOfItsExtension) {
  root.addFile(L"photos\\IMG_3_old.JPG");
  // Written before the start, so the program reads it as an existing file. The section marks a
  // whole-job preset but has no include, exclude, depth or hidden entries, and their absence must
  // read as no restriction by pattern and hidden files off.
  program.writeSettings({L"[SystemSetting]", L"presetName0=older", L"[older]", L"ext=jpg", L"findWord=IMG_",
                         L"replaceWord=Trip_", L"SubFolder=OFF", L"ReplaceAll=OFF", L"workbenchPreset=ON",
                         L"workbenchCase=2"});
  ASSERT_TRUE(program.start());
  program.setText(kFolder, root.pathOf(L"photos"));
  program.choose(kPreset, 0);
  const auto preview = PreviewWindow::waitFor(program.mainWindow());
  ASSERT_TRUE(preview);
  ASSERT_TRUE(preview->waitUntilUpToDate());
  EXPECT_EQ(windowText(GetDlgItem(preview->handle(), kWorkbenchInclude)), L"");
  EXPECT_EQ(windowText(GetDlgItem(preview->handle(), kWorkbenchExclude)), L"");
  EXPECT_FALSE(ticked(preview->handle(), kWorkbenchHidden));
  // With no exclude pattern IMG_3_old.JPG is taken as well. The rule gives Trip_3_old.JPG and the
  // stored conversion lowers it to trip_3_old.JPG.
  EXPECT_EQ(preview->rows(), (std::vector<PreviewRow>{{L"変更", L"IMG_1.JPG", L"trip_1.JPG", L""},
                                                      {L"変更", L"IMG_2.JPG", L"trip_2.JPG", L""},
                                                      {L"変更", L"IMG_3_old.JPG", L"trip_3_old.JPG", L""}}));
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

// The workbench options under [SystemSetting] are those last used, while [plain] is a main window
// preset without workbenchPreset. The first opening must show the former, and the one after
// choosing the preset must show none of them.
TEST_F(JobPresetsTest, OpensWithTheLastTimesOptionsAndSaysSoOrWithNoneAfterAMainWindowPreset) {
  program.writeSettings({L"[SystemSetting]", L"presetName0=plain", L"workbenchCase=2", L"workbenchRegex=ON",
                         L"[plain]", L"ext=jpg", L"findWord=IMG_", L"replaceWord=Trip_", L"SubFolder=OFF",
                         L"ReplaceAll=OFF"});
  ASSERT_TRUE(program.start());
  program.setText(kFolder, root.pathOf(L"photos"));
  fillOptions(L"jpg", L"IMG_", L"Trip_");
  {
    const auto preview = openWorkbench();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(ticked(preview->handle(), kWorkbenchRegex));
    EXPECT_EQ(chosen(preview->handle(), kWorkbenchCase), 2);
    // The regex option is on as well, but the announcement names only the case conversion.
    EXPECT_EQ(preview->summary(), L"2 件のファイル名を変更します。 前回の変換（小文字に）が有効です。");
    ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  }
  program.choose(kPreset, 0);
  // A main window preset fills the fields without bringing up the workbench, so it is requested
  // here.
  const auto preview = openWorkbench();
  ASSERT_TRUE(preview);
  EXPECT_FALSE(ticked(preview->handle(), kWorkbenchRegex));
  // Entry 0 converts nothing, which is why the rows below keep the capital in Trip_1.JPG.
  EXPECT_EQ(chosen(preview->handle(), kWorkbenchCase), 0);
  EXPECT_EQ(preview->rows(), (std::vector<PreviewRow>{{L"変更", L"IMG_1.JPG", L"Trip_1.JPG", L""},
                                                      {L"変更", L"IMG_2.JPG", L"Trip_2.JPG", L""}}));
  EXPECT_EQ(preview->summary(), L"2 件のファイル名を変更します。");
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

}  // namespace
}  // namespace orvalis::e2e
