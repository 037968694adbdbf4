// The main window's two buttons beside its fields: 詳細設定とプレビュー... opens the preview as the system
// menu's command does, and 参照... opens the folder picker at the folder typed and puts the
// folder chosen there into the folder box. And the folder box takes a long path as it is typed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "orvalis_process.h"
#include "preview_window.h"
#include "test_folder.h"

namespace orvalis::e2e {
namespace {

constexpr int kFolder = 1001, kSearch = 1006, kReplacement = 1007;
constexpr int kPreviewButton = 1012, kBrowseButton = 1013;
// The folder picker as Wine shows it: a classic dialog whose name field is this edit.
constexpr int kPickerNameField = 1152;

class MainWindowButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    root.addFolder(L"photos");
    root.addFolder(L"other");
    ASSERT_TRUE(program.start());
  }
  void closeWithExit() {
    program.close(CloseWay::ExitButton);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  }
  // Opens the picker with 参照... and answers it: the folder typed into its name field and OK,
  // or Cancel when folder is empty.
  void pickFolder(const std::wstring& folder) {
    program.press(kBrowseButton);
    const HWND picker = program.waitForDialog();
    ASSERT_NE(picker, nullptr);
    const HWND name = GetDlgItem(picker, kPickerNameField);
    ASSERT_NE(name, nullptr) << "the picker has no name field";
    if (folder.empty()) {
      PostMessageW(picker, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    } else {
      SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
      PostMessageW(picker, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(picker, IDOK)));
    }
    const ULONGLONG deadline = GetTickCount64() + 20000;
    while (IsWindow(picker) && GetTickCount64() < deadline) Sleep(20);
    EXPECT_FALSE(IsWindow(picker)) << "the picker did not close";
    program.waitUntilIdle();
  }
  TestFolder root;
  OrvalisProcess program{root.path()};
};

TEST_F(MainWindowButtons, PreviewButtonShowsThePlanOfTheFieldsAsTheMenuCommandDoes) {
  root.addFile(L"photos\\a1.txt");
  program.setText(kFolder, root.pathOf(L"photos"));
  program.setText(kSearch, L"a");
  program.setText(kReplacement, L"b");
  program.press(kPreviewButton);
  const auto preview = PreviewWindow::waitFor(program.mainWindow());
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->rows(),
            (std::vector<PreviewRow>{{L"変更", L"a1.txt", L"b1.txt", L""}}));
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  EXPECT_EQ(root.names(L"photos"), (std::vector<std::wstring>{L"a1.txt"}));
  closeWithExit();
}

TEST_F(MainWindowButtons, BrowseButtonPutsTheFolderChosenInThePickerIntoTheFolderBox) {
  program.setText(kFolder, root.pathOf(L"photos"));
  pickFolder(root.pathOf(L"other"));
  EXPECT_EQ(program.text(kFolder), root.pathOf(L"other"));
  // The history is the Run command's: choosing a folder does not add to it.
  EXPECT_TRUE(program.listEntries(kFolder).empty());
  closeWithExit();
}

// A name without a path is taken in the folder the picker shows: the one typed in the box.
TEST_F(MainWindowButtons, PickerOpensAtTheFolderTypedInTheFolderBox) {
  root.addFolder(L"photos\\day1");
  program.setText(kFolder, root.pathOf(L"photos"));
  pickFolder(L"day1");
  EXPECT_EQ(program.text(kFolder), root.pathOf(L"photos\\day1"));
  closeWithExit();
}

TEST_F(MainWindowButtons, CancellingThePickerLeavesTheFolderBoxAsItWas) {
  program.setText(kFolder, root.pathOf(L"photos"));
  pickFolder(L"");
  EXPECT_EQ(program.text(kFolder), root.pathOf(L"photos"));
  EXPECT_FALSE(program.messageBoxOpen());
  closeWithExit();
}

TEST_F(MainWindowButtons, FolderBoxTakesATwoHundredCharacterPathAsItIsTyped) {
  const std::wstring path = L"C:\\" + std::wstring(197, L'x');
  ASSERT_EQ(path.size(), 200u);
  program.typeText(kFolder, path);
  EXPECT_TRUE(program.waitForText(kFolder, path));
  closeWithExit();
  EXPECT_EQ(program.setting(L"dir"), path);
}

}  // namespace
}  // namespace orvalis::e2e
