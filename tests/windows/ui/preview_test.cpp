// The preview driven through the shipped orvalis.exe: asked for from the main window's system
// menu with the fields as Run reads them, its rows and summary read back, each way of leaving it,
// and 実行 holding the run to what the rows promised.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialog_template.h"
#include "dry_run.h"
#include "orvalis_process.h"
#include "preview_window.h"
#include "support/temp_folder.h"
#include "system_menu_reader.h"
#include "test_folder.h"

namespace orvalis::e2e {
namespace {

using Names = std::vector<std::wstring>;
using Rows = std::vector<PreviewRow>;

constexpr int kFolder = 1001, kExtension = 1004, kSubfolders = 1005, kSearch = 1006,
              kReplacement = 1007, kReplaceAll = 1009;

// A run's last box: its sentence, how many files it renamed and how many it left alone
// because their new names were taken.
std::wstring completed(std::ptrdiff_t renamed, std::ptrdiff_t leftAlone) {
  std::wstring text = L"リネームが完了しました。\n" + std::to_wstring(renamed) + L" 件のファイル名を変更しました。";
  if (leftAlone > 0) text += L"\n" + std::to_wstring(leftAlone) + L" 件は新しい名前がすでに使われていたため、そのままにしました。";
  return text;
}
const std::wstring kSameName = L"置換すると同じファイル名になるファイルがあります。";

class PreviewThroughWindow : public ::testing::Test {
 protected:
  TestFolder root;
  OrvalisProcess program{root.path()};
  std::wstring photos = root.pathOf(L"photos");

  void SetUp() override { root.addFolder(L"photos"); }

  bool startWithHistory() {
    program.writeSettings({L"[SystemSetting]", L"dir0=C:\\earlier"});
    return program.start();
  }

  void fill(const std::wstring& folder, const std::wstring& search, const std::wstring& replacement) {
    program.setText(kFolder, folder);
    program.setText(kExtension, L"");
    program.setText(kSearch, search);
    program.setText(kReplacement, replacement);
  }

  std::optional<PreviewWindow> openPreview() {
    requestPreview(program.mainWindow());
    return PreviewWindow::waitFor(program.mainWindow());
  }

  // Nothing more is shown, and the history is as the settings gave it.
  void expectNothingElseHappened() {
    program.waitUntilIdle();
    EXPECT_FALSE(program.messageBoxOpen());
    EXPECT_FALSE(PreviewWindow::isOpen(program.mainWindow()));
    EXPECT_TRUE(IsWindowEnabled(program.mainWindow()));
    EXPECT_EQ(program.listEntries(kFolder), Names{L"C:\\earlier"});
  }

  void closeWithExit() {
    program.close(CloseWay::ExitButton);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  }
};

Rows sorted(Rows rows) {
  std::sort(rows.begin(), rows.end());
  return rows;
}

// ---- The template -------------------------------------------------------------------------

// A control as the template gives it: its id, its class, its style and its text.
struct Control {
  int id;
  const wchar_t* windowClass;
  DWORD style;
  const wchar_t* text;
};

TEST(PreviewTemplate, HoldsTheRuleAboveTheSummaryTheOwnerDataListAndTheTwoButtonsInAResizableDialog) {
  const HMODULE module = LoadLibraryExW(hostPathToWindows(ORVALIS_EXE).c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr);
  DialogTemplate dialog = readDialogTemplate(module, 107);
  FreeLibrary(module);
  for (TemplateControl& control : dialog.controls) CharLowerW(control.windowClass.data());

  // Popup, caption, system menu, thick frame and maximise box; set-font, fixed-system font and
  // modal frame, as the other dialogs.
  EXPECT_EQ(dialog.style, 0x80CD00C8u);
  EXPECT_EQ(dialog.caption, L"リネームの設定とプレビュー");
  EXPECT_EQ(dialog.font, L"MS Shell Dlg");
  EXPECT_EQ(dialog.pointSize, 8);
  EXPECT_EQ(dialog.cx, 420);
  EXPECT_EQ(dialog.cy, 336);
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  constexpr DWORD kLabel = kChild | SS_LEFT | WS_GROUP;
  constexpr DWORD kEdit = kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
  constexpr DWORD kCheck = kChild | BS_AUTOCHECKBOX | WS_TABSTOP;
  constexpr DWORD kList = kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  // In Tab order, each field after the label that gives it its mnemonic.
  const std::vector<Control> expected{
      // The two texts the code writes, with a style of their own and so without WS_GROUP.
      {1130, L"#130", kChild | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, L""},
      {-1, L"#130", kLabel, L"拡張子(&E)"},
      {1128, L"#129", kEdit, L""},
      {1129, L"#128", kCheck, L"サブディレクトリも検索する(&Y)"},
      {-1, L"#130", kLabel, L"階層(&Z)"},
      {1134, L"#129", kEdit, L""},
      {1135, L"#128", kCheck, L"隠しファイルも対象にする(&1)"},
      {-1, L"#130", kLabel, L"含める(&P)"},
      {1132, L"#129", kEdit, L""},
      {-1, L"#130", kLabel, L"除く(&Q)"},
      {1133, L"#129", kEdit, L""},
      {-1, L"#130", kLabel, L"検索文字列(&S)"},
      {1110, L"#129", kEdit, L""},
      {1138, L"#128", kCheck, L"名前全体を置き換える(&O)"},
      {-1, L"#130", kLabel, L"置換文字列(&R)"},
      {1111, L"#129", kEdit, L""},
      {1139, L"#128", kChild | BS_PUSHBUTTON | WS_TABSTOP, L"{n} を挿入(&J)"},
      {1114, L"#128", kCheck, L"すべて置換する(&A)"},
      {1112, L"#128", kCheck, L"正規表現(&X)"},
      {1113, L"#128", kCheck, L"大文字と小文字を区別しない(&I)"},
      {1115, L"#128", kCheck, L"連番(&N)"},
      {-1, L"#130", kLabel, L"開始(&B)"},
      {1116, L"#129", kEdit | ES_NUMBER, L""},
      {-1, L"#130", kLabel, L"増分(&T)"},
      {1117, L"#129", kEdit | ES_NUMBER, L""},
      {-1, L"#130", kLabel, L"桁数(&D)"},
      {1118, L"#129", kEdit | ES_NUMBER, L""},
      {1119, L"#128", kCheck, L"フォルダごとに振り直す(&F)"},
      {-1, L"#130", kLabel, L"英数字・記号・空白(&W)"},
      {1120, L"#133", kList, L""},
      {-1, L"#130", kLabel, L"カタカナの幅(&K)"},
      {1124, L"#133", kList, L""},
      {-1, L"#130", kLabel, L"かな(&H)"},
      {1121, L"#133", kList, L""},
      {-1, L"#130", kLabel, L"大文字・小文字(&U)"},
      {1122, L"#133", kList, L""},
      {1123, L"#128", kCheck, L"NFC にそろえる(&M)"},
      {-1, L"#130", kLabel, L"変換する範囲(&2)"},
      {1125, L"#133", kList, L""},
      {1136, L"#128", kCheck, L"日付(&6)"},
      {1137, L"#128", kCheck, L"撮影日時がないとき 更新日時を使う(&7)"},
      {1102, L"#130", kChild | SS_LEFT | SS_NOPREFIX, L""},
      {-1, L"#130", kLabel, L"一覧(&L)"},
      // A class named, not an ordinal; the resource compiler may change its letters' case.
      {1101, L"syslistview32", kChild | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, L""},
      {1131, L"#128", kCheck, L"チェックした行だけ表示(&4)"},
      {1, L"#128", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, L"実行(&G)"},
      {2, L"#128", kChild | BS_PUSHBUTTON | WS_TABSTOP, L"閉じる(&C)"},
      // In the bottom left corner: the whole job as a preset.
      {1140, L"#128", kChild | BS_PUSHBUTTON | WS_TABSTOP, L"保存(&V)..."},
      // Beside it: a list of names read, and the rows shown written as one.
      {1126, L"#128", kChild | BS_PUSHBUTTON | WS_TABSTOP, L"一覧を読み込む(&5)..."},
      {1127, L"#128", kChild | BS_PUSHBUTTON | WS_TABSTOP, L"一覧を書き出す(&3)..."},
  };
  ASSERT_EQ(dialog.controls.size(), expected.size());
  std::vector<wchar_t> mnemonics;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TemplateControl& control = dialog.controls[i];
    EXPECT_EQ(control.id, expected[i].id) << "control " << i << " in template order";
    EXPECT_EQ(control.windowClass, expected[i].windowClass) << "control " << i;
    EXPECT_EQ(control.style, expected[i].style) << "control " << i;
    EXPECT_EQ(control.text, expected[i].text) << "control " << i;
    const std::size_t amp = control.text.find(L'&');
    if (amp != std::wstring::npos) mnemonics.push_back(control.text[amp + 1]);
  }
  // Every working control reached by its own letter, no letter twice.
  EXPECT_EQ(mnemonics.size(), 33u);
  std::sort(mnemonics.begin(), mnemonics.end());
  EXPECT_EQ(std::adjacent_find(mnemonics.begin(), mnemonics.end()), mnemonics.end());
  // The list fills the width under the rule and the buttons sit in the bottom right corner.
  const TemplateControl& list = dialog.controls[43];
  EXPECT_EQ(list.x + list.cx, 413);
  EXPECT_EQ(dialog.controls[46].x + dialog.controls[46].cx, 413);
  EXPECT_EQ(dialog.controls[46].y + dialog.controls[46].cy, 329);
}

// ---- The system menu ----------------------------------------------------------------------

TEST_F(PreviewThroughWindow, SystemMenuHasThePreviewAfterTheSeparatorJustAboveUndo) {
  ASSERT_TRUE(program.start());
  const auto items = readSystemMenu(program.processHandle(), program.mainWindow(),
                                    hostPathToWindows(SYSTEM_MENU_READER_DLL));
  ASSERT_TRUE(items);
  ASSERT_GE(items->size(), 4u);
  const std::size_t last = items->size() - 1;
  EXPECT_TRUE((*items)[last - 2].separator);
  const MenuItem& preview = (*items)[last - 1];
  EXPECT_EQ(preview.id, 0x0110u);
  EXPECT_EQ(preview.text, L"詳細設定とプレビュー(&P)...");
  EXPECT_FALSE(preview.separator);
  EXPECT_FALSE(preview.greyed);
  EXPECT_EQ((*items)[last].id, 0x0120u);
  EXPECT_EQ((*items)[last].text, L"元に戻す(&U)");
  closeWithExit();
}

// ---- Validation: Run's own messages, and no preview ---------------------------------------

struct InvalidRequest {
  const char* edge;
  std::wstring folder;  // relative to the test folder, or absolute when it starts with a drive
  std::wstring replacement;
  std::wstring message;
  friend void PrintTo(const InvalidRequest& request, std::ostream* out) { *out << request.edge; }
};

std::wstring folderField(const TestFolder& root, const std::wstring& folder) {
  if (folder.empty() || (folder.size() > 1 && folder[1] == L':')) return folder;
  return root.pathOf(folder);
}

class InvalidPreview : public PreviewThroughWindow, public ::testing::WithParamInterface<InvalidRequest> {};

TEST_P(InvalidPreview, ShowsRunsWarningOwnedByTheMainWindowAndNoPreview) {
  root.addFile(L"photos\\a.txt");
  ASSERT_TRUE(startWithHistory());
  const std::wstring& folder = GetParam().folder;
  fill(folderField(root, folder), L"a", GetParam().replacement);
  requestPreview(program.mainWindow());

  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, L"Orvalis");
  EXPECT_EQ(box->text, GetParam().message);
  EXPECT_TRUE(box->hasIcon);
  expectNothingElseHappened();
  EXPECT_EQ(root.names(L"photos"), Names{L"a.txt"});
  closeWithExit();
}

INSTANTIATE_TEST_SUITE_P(
    EachRefusal, InvalidPreview,
    ::testing::Values(
        InvalidRequest{"folder missing", L"nowhere", L"b", L"フォルダが見つかりません。"},
        InvalidRequest{"folder is a file", L"photos\\a.txt", L"b", L"フォルダが見つかりません。"},
        InvalidRequest{"empty folder text", L"", L"b", L"フォルダが見つかりません。"},
        // The box's buffer keeps the first 259 characters, which name no folder.
        InvalidRequest{"folder of 30,000 characters", L"C:\\" + std::wstring(29997, L'x'), L"b",
                       L"フォルダが見つかりません。"}),
    [](const ::testing::TestParamInfo<InvalidRequest>& info) {
      std::string name = info.param.edge;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// ---- A plan that runs: the rows, then 実行 doing what they promised --------------------------

struct PromiseCase {
  const char* edge;
  std::function<void(TestFolder&)> tree;  // under photos
  std::wstring search, replacement;
  bool subfolders;
  // The rows with their folders relative to photos ("" for photos itself), in any order.
  std::function<Rows()> rows;
  std::wstring summary;
  friend void PrintTo(const PromiseCase& promise, std::ostream* out) { *out << promise.edge; }
};

class PreviewPromise : public PreviewThroughWindow, public ::testing::WithParamInterface<PromiseCase> {};

// A chain of folders under photos whose path passes 1,000 characters, a photo in the deepest.
std::wstring deepFolder() {
  std::wstring relative;
  for (int level = 0; level < 12; ++level) relative += (level ? L"\\" : L"") + std::wstring(90, static_cast<wchar_t>(L'a' + level));
  return relative;
}

TEST_P(PreviewPromise, RowsSayWhatRunThenDoes) {
  const PromiseCase& c = GetParam();
  c.tree(root);
  ASSERT_TRUE(startWithHistory());
  fill(photos, c.search, c.replacement);
  if (c.subfolders) program.tick(kSubfolders);

  const auto preview = openPreview();
  ASSERT_TRUE(preview);
  // Modal to the main window, and nothing said in a box: the rows say it all.
  EXPECT_FALSE(IsWindowEnabled(program.mainWindow()));
  EXPECT_FALSE(preview->boxOpenOverIt());
  EXPECT_EQ(preview->columnTitles(), (Names{L"状態", L"元の名前", L"新しい名前", L"フォルダ", L"日付"}));
  wchar_t className[32] = {};
  GetClassNameW(preview->list(), className, 32);
  EXPECT_EQ(std::wstring(className), L"SysListView32");
  EXPECT_EQ(GetWindowLongW(preview->list(), GWL_STYLE) & (LVS_TYPEMASK | LVS_OWNERDATA),
            LVS_REPORT | LVS_OWNERDATA);
  const Rows expected = c.rows();
  const Rows shown = preview->rows();
  EXPECT_EQ(sorted(shown), sorted(expected));
  EXPECT_EQ(preview->summary(), c.summary);
  EXPECT_TRUE(preview->runEnabled());
  // One plan: the command line's dry run says the same, in the same order.
  std::vector<std::wstring> arguments{L"--folder", photos, L"--search", c.search, L"--replace", c.replacement};
  if (c.subfolders) arguments.push_back(L"--subfolders");
  const DryRun cli = dryRun(arguments);
  EXPECT_EQ(cli.exitStatus, 0u);
  EXPECT_EQ(cli.lines, planLines(shown, photos));

  ASSERT_TRUE(preview->leave(PreviewExit::RunButton));
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  // What the rows said: the 変更 rows renamed, the スキップ rows left alone.
  const auto rowsSaying = [&expected](const wchar_t* status) {
    return std::ranges::count_if(expected, [status](const PreviewRow& row) { return row[0] == status; });
  };
  EXPECT_EQ(box->text, completed(rowsSaying(L"変更"), rowsSaying(L"スキップ")));
  EXPECT_FALSE(box->hasIcon);
  program.waitUntilIdle();
  EXPECT_FALSE(program.messageBoxOpen());
  // What was promised is what happened: each 変更 has its new name and not its old one, each
  // スキップ keeps its old name.
  for (const PreviewRow& row : shown) {
    const Names names = orvalis::testing::namesIn(folderOf(photos, row));
    const bool hasOld = std::ranges::find(names, row[1]) != names.end();
    const bool hasNew = std::ranges::find(names, row[2]) != names.end();
    if (row[0] == L"変更") {
      EXPECT_TRUE(hasNew && !hasOld) << "renamed: " << ::testing::PrintToString(row);
    } else {
      EXPECT_TRUE(hasOld) << "left alone: " << ::testing::PrintToString(row);
    }
  }
  // Run's own success: the folder goes on top of the history.
  EXPECT_EQ(program.listEntries(kFolder), (Names{photos, L"C:\\earlier"}));
  closeWithExit();
}

INSTANTIATE_TEST_SUITE_P(
    Trees, PreviewPromise,
    ::testing::Values(
        // IMG_0003's new name is taken by a folder, so it is skipped; notes.txt does not change
        // and has no row; the subfolder's photo is renamed too.
        PromiseCase{"renames, a skip and a subfolder",
                    [](TestFolder& root) {
                      for (const wchar_t* name : {L"IMG_0001.jpg", L"IMG_0002.jpg", L"IMG_0003.jpg", L"notes.txt"}) {
                        root.addFile(L"photos\\" + std::wstring(name));
                      }
                      root.addFolder(L"photos\\trip_0003.jpg");
                      root.addFolder(L"photos\\day1");
                      root.addFile(L"photos\\day1\\IMG_0004.jpg");
                    },
                    L"IMG_", L"trip_", true,
                    [] {
                      return Rows{{L"変更", L"IMG_0001.jpg", L"trip_0001.jpg", L""},
                                  {L"変更", L"IMG_0002.jpg", L"trip_0002.jpg", L""},
                                  {L"スキップ", L"IMG_0003.jpg", L"trip_0003.jpg", L""},
                                  {L"変更", L"IMG_0004.jpg", L"trip_0004.jpg", L"day1"}};
                    },
                    L"3 件のファイル名を変更します。 1 件は名前が使われているためスキップします。"},
        // The new names differ from the existing B1.txt only in letter case: not the same name to
        // the duplicate check, but taken on this case-blind volume, so a1.txt is left alone.
        PromiseCase{"names that differ only in letter case",
                    [](TestFolder& root) {
                      root.addFile(L"photos\\a1.txt");
                      root.addFile(L"photos\\B1.txt");
                      root.addFile(L"photos\\a2.txt");
                    },
                    L"a", L"b", false,
                    [] {
                      return Rows{{L"スキップ", L"a1.txt", L"b1.txt", L""}, {L"変更", L"a2.txt", L"b2.txt", L""}};
                    },
                    L"1 件のファイル名を変更します。 1 件は名前が使われているためスキップします。"},
        PromiseCase{"a folder path past 1,000 characters",
                    [](TestFolder& root) {
                      std::wstring folder = L"photos\\";
                      for (const wchar_t c : deepFolder()) {
                        if (c == L'\\') root.addFolder(folder);
                        folder += c;
                      }
                      root.addFolder(folder);
                      root.addFile(folder + L"\\IMG_1.jpg");
                    },
                    L"IMG_", L"trip_", true,
                    [] { return Rows{{L"変更", L"IMG_1.jpg", L"trip_1.jpg", deepFolder()}}; },
                    L"1 件のファイル名を変更します。"}),
    [](const ::testing::TestParamInfo<PromiseCase>& info) {
      std::string name = info.param.edge;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// ---- A refused plan -----------------------------------------------------------------------

TEST_F(PreviewThroughWindow, ARefusedJobListsEveryReasonFirstAndCannotBeRun) {
  // aXa.txt's new name bXa.txt still holds "a" and is taken by BXa.txt (the volume ignores the
  // case); in s, a1.txt would take b1.txt's unchanged name; z's a3.txt alone would be renamed.
  for (const wchar_t* folder : {L"photos\\s", L"photos\\z"}) root.addFolder(folder);
  for (const wchar_t* file : {L"photos\\aXa.txt", L"photos\\BXa.txt", L"photos\\s\\a1.txt",
                              L"photos\\s\\b1.txt", L"photos\\z\\a3.txt"}) {
    root.addFile(file);
  }
  ASSERT_TRUE(startWithHistory());
  fill(photos, L"a", L"b");
  program.tick(kSubfolders);

  const auto preview = openPreview();
  ASSERT_TRUE(preview);
  // The first problem's warning is not shown: the rows say it, with every other problem.
  EXPECT_FALSE(preview->boxOpenOverIt());
  const Rows shown = preview->rows();
  ASSERT_GE(shown.size(), 3u);
  const Rows problems(shown.begin(), shown.begin() + 3);
  EXPECT_EQ(sorted(problems), sorted(Rows{{L"存在する名前", L"aXa.txt", L"bXa.txt", L""},
                                          {L"同じ名前", L"a1.txt", L"b1.txt", L"s"},
                                          {L"同じ名前", L"b1.txt", L"b1.txt", L"s"}}));
  // After them, what the run would otherwise have done.
  for (std::size_t i = 3; i < shown.size(); ++i) {
    EXPECT_TRUE(shown[i][0] == L"変更" || shown[i][0] == L"スキップ") << ::testing::PrintToString(shown[i]);
  }
  EXPECT_EQ(preview->summary(), L"3 件の問題があるため実行できません。");
  EXPECT_FALSE(preview->runEnabled());
  // One plan: the command line's dry run refuses the job too, and says every reason, first.
  const DryRun cli = dryRun({L"--folder", photos, L"--search", L"a", L"--replace", L"b", L"--subfolders"});
  EXPECT_EQ(cli.exitStatus, 1u);
  EXPECT_EQ(cli.lines, planLines(shown, photos));

  // Enter lands on 閉じる, not on the disabled 実行.
  ASSERT_TRUE(preview->leave(PreviewExit::EnterKey));
  expectNothingElseHappened();
  EXPECT_EQ(root.names(L"photos"), (Names{L"BXa.txt", L"aXa.txt", L"s", L"z"}));
  EXPECT_EQ(root.names(L"photos\\s"), (Names{L"a1.txt", L"b1.txt"}));
  EXPECT_EQ(root.names(L"photos\\z"), Names{L"a3.txt"});
  closeWithExit();
}

// ---- Leaving without running --------------------------------------------------------------

class LeftPreview : public PreviewThroughWindow, public ::testing::WithParamInterface<PreviewExit> {};

TEST_P(LeftPreview, ChangesNothing) {
  root.addFile(L"photos\\IMG_1.jpg");
  ASSERT_TRUE(startWithHistory());
  fill(photos, L"IMG_", L"trip_");
  const auto preview = openPreview();
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->rowCount(), 1);
  ASSERT_TRUE(preview->leave(GetParam()));
  expectNothingElseHappened();
  EXPECT_EQ(root.names(L"photos"), Names{L"IMG_1.jpg"});
  // The fields are as they were, and the preview can be asked for again.
  EXPECT_EQ(program.text(kSearch), L"IMG_");
  const auto again = openPreview();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->rowCount(), 1);
  EXPECT_TRUE(again->leave(PreviewExit::CloseButton));
  closeWithExit();
}

INSTANTIATE_TEST_SUITE_P(EachWay, LeftPreview,
                         ::testing::Values(PreviewExit::CloseButton, PreviewExit::EscapeKey,
                                           PreviewExit::CaptionCloseBox),
                         [](const ::testing::TestParamInfo<PreviewExit>& info) {
                           std::string name = exitName(info.param);
                           for (char& c : name) {
                             if (c == ' ') c = '_';
                           }
                           return name;
                         });

// ---- Its size ------------------------------------------------------------------------------

RECT rectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

TEST_F(PreviewThroughWindow, GrowsTheListWithTheDialogKeepsTheButtonsInTheCornerAndStopsAtAMinimum) {
  root.addFile(L"photos\\IMG_1.jpg");
  ASSERT_TRUE(startWithHistory());
  fill(photos, L"IMG_", L"trip_");
  const auto preview = openPreview();
  ASSERT_TRUE(preview);
  const HWND dialog = preview->handle();
  const HWND summary = GetDlgItem(dialog, 1102), run = GetDlgItem(dialog, IDOK), close = GetDlgItem(dialog, IDCANCEL);
  const RECT frame = rectOf(dialog), list = rectOf(preview->list()), text = rectOf(summary),
             runAt = rectOf(run), closeAt = rectOf(close);

  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  auto columnWidths = [&] {
    int total = 0;
    for (int column = 0; column < 4; ++column) {
      total += static_cast<int>(SendMessageW(preview->list(), LVM_GETCOLUMNWIDTH, column, 0));
    }
    return total;
  };
  const int columnsBefore = columnWidths();
  SetWindowPos(dialog, nullptr, 0, 0, width + 300, height + 200, SWP_NOMOVE | SWP_NOZORDER);
  program.waitUntilIdle();
  // The columns share the width the list gained, as they shared it before (a pixel each for
  // the rounding).
  EXPECT_NEAR(columnWidths(), columnsBefore + columnsBefore * 300 / (list.right - list.left - 4), 4);
  const RECT grown = rectOf(dialog), grownList = rectOf(preview->list());
  const int dx = grown.left - frame.left, dy = grown.top - frame.top;  // the frame did not move
  EXPECT_EQ(grownList.right - grownList.left, list.right - list.left + 300);
  EXPECT_EQ(grownList.bottom - grownList.top, list.bottom - list.top + 200);
  EXPECT_EQ(rectOf(summary).right - rectOf(summary).left, text.right - text.left + 300);
  EXPECT_EQ(rectOf(run).left, runAt.left + dx + 300);
  EXPECT_EQ(rectOf(run).top, runAt.top + dy + 200);
  EXPECT_EQ(rectOf(close).left, closeAt.left + dx + 300);

  // Far smaller than anyone could read: held at the template's own size, which keeps every
  // field of the rule and the buttons below the list, inside the dialog.
  SetWindowPos(dialog, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
  program.waitUntilIdle();
  const RECT small = rectOf(dialog);
  EXPECT_EQ(small.right - small.left, width);
  EXPECT_EQ(small.bottom - small.top, height);
  EXPECT_GT(rectOf(run).top, rectOf(preview->list()).bottom);
  EXPECT_LE(rectOf(close).right, small.right);
  EXPECT_LE(rectOf(close).bottom, small.bottom);
  EXPECT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

// ---- A tree that changes while the preview is open ----------------------------------------

TEST_F(PreviewThroughWindow, RunAfterTheTreeChangedRenamesNothingAndShowsTheRowsAsTheTreeIsNow) {
  root.addFile(L"photos\\a1.txt");
  ASSERT_TRUE(startWithHistory());
  fill(photos, L"a", L"b");
  const auto preview = openPreview();
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"a1.txt", L"b1.txt", L""}}));

  // Now a1.txt would take the unchanged name of the new b1.txt.
  root.addFile(L"photos\\b1.txt");
  ASSERT_TRUE(preview->press(IDOK));
  EXPECT_EQ(preview->summary(), L"フォルダの内容が変わったため、一覧を更新しました。もう一度確かめてください。");
  EXPECT_EQ(sorted(preview->rows()), sorted(Rows{{L"同じ名前", L"a1.txt", L"b1.txt", L""},
                                                 {L"同じ名前", L"b1.txt", L"b1.txt", L""}}));
  EXPECT_FALSE(preview->runEnabled());
  EXPECT_FALSE(preview->boxOpenOverIt());
  EXPECT_EQ(root.names(L"photos"), (Names{L"a1.txt", L"b1.txt"}));
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  expectNothingElseHappened();
  EXPECT_EQ(root.names(L"photos"), (Names{L"a1.txt", L"b1.txt"}));
  closeWithExit();
}

}  // namespace
}  // namespace orvalis::e2e
