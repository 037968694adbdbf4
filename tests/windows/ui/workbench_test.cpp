// The preview as a workbench, driven through the shipped orvalis.exe: the rows follow the rule as
// it is typed, each option plans as orvalis-cli plans the same rule, a rule that cannot run says
// why in the summary, 実行 renames exactly the rows shown, and what the preview keeps for next time.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dry_run.h"
#include "orvalis_process.h"
#include "photo_files.h"
#include "preview_window.h"
#include "screenshot.h"
#include "support/temp_folder.h"
#include "support/test_zone.h"
#include "test_folder.h"

namespace orvalis::e2e {
namespace {

using Names = std::vector<std::wstring>;
using Rows = std::vector<PreviewRow>;

// These are the main window's controls, reached through program.setText, tick and text. The
// search, replacement and subfolder fields have a second set of ids below for the preview's own
// copies, and mixing the two would read or change the wrong window.
constexpr int kFolder = 1001, kExtension = 1004, kSubfolders = 1005, kSearch = 1006, kReplacement = 1007;
// These are the preview dialog's controls. The tests hand them to PreviewWindow's type, tick,
// choose and fieldText or straight to GetDlgItem, which finds a control by its number alone, so
// they have to equal the ids the running dialog uses.
constexpr int kRuleSearch = 1110, kRuleReplacement = 1111, kReplaceAll = 1114, kRegex = 1112,
              kIgnoreCase = 1113, kNumbering = 1115, kNumberStart = 1116, kNumberStep = 1117,
              kNumberWidth = 1118, kPerFolder = 1119, kWidth = 1120, kScript = 1121, kCase = 1122,
              kRuleExtension = 1128, kRuleSubfolders = 1129, kInclude = 1132, kExclude = 1133, kDepth = 1134,
              kNfc = 1123, kKanaWidth = 1124, kConvertScope = 1125, kSource = 1130, kWholeName = 1138, kInsertNumber = 1139,
              kDates = 1136, kDateFallback = 1137;

// A run's last box: its sentence, how many files it renamed and how many it left alone
// because their new names were taken.
std::wstring completed(int renamed, int leftAlone = 0) {
  // completed(3) gives the sentence, a line break and "3 件のファイル名を変更しました。". The tests compare the
  // box's whole text with it, so a changed character or line break fails them. to_wstring puts no
  // thousands separator in the count, unlike the summary's "1,001 件".
  std::wstring text = L"リネームが完了しました。\n" + std::to_wstring(renamed) + L" 件のファイル名を変更しました。";
  if (leftAlone > 0) text += L"\n" + std::to_wstring(leftAlone) + L" 件は新しい名前がすでに使われていたため、そのままにしました。";
  return text;
}

// The fixture every test here runs on: a folder tree, a program started on it and the path of the
// one folder whose files are renamed. GoogleTest builds a new one for each test, so no files or
// settings pass from one to the next. A test puts its files in place, starts the program, opens
// the preview with openOn, leaves the preview, and ends with closeWithExit.
class Workbench : public ::testing::Test {
 protected:
  // Declared first because program and photos are built from its path. Members are destroyed in
  // reverse order, so the program object also goes before the folder does.
  TestFolder root;
  OrvalisProcess program{root.path()};
  std::wstring photos = root.pathOf(L"photos");

  // Only makes the folder and leaves the program unstarted, so that a test can still add files,
  // write settings or set file times that have to be there when the program starts.
  void SetUp() override { root.addFolder(L"photos"); }

  // Fills the main window's fields and opens the preview from them, so the program must already be
  // started. The extension is emptied so that it narrows nothing and each file's name is left to
  // the rule. The result is empty when no preview was found, and callers assert it before using
  // it.
  std::optional<PreviewWindow> openOn(const std::wstring& search, const std::wstring& replacement) {
    program.setText(kFolder, photos);
    program.setText(kExtension, L"");
    program.setText(kSearch, search);
    program.setText(kReplacement, replacement);
    requestPreview(program.mainWindow());
    return PreviewWindow::waitFor(program.mainWindow());
  }

  // The preview must have been left before this. waitForExit gives an optional, so a result
  // without an exit code fails the comparison just as a code other than 0 does. Tests that read
  // kept settings do so after this call, as the settings are written when the program closes.
  void closeWithExit() {
    program.close(CloseWay::ExitButton);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  }
};

// For tests where the order of the rows is not the point. It sorts a copy, comparing the status
// first and then the original name, so a list written out as the expected value must be in that
// order itself: スキップ comes before 変更, and 変更 before 撮影日時なし.
Rows sorted(Rows rows) {
  std::sort(rows.begin(), rows.end());
  return rows;
}

// ---- Live rows ------------------------------------------------------------------------------

TEST_F(Workbench, TypingTheSearchAndTheReplacementRemakesTheRowsOfAThousandFileTreeAndLeavesTheMainWindowAlone) {
  // IMG_0000.jpg to IMG_1000.jpg: 1,001 photos.
  for (int i = 0; i <= 1000; ++i) {
    // The longest text, "photos\IMG_1000.jpg", is 19 characters and its terminator, so 32 is
    // enough. %04d pads to four digits, which makes the names run from IMG_0000 to IMG_1000 at one
    // length.
    wchar_t name[32];
    swprintf(name, 32, L"photos\\IMG_%04d.jpg", i);
    root.addFile(name);
  }
  ASSERT_TRUE(program.start());
  const auto preview = openOn(L"IMG_", L"trip_");
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->fieldText(kRuleSearch), L"IMG_");
  EXPECT_EQ(preview->fieldText(kRuleReplacement), L"trip_");
  EXPECT_EQ(preview->fieldText(kSource), L"フォルダ: " + photos);
  EXPECT_EQ(preview->summary(), L"1,001 件のファイル名を変更します。");
  EXPECT_EQ(preview->rowCount(), 1001);
  EXPECT_TRUE(preview->runEnabled());

  // Every other name has a 0 after IMG_, so only IMG_1000.jpg holds "IMG_1". The match takes the
  // first 1 with it, and what is left, "000.jpg", follows the replacement: trip_000.jpg.
  ASSERT_TRUE(preview->type(kRuleSearch, L"IMG_1"));
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"IMG_1000.jpg", L"trip_000.jpg", L""}}));
  EXPECT_EQ(preview->summary(), L"1 件のファイル名を変更します。");
  ASSERT_TRUE(preview->type(kRuleReplacement, L"photo-"));
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"IMG_1000.jpg", L"photo-000.jpg", L""}}));
  // Nothing to rename: said, and 実行 cannot be pressed.
  ASSERT_TRUE(preview->type(kRuleSearch, L"zzz"));
  EXPECT_EQ(preview->rowCount(), 0);
  EXPECT_EQ(preview->summary(), L"変更するファイルはありません。");
  EXPECT_FALSE(preview->runEnabled());
  EXPECT_FALSE(preview->boxOpenOverIt());

  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  // The preview's search is "zzz" by now and its replacement "photo-". The main window still
  // holding the first pair shows that the preview works on its own copy of the rule.
  EXPECT_EQ(program.text(kSearch), L"IMG_");
  EXPECT_EQ(program.text(kReplacement), L"trip_");
  closeWithExit();
}

TEST_F(Workbench, AClickOnAColumnsHeaderSortsTheRowsByItInNaturalOrderAndASecondClickTheOtherWay) {
  for (const wchar_t* name : {L"x_10.txt", L"y_9.txt", L"z_1.txt"}) root.addFile(std::wstring(L"photos\\") + name);
  ASSERT_TRUE(program.start());
  // The preview opens with the regular expression still off, so this pattern is plain text that no
  // file name holds. Once it is ticked, x_10.txt gives $1 = x and $2 = 10, and so 10_x.txt.
  const auto preview = openOn(L"^(.)_(\\d+)", L"$2_$1");
  ASSERT_TRUE(preview);
  ASSERT_TRUE(preview->tick(kRegex));
  constexpr int kName = 1, kNewName = 2;
  // 9 before 10, as Explorer orders them, not as their characters do.
  preview->clickColumnHeader(kNewName);
  // Compared by characters, 10_x.txt would come first, because 0 sorts before the underscore in
  // 1_z.txt. By number the order is 1, 9, 10.
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"z_1.txt", L"1_z.txt", L""},
                                   {L"変更", L"y_9.txt", L"9_y.txt", L""},
                                   {L"変更", L"x_10.txt", L"10_x.txt", L""}}));
  preview->clickColumnHeader(kNewName);
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"x_10.txt", L"10_x.txt", L""},
                                   {L"変更", L"y_9.txt", L"9_y.txt", L""},
                                   {L"変更", L"z_1.txt", L"1_z.txt", L""}}));
  // Another column sorts from its own first click, upwards; a new plan comes sorted by it.
  preview->clickColumnHeader(kName);
  // The first click on this column sorts upwards even though the other column was last sorted
  // downwards, and the second turns it round to z, y, x. The rows planned after the next typing
  // must arrive in that same order.
  preview->clickColumnHeader(kName);
  ASSERT_TRUE(preview->type(kRuleReplacement, L"$2-$1"));
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"z_1.txt", L"1-z.txt", L""},
                                   {L"変更", L"y_9.txt", L"9-y.txt", L""},
                                   {L"変更", L"x_10.txt", L"10-x.txt", L""}}));
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

// ---- Each option, as orvalis-cli plans it ----------------------------------------------------

struct OptionCase {
  // Becomes the last part of the test's name, so it has to be unique in its suite and made of
  // letters, digits and underscores only, as GoogleTest asks of parameter names.
  const char* edge;
  // Typed into the main window before the preview opens and also handed to orvalis-cli, so both
  // sides start from one rule. An empty search with an empty replacement leaves the conversion
  // alone to change the names.
  std::wstring search, replacement;
  std::function<bool(const PreviewWindow&)> set;  // the option, as a user sets it
  std::vector<std::wstring> cliOptions;           // the same rule for orvalis-cli
  std::vector<std::wstring> mustShow{};           // one row it must give: 状態, 元の名前, 新しい名前
  // GoogleTest finds this by argument lookup and prints the case by its name; without it a failure
  // would show the raw bytes of the struct.
  friend void PrintTo(const OptionCase& option, std::ostream* out) { *out << option.edge; }
};

// Workbench is already a ::testing::Test, so the parameter comes from WithParamInterface alone.
// TestWithParam would bring in a second Test base.
class WorkbenchOption : public Workbench, public ::testing::WithParamInterface<OptionCase> {};

// Plans one rule twice, once by setting the option in the open preview and once by passing the
// same option to orvalis-cli as a dry run, and expects the same plan. The rows are also compared
// with those from before the option was set, since two sides that both ignored it would agree as
// well.
TEST_P(WorkbenchOption, ChangesTheRowsAsTheCommandLinePlansTheSameRule) {
  const OptionCase& c = GetParam();
  // The names are chosen so that each option finds something to act on. "abc abc.txt" holds its
  // search twice, so replacing abc by x gives "x abc.txt" without the option for all matches and
  // "x x.txt" with it. The others bring both letter cases, full-width letters, half-width katakana
  // and hiragana.
  for (const wchar_t* name : {L"IMG_0001.JPG", L"img_0002.jpg", L"ＡＢＣ 1.txt", L"ｶﾀｶﾅ.txt", L"ひらがな.txt",
                              L"abc abc.txt", L"day_1.TXT"}) {
    root.addFile(std::wstring(L"photos\\") + name);
  }
  // One matching file below the folder makes the subfolder, depth and per-folder options visible.
  // Depth 0, for example, has to drop img_0003.jpg again although subfolders are searched.
  root.addFolder(L"photos\\more");
  root.addFile(L"photos\\more\\img_0003.jpg");
  ASSERT_TRUE(program.start());
  // The tree is the main window's: its subfolder setting is set there.
  if (std::ranges::find(c.cliOptions, L"--subfolders") != c.cliOptions.end()) program.tick(kSubfolders);
  // The case that uses the short -s is not matched by the test above, and on purpose its box is
  // still off here: its own set function ticks the preview's subfolder box, so the files of the
  // subfolder appear as a change to the rows.
  const auto preview = openOn(c.search, c.replacement);
  ASSERT_TRUE(preview);
  const Rows before = preview->rows();
  ASSERT_TRUE(c.set(*preview));
  const Rows shown = preview->rows();
  EXPECT_NE(shown, before) << "the option changed nothing";
  if (!c.mustShow.empty()) {
    // A case names three cells, and the fourth, the folder, is added here as empty. A row named in
    // mustShow must therefore be of a file directly in photos, not of one in a subfolder.
    PreviewRow row = c.mustShow;
    row.push_back(L"");
    EXPECT_NE(std::ranges::find(shown, row), shown.end()) << ::testing::PrintToString(shown);
  }

  // The replacement is always passed, even when it is empty, as it is for the cases that only
  // convert. The option's own arguments are added last.
  std::vector<std::wstring> arguments{L"--folder", photos, L"--replace", c.replacement};
  // The whole name has no search: orvalis-cli refuses one beside it.
  if (std::ranges::find(c.cliOptions, L"--whole-name") == c.cliOptions.end()) {
    arguments.insert(arguments.end(), {L"--search", c.search});
  }
  arguments.insert(arguments.end(), c.cliOptions.begin(), c.cliOptions.end());
  const DryRun cli = dryRun(arguments);
  EXPECT_EQ(cli.exitStatus, 0u);
  EXPECT_EQ(cli.lines, planLines(shown, photos));
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

// Each case becomes a test of its own, named by its edge, such as
// EachOption/WorkbenchOption.ChangesTheRowsAsTheCommandLinePlansTheSameRule/replace_all. A new
// option needs both its set function and the matching orvalis-cli arguments, or the two plans will
// differ.
INSTANTIATE_TEST_SUITE_P(
    EachOption, WorkbenchOption,
    ::testing::Values(
        OptionCase{"replace_all", L"abc", L"x", [](const PreviewWindow& p) { return p.tick(kReplaceAll); }, {L"--all"}},
        OptionCase{"regex", L"_(\\d)", L"-$1", [](const PreviewWindow& p) { return p.tick(kRegex); }, {L"--regex"}},
        OptionCase{"ignore_case", L"img", L"pic", [](const PreviewWindow& p) { return p.tick(kIgnoreCase); },
                   {L"--ignore-case"}},
        // start, step and width typed into their fields
        OptionCase{"numbering", L"img_", L"{n}_",
                   [](const PreviewWindow& p) {
                     // Each step returns whether it worked, and && stops at the first that did
                     // not, so the assertion on set fails there instead of comparing rows of a
                     // half-set rule. The other cases with several steps work the same way.
                     return p.type(kNumberStart, L"7") && p.type(kNumberStep, L"3") && p.type(kNumberWidth, L"3") &&
                            p.tick(kNumbering);
                   },
                   {L"--number", L"--number-start", L"7", L"--number-step", L"3", L"--number-width", L"3"}},
        // The search typed stays in its greyed field and counts for nothing; no pattern is needed
        // to number every file.
        OptionCase{"whole_name_numbered", L"img_", L"photo_{n}",
                   [](const PreviewWindow& p) { return p.tick(kRegex) && p.tick(kWholeName) && p.tick(kNumbering); },
                   {L"--whole-name", L"--number"}, {L"変更", L"abc abc.txt", L"photo_1.txt"}},
        OptionCase{"numbering_per_folder", L"img_", L"{n}_",
                   [](const PreviewWindow& p) {
                     // Ignoring case makes both IMG_0001.JPG and img_0002.jpg match in photos, and
                     // more has img_0003.jpg. Two folders with matching files are needed to tell
                     // numbering per folder from one count through the whole tree.
                     return p.tick(kNumbering) && p.tick(kPerFolder) && p.tick(kIgnoreCase) && p.type(kNumberStart, L"5");
                   },
                   {L"--subfolders", L"--ignore-case", L"--number", L"--number-per-folder", L"--number-start", L"5"}},
        // the three classes of the one list at once
        OptionCase{"alnum_symbol_space_half", L"", L"",
                   [](const PreviewWindow& p) { return p.choose(kWidth, 1); },
                   {L"--convert", L"half-alnum,half-symbol,half-space"}, {L"変更", L"ＡＢＣ 1.txt", L"ABC 1.txt"}},
        OptionCase{"katakana_full", L"", L"", [](const PreviewWindow& p) { return p.choose(kKanaWidth, 1); },
                   {L"--convert", L"full-kana"}, {L"変更", L"ｶﾀｶﾅ.txt", L"カタカナ.txt"}},
        OptionCase{"to_katakana", L"", L"", [](const PreviewWindow& p) { return p.choose(kScript, 1); },
                   {L"--convert", L"katakana"}, {L"変更", L"ひらがな.txt", L"ヒラガナ.txt"}},
        OptionCase{"upper_case_and_extension", L"", L"",
                   [](const PreviewWindow& p) { return p.choose(kCase, 1) && p.choose(kConvertScope, 2); },
                   {L"--convert", L"upper", L"--convert-extension"}, {L"変更", L"day_1.TXT", L"DAY_1.TXT"}},
        OptionCase{"upper_case_of_the_extension_only", L"", L"",
                   [](const PreviewWindow& p) { return p.choose(kCase, 1) && p.choose(kConvertScope, 1); },
                   {L"--convert", L"upper", L"--convert-scope", L"extension"}, {L"変更", L"img_0002.jpg", L"img_0002.JPG"}},
        OptionCase{"title_case", L"", L"", [](const PreviewWindow& p) { return p.choose(kCase, 3); },
                   {L"--convert", L"title"}, {L"変更", L"abc abc.txt", L"Abc Abc.txt"}},
        OptionCase{"capitalize", L"", L"", [](const PreviewWindow& p) { return p.choose(kCase, 4); },
                   {L"--convert", L"capitalize"}, {L"変更", L"abc abc.txt", L"Abc abc.txt"}},
        // Which files: the selection's fields, as orvalis-cli's options.
        OptionCase{"several_extensions", L"_", L"-", [](const PreviewWindow& p) { return p.type(kRuleExtension, L"jpg; .heic"); },
                   {L"--ext", L"jpg; .heic"}},
        OptionCase{"subfolders", L"_", L"-", [](const PreviewWindow& p) { return p.tick(kRuleSubfolders); },
                   {L"-s"}},
        OptionCase{"depth_zero", L"_", L"-", [](const PreviewWindow& p) { return p.type(kDepth, L"0"); },
                   {L"--subfolders", L"--depth", L"0"}},
        OptionCase{"include", L"_", L"-", [](const PreviewWindow& p) { return p.type(kInclude, L"img*;x?"); },
                   {L"--include", L"img*;x?"}},
        OptionCase{"exclude", L"_", L"-", [](const PreviewWindow& p) { return p.type(kExclude, L"*1.*"); },
                   {L"--exclude", L"*1.*"}},
        OptionCase{"lower_case_with_nfc", L"", L"",
                   [](const PreviewWindow& p) { return p.choose(kCase, 2) && p.tick(kNfc); },
                   {L"--convert", L"lower,nfc"}, {L"変更", L"IMG_0001.JPG", L"img_0001.JPG"}}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.edge); });

// ---- Dates -----------------------------------------------------------------------------------

// 日付 makes {taken} a date, and the 日付 column says which date each new name shows and where it
// came from: a photo's Exif, and for a file without one 撮影日時なし, until its modified time may
// stand in, which the column then names.
TEST_F(Workbench, TheDateColumnShowsTheDateEachNewNameShowsAndWhereItCameFrom) {
  // The modified time set below is 12:00 UTC and is expected to show as 13:00:00, which is Central
  // European time in January. In another zone the expected names and dates would be wrong, so the
  // test stops here.
  ASSERT_TRUE(testing::inCentralEuropeanTime()) << testing::kNotInCentralEuropeanTime;
  // An Exif date is written with colons and without a time zone. It is expected back digit for
  // digit, as 20240503_143015 in the name and 2024/05/03 14:30:15 in the column, with no shift
  // like the one for the modified time.
  const test::Bytes jpeg = test::jpeg({test::exifSegment(test::exifBlock(false, "2024:05:03 14:30:15"))});
  ASSERT_TRUE(testing::writeFile(root.pathOf(L"photos\\IMG_0001.JPG"), std::string(jpeg.begin(), jpeg.end())));
  root.addFile(L"photos\\notes.txt");
  ASSERT_TRUE(testing::setModifiedTime(root.pathOf(L"photos\\notes.txt"), 1705320000));  // 2024-01-15 12:00 UTC
  ASSERT_TRUE(program.start());
  const auto preview = openOn(L"", L"{taken}_");
  ASSERT_TRUE(preview);
  // 状態, 元の名前, 新しい名前, 日付
  const auto shown = [&] {
    // Reads the cells one by one so as to leave out column 3, the folder, and take in column 4,
    // the date. The rows are sorted because this test is about what they hold, not their order.
    Rows rows;
    for (int row = 0; row < preview->rowCount(); ++row) {
      rows.push_back({preview->cell(row, 0), preview->cell(row, 1), preview->cell(row, 2), preview->cell(row, 4)});
    }
    return sorted(rows);
  };
  // While dates are off, {taken} is ordinary text and its braces stay in the new name. The empty
  // search places it in front of the original name.
  EXPECT_EQ(shown(), (Rows{{L"変更", L"IMG_0001.JPG", L"{taken}_IMG_0001.JPG", L""},
                           {L"変更", L"notes.txt", L"{taken}_notes.txt", L""}}));
  ASSERT_TRUE(preview->tick(kDates));
  // A file whose date is missing gets no new name at all, not one with the place left open, and
  // the summary counts it apart from the one file to be renamed.
  EXPECT_EQ(shown(), (Rows{{L"変更", L"IMG_0001.JPG", L"20240503_143015_IMG_0001.JPG", L"2024/05/03 14:30:15 (Exif)"},
                           {L"撮影日時なし", L"notes.txt", L"", L"撮影日時なし"}}));
  EXPECT_EQ(preview->summary(), L"1 件のファイル名を変更します。 1 件は撮影日時が読めないため、そのままにします。");
  ASSERT_TRUE(preview->tick(kDateFallback));
  EXPECT_EQ(shown(), (Rows{{L"変更", L"IMG_0001.JPG", L"20240503_143015_IMG_0001.JPG", L"2024/05/03 14:30:15 (Exif)"},
                           {L"変更", L"notes.txt", L"20240115_130000_notes.txt", L"2024/01/15 13:00:00 (更新日時)"}}));
  EXPECT_EQ(preview->summary(), L"2 件のファイル名を変更します。");
  saveScreenshot(preview->handle(), L"workbench-dates.bmp");
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

// ---- A rule that cannot run -----------------------------------------------------------------

struct InvalidRule {
  const char* edge;
  std::function<bool(const PreviewWindow&)> set;
  // Compared with the whole summary, not searched for in it, so nothing else may stand beside the
  // reason.
  std::wstring summary;
  friend void PrintTo(const InvalidRule& rule, std::ostream* out) { *out << rule.edge; }
};

class WorkbenchInvalidRule : public Workbench, public ::testing::WithParamInterface<InvalidRule> {};

// Starts from a rule that works, breaks it with the case's set function, and checks that only the
// summary reports it: no box, the old row still listed but grey, and nothing to run. Leaving with
// Enter must then rename nothing.
TEST_P(WorkbenchInvalidRule, SaysWhyInTheSummaryWithNoBoxAndKeepsTheLastRowsGreyedAndCannotBeRun) {
  root.addFile(L"photos\\a1.txt");
  ASSERT_TRUE(program.start());
  const auto preview = openOn(L"a", L"b");
  ASSERT_TRUE(preview);
  ASSERT_TRUE(preview->runEnabled());
  // The ink is checked before the rule is broken, so that the grey expected later is known to be a
  // change. Painting follows on its own time, hence the wait rather than a single look.
  EXPECT_TRUE(preview->waitForRowInk(0, drawnBlack, "black"));
  ASSERT_TRUE(GetParam().set(*preview));
  EXPECT_EQ(preview->summary(), GetParam().summary);
  // The rows of the last rule that could be planned stay under the reason, in grey.
  EXPECT_EQ(preview->rowCount(), 1);
  EXPECT_TRUE(preview->waitForRowInk(0, drawnGrey, "grey"));
  EXPECT_FALSE(preview->runEnabled());
  EXPECT_FALSE(preview->boxOpenOverIt());
  // Enter lands on 閉じる.
  ASSERT_TRUE(preview->leave(PreviewExit::EnterKey));
  // A box or a rename set off by Enter would come only after the preview has closed. Waiting for
  // the program to settle first gives both checks below something to catch: a run would have
  // turned a1.txt into b1.txt.
  program.waitUntilIdle();
  EXPECT_FALSE(program.messageBoxOpen());
  EXPECT_EQ(root.names(L"photos"), Names{L"a1.txt"});
  closeWithExit();
}

// Each set function must leave exactly one thing wrong, because the summary gives one reason. The
// cases for number fields therefore put {n} into the replacement first; without it the missing
// place would be a second fault in the same rule.
INSTANTIATE_TEST_SUITE_P(
    EachReason, WorkbenchInvalidRule,
    ::testing::Values(
        InvalidRule{"pattern_that_does_not_compile",
                    [](const PreviewWindow& p) { return p.tick(kRegex) && p.type(kRuleSearch, L"ab("); },
                    L"正規表現が正しくありません（4 文字目: ) がありません）。"},
        InvalidRule{"reserved_character", [](const PreviewWindow& p) { return p.type(kRuleReplacement, L"x:y"); },
                    L"ファイル名に使えない文字が含まれます。"},
        InvalidRule{"numbering_without_its_place", [](const PreviewWindow& p) { return p.tick(kNumbering); },
                    L"連番を使うには置換文字列に {n} を書いてください。"},
        // ES_NUMBER keeps letters out of what is typed; pasted text still gets in.
        InvalidRule{"letters_in_a_number_field",
                    [](const PreviewWindow& p) {
                      return p.type(kRuleReplacement, L"{n}") && p.tick(kNumbering) && p.type(kNumberStep, L"2x");
                    },
                    L"増分には 1 以上の整数を入れてください。"},
        // the values orvalis-cli takes: a start from 0, a step from 1, a width of 1 to 255
        InvalidRule{"empty_start",
                    [](const PreviewWindow& p) {
                      return p.type(kRuleReplacement, L"{n}") && p.tick(kNumbering) && p.type(kNumberStart, L"");
                    },
                    L"開始には 0 以上の整数を入れてください。"},
        InvalidRule{"step_of_zero",
                    [](const PreviewWindow& p) {
                      return p.type(kRuleReplacement, L"{n}") && p.tick(kNumbering) && p.type(kNumberStep, L"0");
                    },
                    L"増分には 1 以上の整数を入れてください。"},
        InvalidRule{"width_past_255",
                    [](const PreviewWindow& p) {
                      // 256 is the first width past the limit, so it tests the edge itself.
                      return p.type(kRuleReplacement, L"{n}") && p.tick(kNumbering) && p.type(kNumberWidth, L"256");
                    },
                    L"桁数には 1 から 255 までの整数を入れてください。"},
        // The selection's fields: a pattern is a name's, never a path's; a depth is a count.
        InvalidRule{"pattern_with_a_folder_separator", [](const PreviewWindow& p) { return p.type(kInclude, L"sub\\a*"); },
                    L"含める名前と除く名前にはフォルダの区切りを使えません。ファイルの名前だけと照らし合わせます。"},
        InvalidRule{"depth_that_is_no_count",
                    [](const PreviewWindow& p) { return p.tick(kRuleSubfolders) && p.type(kDepth, L"-1"); },
                    L"階層には 0 以上の整数を入れてください。"}),
    [](const ::testing::TestParamInfo<InvalidRule>& info) { return std::string(info.param.edge); });

TEST_F(Workbench, AnEmptySearchAndReplacementWithNoConversionAskForOneAndListNothing) {
  for (const wchar_t* name : {L"a1.txt", L"b2.txt"}) root.addFile(std::wstring(L"photos\\") + name);
  ASSERT_TRUE(program.start());
  const auto preview = openOn(L"", L"");
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->summary(), L"検索文字列を入力するか、変換を選んでください。");
  EXPECT_EQ(preview->rowCount(), 0);
  EXPECT_FALSE(preview->runEnabled());
  // Numbering or a regular expression alone writes nothing either.
  ASSERT_TRUE(preview->tick(kRegex));
  EXPECT_EQ(preview->summary(), L"検索文字列を入力するか、変換を選んでください。");
  EXPECT_EQ(preview->rowCount(), 0);
  // tick switches the box over, so this second call turns the regular expression off again before
  // the next step.
  ASSERT_TRUE(preview->tick(kRegex));
  // A replacement with the empty search goes in front of each name.
  ASSERT_TRUE(preview->type(kRuleReplacement, L"x_"));
  EXPECT_EQ(sorted(preview->rows()), (Rows{{L"変更", L"a1.txt", L"x_a1.txt", L""}, {L"変更", L"b2.txt", L"x_b2.txt", L""}}));
  EXPECT_TRUE(preview->runEnabled());
  ASSERT_TRUE(preview->type(kRuleReplacement, L""));
  ASSERT_TRUE(preview->choose(kCase, 1));
  // With both texts empty, the conversion alone is enough for a rule. It leaves the extension as
  // it was: a1.txt becomes A1.txt, not A1.TXT.
  EXPECT_EQ(sorted(preview->rows()), (Rows{{L"変更", L"a1.txt", L"A1.txt", L""}, {L"変更", L"b2.txt", L"B2.txt", L""}}));
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

TEST_F(Workbench, DrawsTheRowsThatRefuseTheJobInRedWithTheWarningIconAndTheFilesLeftAloneInGrey) {
  for (const wchar_t* name : {L"aXa.txt", L"bXa.txt", L"IMG_1.jpg", L"IMG_2.jpg"}) {
    root.addFile(std::wstring(L"photos\\") + name);
  }
  // A folder, not a file, holds the name IMG_2.jpg would get, so the test also covers names taken
  // by folders.
  root.addFolder(L"photos\\trip_2.jpg");
  ASSERT_TRUE(program.start());
  // aXa.txt's new name bXa.txt still holds "a" and is taken: the job is refused.
  const auto preview = openOn(L"a", L"b");
  ASSERT_TRUE(preview);
  // Only the first match is replaced, so aXa.txt gives bXa.txt and bXa.txt gives bXb.txt. The rows
  // are compared unsorted because the checks below rely on the refused one being row 0. The two
  // IMG files hold no small a and are not listed.
  ASSERT_EQ(preview->rows(), (Rows{{L"存在する名前", L"aXa.txt", L"bXa.txt", L""}, {L"変更", L"bXa.txt", L"bXb.txt", L""}}));
  EXPECT_TRUE(preview->waitForRowInk(0, drawnRed, "red"));
  EXPECT_EQ(preview->rowImage(0), 0);
  EXPECT_TRUE(preview->waitForRowInk(1, drawnBlack, "black"));
  // 0 is the index of the first image in a list view's image list, and a negative index means that
  // the row has no image.
  EXPECT_LT(preview->rowImage(1), 0);
  // IMG_2.jpg's new name is a folder's: left alone.
  ASSERT_TRUE(preview->type(kRuleSearch, L"IMG_"));
  ASSERT_TRUE(preview->type(kRuleReplacement, L"trip_"));
  const Rows shown = preview->rows();
  ASSERT_EQ(sorted(shown), (Rows{{L"スキップ", L"IMG_2.jpg", L"trip_2.jpg", L""}, {L"変更", L"IMG_1.jpg", L"trip_1.jpg", L""}}));
  // The order of these two rows is not fixed here, so the skipped one is looked up. The sorted
  // comparison above has already made sure that there are exactly two, which is what makes 1 -
  // skipped the other row.
  const int skipped = shown[0][0] == L"スキップ" ? 0 : 1;
  saveScreenshot(preview->handle(), L"workbench-skipped-row.bmp");
  EXPECT_TRUE(preview->waitForRowInk(skipped, drawnGrey, "grey"));
  EXPECT_TRUE(preview->waitForRowInk(1 - skipped, drawnBlack, "black"));
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

TEST_F(Workbench, TheNumberingsFieldsAreGreyedWhileNumberingIsOffAndInsertPutsItsPlaceAtTheCaret) {
  root.addFile(L"photos\\a1.txt");
  ASSERT_TRUE(program.start());
  const auto preview = openOn(L"a1", L"photo_.txt");
  ASSERT_TRUE(preview);
  const HWND dialog = preview->handle();
  const auto enabled = [&](int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; };
  // A label is found as the window just before its field among the dialog's children. This holds
  // only while the label comes directly before the field in the dialog's order; a control put
  // between them would be checked instead.
  const auto labelEnabled = [&](int id) { return IsWindowEnabled(GetWindow(GetDlgItem(dialog, id), GW_HWNDPREV)) != FALSE; };
  for (const int id : {kNumberStart, kNumberStep, kNumberWidth}) {
    EXPECT_FALSE(enabled(id)) << id;
    EXPECT_FALSE(labelEnabled(id)) << id;
  }
  EXPECT_FALSE(enabled(kPerFolder));
  // The button stays usable while numbering is off, so the place can be written into the
  // replacement before the numbering is switched on.
  EXPECT_TRUE(enabled(kInsertNumber));
  // The whole name has no search, nor the search's options.
  ASSERT_TRUE(preview->tick(kWholeName));
  for (const int id : {kRuleSearch, kReplaceAll, kRegex, kIgnoreCase}) EXPECT_FALSE(enabled(id)) << id;
  EXPECT_FALSE(labelEnabled(kRuleSearch));
  // Greying the search must not empty it, since the same text counts again once the whole name is
  // switched off.
  EXPECT_EQ(preview->fieldText(kRuleSearch), L"a1");
  ASSERT_TRUE(preview->tick(kWholeName));
  for (const int id : {kRuleSearch, kReplaceAll, kRegex, kIgnoreCase}) EXPECT_TRUE(enabled(id)) << id;
  ASSERT_TRUE(preview->tick(kNumbering));
  for (const int id : {kNumberStart, kNumberStep, kNumberWidth, kPerFolder}) EXPECT_TRUE(enabled(id)) << id;
  EXPECT_TRUE(labelEnabled(kNumberStart));

  // The caret after "photo_"; the button puts {n} there and the caret after it.
  const HWND replacement = GetDlgItem(dialog, kRuleReplacement);
  // "photo_" is six characters, so an empty selection from 6 to 6 is a caret right after it. {n}
  // adds three, which is why the caret is expected at 9 afterwards.
  SendMessageW(replacement, EM_SETSEL, 6, 6);
  ASSERT_TRUE(preview->press(kInsertNumber));
  EXPECT_EQ(preview->fieldText(kRuleReplacement), L"photo_{n}.txt");
  DWORD start = 0, end = 0;
  // The two pointers belong to the test's process. That works because EM_GETSEL is a system
  // message, which Windows carries across processes together with what it points to.
  SendMessageW(replacement, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 9u);
  EXPECT_EQ(end, 9u);
  // Only "a1" is replaced, by "photo_1.txt", and the file's own ".txt" stays behind it, hence the
  // doubled extension.
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"a1.txt", L"photo_1.txt.txt", L""}}));
  // What is selected is replaced.
  SendMessageW(replacement, EM_SETSEL, 0, 6);
  ASSERT_TRUE(preview->press(kInsertNumber));
  // The selection covered "photo_", so the new {n} takes its place in front of the one already
  // there.
  EXPECT_EQ(preview->fieldText(kRuleReplacement), L"{n}{n}.txt");
  ASSERT_TRUE(preview->tick(kNumbering));
  for (const int id : {kNumberStart, kNumberStep, kNumberWidth, kPerFolder}) EXPECT_FALSE(enabled(id)) << id;
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

// ---- 実行 --------------------------------------------------------------------------------------

TEST_F(Workbench, RunRenamesExactlyTheRowsShownByTheWorkbenchsRule) {
  for (const wchar_t* name : {L"b.txt", L"a.txt", L"c.jpg", L"notes.md"}) root.addFile(std::wstring(L"photos\\") + name);
  // Written before the start so that the folder history already has an entry, and the run can be
  // seen to put its folder above it.
  program.writeSettings({L"[SystemSetting]", L"dir0=C:\\earlier"});
  ASSERT_TRUE(program.start());
  // The pattern wants a single word character right before a dot at the start of the name. a.txt,
  // b.txt and c.jpg match, notes.md does not, which gives the three rows expected below.
  const auto preview = openOn(L"^(\\w)\\.", L"{n}_$1.");
  ASSERT_TRUE(preview);
  ASSERT_TRUE(preview->tick(kRegex));
  ASSERT_TRUE(preview->type(kNumberWidth, L"2"));
  ASSERT_TRUE(preview->tick(kNumbering));
  const Rows shown = preview->rows();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(preview->summary(), L"3 件のファイル名を変更します。");
  // For people to look at: the rule's fields and the changed characters drawn in the new names.
  saveScreenshot(preview->handle(), L"workbench-numbered.bmp");

  ASSERT_TRUE(preview->leave(PreviewExit::RunButton));
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, completed(3));
  program.waitUntilIdle();
  Names expected{L"notes.md"};
  // The expected names are taken from the rows themselves, so the test states that the run does
  // what was shown without fixing which file gets which number. They are then sorted to compare
  // with the folder's listing.
  for (const PreviewRow& row : shown) expected.push_back(row[2]);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(root.names(L"photos"), expected);
  // The main window's fields stay; its folder goes on top of the history as for Run.
  EXPECT_EQ(program.text(kSearch), L"^(\\w)\\.");
  EXPECT_EQ(program.listEntries(kFolder), (Names{photos, L"C:\\earlier"}));
  closeWithExit();
}

// A job whose new names are names its own files hold now: the run makes each rename once its name
// is free (a chain from its free end, a cycle through one temporary name), so every file's content
// ends under the name its row showed and no temporary name is left.
struct InPlaceCase {
  const char* edge;
  Names before;  // each file, its content being its own name
  std::wstring search, replacement;
  std::function<bool(const PreviewWindow&)> set;
  // Paired with before by position, as the test reads before[i] and after[i] together, so both
  // lists must have the same length.
  Names after;  // the new name of each file of `before`, in the same order
  // One status for all rows of the case: a case whose rows differ in status cannot be written with
  // this struct.
  std::wstring status, summary;
  friend void PrintTo(const InPlaceCase& c, std::ostream* out) { *out << c.edge; }
};

class WorkbenchInPlace : public Workbench, public ::testing::WithParamInterface<InPlaceCase> {};

// Writes files that can be told apart by content, checks the plan shown, runs it, and then checks
// names and contents separately. The names alone would not do: after a swap the folder lists the
// same two names as before, even if nothing had been renamed.
TEST_P(WorkbenchInPlace, RunRenamesInTheOrderThatFreesEachNameAndEveryFilesContentEndsUnderTheNameItsRowShowed) {
  const InPlaceCase& c = GetParam();
  for (const std::wstring& name : c.before) {
    // The characters are copied one by one from wide to narrow, which keeps the text only for
    // ASCII names, so the names in before have to stay within ASCII.
    ASSERT_TRUE(testing::writeFile(root.pathOf(L"photos\\" + name), std::string(name.begin(), name.end())));
  }
  ASSERT_TRUE(program.start());
  const auto preview = openOn(c.search, c.replacement);
  ASSERT_TRUE(preview);
  ASSERT_TRUE(c.set(*preview));
  Rows expectedRows;
  for (std::size_t i = 0; i < c.before.size(); ++i) expectedRows.push_back({c.status, c.before[i], c.after[i], L""});
  EXPECT_EQ(sorted(preview->rows()), sorted(expectedRows));
  EXPECT_EQ(preview->summary(), c.summary);

  ASSERT_TRUE(preview->leave(PreviewExit::RunButton));
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, completed(static_cast<int>(c.before.size())));
  program.waitUntilIdle();
  const Names left = root.names(L"photos");
  Names expected = c.after;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  // The comparison above would already fail on a leftover file; this line says in the output that
  // it was one of the run's temporary names.
  for (const std::wstring& name : left) EXPECT_EQ(name.find(L"~orvalis-"), std::wstring::npos) << name;
  for (std::size_t i = 0; i < c.before.size(); ++i) {
    // Traces each file by its content: what was written as before[i] must now be read under
    // after[i]. In the swap, f_2_1.txt has to hold the text "f_1_2.txt".
    EXPECT_EQ(testing::readFile(root.pathOf(L"photos\\" + c.after[i])),
              std::string(c.before[i].begin(), c.before[i].end()))
        << c.after[i];
  }
  closeWithExit();
}

// In the first case f_2 to f_5 are both old and new names, so four of the five moves wait for
// another, which is the 4 in its summary. In the second both new names are held, so neither move
// can go first and one temporary name opens the cycle.
INSTANTIATE_TEST_SUITE_P(
    Renumbering, WorkbenchInPlace,
    ::testing::Values(
        // f_1 … f_5 numbered from 2: one chain, made from f_5 → f_6 down.
        InPlaceCase{"shift_up_by_one", {L"f_1.txt", L"f_2.txt", L"f_3.txt", L"f_4.txt", L"f_5.txt"},
                    L"^f_\\d+\\.", L"f_{n}.",
                    [](const PreviewWindow& p) { return p.tick(kRegex) && p.type(kNumberStart, L"2") && p.tick(kNumbering); },
                    {L"f_2.txt", L"f_3.txt", L"f_4.txt", L"f_5.txt", L"f_6.txt"}, L"変更",
                    L"5 件のファイル名を変更します。 4 件は、ほかのファイルが空ける名前を使うため順番を入れ替えて実行します。"},
        // Two numbers traded: a cycle, made through one temporary name.
        InPlaceCase{"numbers_swapped", {L"f_1_2.txt", L"f_2_1.txt"}, L"^f_(\\d)_(\\d)\\.", L"f_$2_$1.",
                    [](const PreviewWindow& p) { return p.tick(kRegex); },
                    {L"f_2_1.txt", L"f_1_2.txt"}, L"入れ替え",
                    L"2 件のファイル名を変更します。 2 件は、ほかのファイルが空ける名前を使うため順番を入れ替えて実行します。"
                    L"（一時的な名前を 1 回使います）"}),
    [](const ::testing::TestParamInfo<InPlaceCase>& info) { return std::string(info.param.edge); });

TEST_F(Workbench, RunPressedBeforeTheRowsCaughtUpWithTheTypingShowsTheNewRowsAndRenamesNothing) {
  root.addFile(L"photos\\a1.txt");
  ASSERT_TRUE(program.start());
  const auto preview = openOn(L"a", L"b");
  ASSERT_TRUE(preview);
  // Typed, and 実行 pressed at once, inside the pause.
  SendMessageW(GetDlgItem(preview->handle(), kRuleReplacement), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"c"));
  // The text was set by a plain message and the button follows at once, so the rows on screen are
  // still those for "b". This press must only bring them up to date and leave the dialog open,
  // because a run may do only what its user has seen.
  ASSERT_TRUE(preview->press(IDOK));
  EXPECT_TRUE(IsWindow(preview->handle()));
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"a1.txt", L"c1.txt", L""}}));
  EXPECT_EQ(preview->summary(), L"1 件のファイル名を変更します。");
  EXPECT_EQ(root.names(L"photos"), Names{L"a1.txt"});
  // Pressed again, it runs what it shows.
  ASSERT_TRUE(preview->leave(PreviewExit::RunButton));
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, completed(1));
  program.waitUntilIdle();
  EXPECT_EQ(root.names(L"photos"), Names{L"c1.txt"});
  closeWithExit();
}

TEST_F(Workbench, F5ReadsTheTreeAgainAndAFolderDeletedWhileOpenIsSaidAtTheNextUpdateAndRefusedByRun) {
  root.addFile(L"photos\\a1.txt");
  ASSERT_TRUE(program.start());
  const auto preview = openOn(L"a", L"b");
  ASSERT_TRUE(preview);
  // Added after the preview has read the folder. Typing must not list it, and F5 must, which tells
  // a new plan from a new reading of the tree.
  root.addFile(L"photos\\a2.txt");
  // Typing plans from the listings read when the preview opened.
  ASSERT_TRUE(preview->type(kRuleReplacement, L"c"));
  EXPECT_EQ(preview->rows(), (Rows{{L"変更", L"a1.txt", L"c1.txt", L""}}));
  // Posted, not sent: a sent message goes straight to the window procedure and passes by the
  // message loop, where a dialog's keys are picked up. As nothing is returned, the row count is
  // waited for. The key goes to the search field here, so F5 has to work away from the list too.
  PostMessageW(GetDlgItem(preview->handle(), kRuleSearch), WM_KEYDOWN, VK_F5, 1);
  ASSERT_TRUE(preview->waitForRowCount(2));
  EXPECT_EQ(sorted(preview->rows()), (Rows{{L"変更", L"a1.txt", L"c1.txt", L""}, {L"変更", L"a2.txt", L"c2.txt", L""}}));

  // The folder goes: 実行 at once refuses with Run's message, and the summary keeps it.
  std::filesystem::remove_all(std::filesystem::path(photos));
  // Nothing has been typed since the folder went, so the rows still look runnable and the button
  // can be pressed. The folder has to be looked at again at this moment for the press to be
  // refused.
  ASSERT_TRUE(preview->press(IDOK));
  EXPECT_EQ(preview->dismissItsBox(), std::optional<std::wstring>(L"フォルダが見つかりません。"));
  EXPECT_EQ(preview->summary(), L"フォルダが見つかりません。");
  EXPECT_FALSE(preview->runEnabled());
  // And so does the next update.
  ASSERT_TRUE(preview->type(kRuleReplacement, L"d"));
  // The box appeared only for the press. An update caused by typing gives the same reason in the
  // summary alone.
  EXPECT_EQ(preview->summary(), L"フォルダが見つかりません。");
  EXPECT_FALSE(preview->runEnabled());
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  closeWithExit();
}

TEST_F(Workbench, APatternOfTenThousandCharactersIsPlannedWithoutHarm) {
  root.addFile(L"photos\\a1.txt");
  ASSERT_TRUE(program.start());
  const auto preview = openOn(L"a", L"b");
  ASSERT_TRUE(preview);
  ASSERT_TRUE(preview->type(kRuleSearch, std::wstring(10000, L'a')));
  // The field takes the text cut to 1,023 characters. That is still far longer than the name
  // a1.txt, so nothing matches, either as plain text or as a regular expression of the same
  // letters.
  EXPECT_EQ(preview->fieldText(kRuleSearch).size(), 1023u);  // what the reader's buffer holds
  EXPECT_EQ(preview->summary(), L"変更するファイルはありません。");
  ASSERT_TRUE(preview->tick(kRegex));
  EXPECT_EQ(preview->summary(), L"変更するファイルはありません。");
  ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  EXPECT_EQ(root.names(L"photos"), Names{L"a1.txt"});
  closeWithExit();
}

// ---- What it keeps -------------------------------------------------------------------------

TEST_F(Workbench, KeepsEveryOptionItsConversionsSizeAndColumnsForNextTimeButNotItsTexts) {
  // Sets the options away from how they start, closes both windows, reads what was written, and
  // then starts the program again on the same folder to see the options come back. Checking the
  // file and the second preview separately shows whether a fault lies in the writing or the
  // reading.
  root.addFile(L"photos\\a1.txt");
  ASSERT_TRUE(program.start());
  {
    const auto preview = openOn(L"a", L"b");
    ASSERT_TRUE(preview);
    // Differs from the main window's search, so that the second preview showing "a" proves that
    // this text was not kept.
    ASSERT_TRUE(preview->type(kRuleSearch, L"1"));
    ASSERT_TRUE(preview->tick(kRegex));
    ASSERT_TRUE(preview->tick(kNumbering));
    ASSERT_TRUE(preview->type(kNumberStart, L"10"));
    ASSERT_TRUE(preview->type(kNumberStep, L"5"));
    ASSERT_TRUE(preview->type(kNumberWidth, L"4"));
    ASSERT_TRUE(preview->tick(kPerFolder));
    ASSERT_TRUE(preview->choose(kWidth, 2));
    ASSERT_TRUE(preview->choose(kKanaWidth, 1));
    ASSERT_TRUE(preview->choose(kScript, 2));
    ASSERT_TRUE(preview->tick(kNfc));
    ASSERT_TRUE(preview->choose(kConvertScope, 1));
    ASSERT_TRUE(preview->choose(kCase, 3));
    ASSERT_TRUE(preview->tick(kDates));
    ASSERT_TRUE(preview->tick(kDateFallback));
    RECT frame{};
    GetWindowRect(preview->handle(), &frame);
    // The size is changed relative to the current frame, and SWP_NOMOVE makes Windows ignore the
    // two zeros for the position. The size itself is compared later with the settings and the
    // second window, so no fixed numbers are needed.
    SetWindowPos(preview->handle(), nullptr, 0, 0, frame.right - frame.left + 100, frame.bottom - frame.top + 50,
                 SWP_NOMOVE | SWP_NOZORDER);
    program.waitUntilIdle();
    // The message counts columns from 0 and the settings count them from 1, so columns 0 and 4 are
    // kept as workbenchColumn1 and workbenchColumn5. The first and the last are set to cover both
    // ends.
    SendMessageW(preview->list(), LVM_SETCOLUMNWIDTH, 0, 70);
    SendMessageW(preview->list(), LVM_SETCOLUMNWIDTH, 4, 150);
    ASSERT_TRUE(preview->leave(PreviewExit::CloseButton));
  }
  EXPECT_EQ(program.setting(L"workbenchNumberStart"), L"<missing>");  // written only at the close
  closeWithExit();
  EXPECT_EQ(program.setting(L"workbenchNumberStart"), L"10");
  EXPECT_EQ(program.setting(L"workbenchNumberStep"), L"5");
  EXPECT_EQ(program.setting(L"workbenchNumberWidth"), L"4");
  EXPECT_EQ(program.setting(L"workbenchNumberPerFolder"), L"ON");
  EXPECT_EQ(program.setting(L"workbenchWidth"), L"2");
  EXPECT_EQ(program.setting(L"workbenchKanaWidth"), L"1");
  // The keys do not follow the names of the constants: kScript is kept as workbenchKana. The lists
  // are kept as the index chosen, except the conversion's scope, which is kept as a word, here
  // "extension" for index 1.
  EXPECT_EQ(program.setting(L"workbenchKana"), L"2");
  EXPECT_EQ(program.setting(L"workbenchCase"), L"3");
  EXPECT_EQ(program.setting(L"workbenchNfc"), L"ON");
  EXPECT_EQ(program.setting(L"workbenchConvertScope"), L"extension");
  EXPECT_EQ(program.setting(L"workbenchDates"), L"ON");
  EXPECT_EQ(program.setting(L"workbenchDateFallback"), L"ON");
  EXPECT_EQ(program.setting(L"workbenchColumn1"), L"70");
  EXPECT_EQ(program.setting(L"workbenchColumn5"), L"150");
  // Read before the second start, so these are the values of the first session that the new window
  // has to match.
  const std::wstring width = program.setting(L"workbenchWindowWidth");
  const std::wstring height = program.setting(L"workbenchWindowHeight");

  ASSERT_TRUE(program.start());
  const auto again = openOn(L"a", L"b");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->fieldText(kRuleSearch), L"a");
  EXPECT_EQ(again->fieldText(kNumberStart), L"10");
  EXPECT_EQ(again->fieldText(kNumberStep), L"5");
  EXPECT_EQ(again->fieldText(kNumberWidth), L"4");
  EXPECT_EQ(IsDlgButtonChecked(again->handle(), kPerFolder), BST_CHECKED);
  EXPECT_EQ(SendDlgItemMessageW(again->handle(), kWidth, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendDlgItemMessageW(again->handle(), kKanaWidth, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendDlgItemMessageW(again->handle(), kScript, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendDlgItemMessageW(again->handle(), kCase, CB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(IsDlgButtonChecked(again->handle(), kNfc), BST_CHECKED);
  EXPECT_EQ(SendDlgItemMessageW(again->handle(), kConvertScope, CB_GETCURSEL, 0, 0), 1);
  // Every option as last used, none left behind: the regular expression and the numbering too.
  EXPECT_EQ(IsDlgButtonChecked(again->handle(), kRegex), BST_CHECKED);
  // Never ticked in the first session, so it must come back off: restoring the options may not
  // switch on one that was not used.
  EXPECT_EQ(IsDlgButtonChecked(again->handle(), kIgnoreCase), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(again->handle(), kNumbering), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(again->handle(), kDates), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(again->handle(), kDateFallback), BST_CHECKED);
  RECT frame{};
  GetWindowRect(again->handle(), &frame);
  // The whole frame is measured again, as it was when the size was changed, and compared as text
  // because the settings hold text.
  EXPECT_EQ(std::to_wstring(frame.right - frame.left), width);
  EXPECT_EQ(std::to_wstring(frame.bottom - frame.top), height);
  EXPECT_EQ(SendMessageW(again->list(), LVM_GETCOLUMNWIDTH, 0, 0), 70);
  EXPECT_EQ(SendMessageW(again->list(), LVM_GETCOLUMNWIDTH, 4, 0), 150);
  ASSERT_TRUE(again->leave(PreviewExit::CloseButton));
  closeWithExit();
}

}  // namespace
}  // namespace orvalis::e2e
