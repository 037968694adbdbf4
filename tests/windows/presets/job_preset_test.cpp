// A preset of the whole job, saved from the workbench and recalled in the main window, and what
// the workbench opens with otherwise: its options as last used, all of them, announced in its
// summary when a conversion is among them, or every one off after a main window's preset.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "presets_fixture.h"
#include "preview_window.h"

namespace orvalis::e2e {
namespace {

constexpr int kWorkbenchRegex = 1112, kWorkbenchNumbering = 1115, kWorkbenchCase = 1122,
              kWorkbenchSave = 1140, kWorkbenchSearch = 1110, kWorkbenchReplacement = 1111;

bool ticked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
int chosen(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0)); }

class JobPresetsTest : public PresetsTest {
 protected:
  void SetUp() override {
    root.addFolder(L"photos");
    root.addFile(L"photos\\IMG_1.JPG");
    root.addFile(L"photos\\IMG_2.JPG");
  }
  std::optional<PreviewWindow> openWorkbench() {
    requestPreview(program.mainWindow());
    auto preview = PreviewWindow::waitFor(program.mainWindow());
    if (preview && !preview->waitUntilUpToDate()) return std::nullopt;
    return preview;
  }
};

TEST_F(JobPresetsTest, SavedFromTheWorkbenchWithARegexNumberingAndAConversionAndRecalledWhole) {
  ASSERT_TRUE(program.start());
  program.setText(kFolder, root.pathOf(L"photos"));
  fillOptions(L"jpg", L"^IMG_\\d+", L"Trip_{n}");
  {
    const auto preview = openWorkbench();
    ASSERT_TRUE(preview);
    ASSERT_TRUE(preview->tick(kWorkbenchRegex));
    ASSERT_TRUE(preview->tick(kWorkbenchNumbering));
    ASSERT_TRUE(preview->choose(kWorkbenchCase, 2));  // 小文字に
    EXPECT_EQ(preview->rows(), (std::vector<PreviewRow>{{L"変更", L"IMG_1.JPG", L"trip_1.JPG", L""},
                                                        {L"変更", L"IMG_2.JPG", L"trip_2.JPG", L""}}));
    PresetNameDialog name(program);
    ASSERT_TRUE(name.openFrom(GetDlgItem(preview->handle(), kWorkbenchSave)));
    name.type(L"trip");
    name.pressOk();
    ASSERT_TRUE(name.waitUntilClosed());
    ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  }
  EXPECT_EQ(program.listEntries(kPreset), Lines{L"trip"});
  const Lines section = presetSection(L"trip");
  for (const std::wstring& line : {L"ext=jpg", L"findWord=^IMG_\\d+", L"replaceWord=Trip_{n}", L"SubFolder=OFF",
                                   L"ReplaceAll=OFF", L"workbenchPreset=ON", L"workbenchRegex=ON",
                                   L"workbenchNumbering=ON", L"workbenchCase=2"}) {
    EXPECT_NE(std::find(section.begin(), section.end(), line), section.end()) << ::testing::PrintToString(line);
  }

  // Elsewhere meanwhile, then the preset: the five fields, and the workbench with the rest.
  fillOptions(L"png", L"x", L"y");
  program.choose(kPreset, 0);
  const auto preview = PreviewWindow::waitFor(program.mainWindow());
  ASSERT_TRUE(preview);
  ASSERT_TRUE(preview->waitUntilUpToDate());
  EXPECT_EQ(program.text(kExtension), L"jpg");
  EXPECT_EQ(program.text(kSearch), L"^IMG_\\d+");
  EXPECT_EQ(windowText(GetDlgItem(preview->handle(), kWorkbenchSearch)), L"^IMG_\\d+");
  EXPECT_EQ(windowText(GetDlgItem(preview->handle(), kWorkbenchReplacement)), L"Trip_{n}");
  EXPECT_TRUE(ticked(preview->handle(), kWorkbenchRegex));
  EXPECT_TRUE(ticked(preview->handle(), kWorkbenchNumbering));
  EXPECT_EQ(chosen(preview->handle(), kWorkbenchCase), 2);
  EXPECT_EQ(preview->rows(), (std::vector<PreviewRow>{{L"変更", L"IMG_1.JPG", L"trip_1.JPG", L""},
                                                      {L"変更", L"IMG_2.JPG", L"trip_2.JPG", L""}}));
  // The preset's, not the last time's: nothing to announce.
  EXPECT_EQ(preview->summary(), L"2 件のファイル名を変更します。");
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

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
    EXPECT_EQ(preview->summary(), L"2 件のファイル名を変更します。 前回の変換（小文字に）が有効です。");
    ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  }
  program.choose(kPreset, 0);
  const auto preview = openWorkbench();
  ASSERT_TRUE(preview);
  EXPECT_FALSE(ticked(preview->handle(), kWorkbenchRegex));
  EXPECT_EQ(chosen(preview->handle(), kWorkbenchCase), 0);
  EXPECT_EQ(preview->rows(), (std::vector<PreviewRow>{{L"変更", L"IMG_1.JPG", L"Trip_1.JPG", L""},
                                                      {L"変更", L"IMG_2.JPG", L"Trip_2.JPG", L""}}));
  EXPECT_EQ(preview->summary(), L"2 件のファイル名を変更します。");
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

}  // namespace
}  // namespace orvalis::e2e
