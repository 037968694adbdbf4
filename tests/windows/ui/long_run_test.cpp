// Runs that last: the progress dialog, a window that keeps answering, and every way a run can
// be stopped (中止, closing the window, the session ending), each leaving a journal that says
// what was done and an undo that takes it back.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "answer_watch.h"
#include "long_job.h"
#include "orvalis_process.h"
#include "test_folder.h"

namespace orvalis::e2e {
namespace {

using Names = std::vector<std::wstring>;

// A run's last box: its sentence, how many files it renamed and how many it left alone
// because their new names were taken.
std::wstring completed(int renamed, int leftAlone = 0) {
  std::wstring text = L"リネームが完了しました。\n" + std::to_wstring(renamed) + L" 件のファイル名を変更しました。";
  if (leftAlone > 0) text += L"\n" + std::to_wstring(leftAlone) + L" 件は新しい名前がすでに使われていたため、そのままにしました。";
  return text;
}
// A window that did the run on its own thread would go unanswered for the whole run, seconds
// long; this bound catches that, yet leaves room for a machine busy with other tests, whose
// scheduler alone can hold a process back for a tenth of a second.
constexpr ULONGLONG kLongestUnanswered = 500;

std::wstring className(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

class LongRun : public ::testing::Test {
 protected:
  TestFolder root;
  OrvalisProcess program{root.path()};
  std::wstring photos = root.pathOf(L"photos");

  void fill(const std::wstring& search, const std::wstring& replacement) {
    program.setText(kFolder, photos);
    program.setText(kSearch, search);
    program.setText(kReplacement, replacement);
  }
  Names names() const { return root.names(L"photos"); }
};

TEST_F(LongRun, ShowsItsProgressKeepsAnsweringAndStopsAfterTheFileBeingRenamed) {
  const Names before = addPhotos(root, kManyPhotos);
  ASSERT_TRUE(program.start());
  fill(L"IMG_", L"trip_");
  AnswerWatch watch(program.mainWindow());
  program.press(kRun);

  const HWND progress = program.waitForProgressDialog();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(windowText(progress), L"処理中");
  EXPECT_EQ(GetWindow(progress, GW_OWNER), program.mainWindow());
  EXPECT_FALSE(IsWindowEnabled(program.mainWindow())) << "the dialog is modal to the main window";
  EXPECT_EQ(className(GetDlgItem(progress, kProgressBar)), L"msctls_progress32");
  EXPECT_EQ(windowText(GetDlgItem(progress, IDCANCEL)), L"中止");
  const std::optional<Renaming> early = waitUntilRenamedMoreThan(progress, 0);
  ASSERT_TRUE(early);
  EXPECT_EQ(early->toDo, kManyPhotos);
  // One reading of the line, since the run goes on between two.
  const std::wstring status = statusOf(progress);
  const std::optional<Renaming> shown = renamingFigures(status);
  ASSERT_TRUE(shown) << ::testing::PrintToString(status);
  EXPECT_EQ(status, L"リネーム中: " + groupedCount(shown->done) + L" / 全 3,000 件");

  // Enter, as if still held from the Run button, reaches the control with the focus: it must
  // not stop the run.
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(progress, nullptr), &thread));
  ASSERT_NE(thread.hwndFocus, nullptr);
  ASSERT_NE(thread.hwndFocus, GetDlgItem(progress, IDCANCEL));
  for (int i = 0; i < 5; ++i) PostMessageW(thread.hwndFocus, WM_KEYDOWN, VK_RETURN, 0x401C0001);
  ASSERT_TRUE(waitUntilRenamedMoreThan(progress, early->done + 1));

  pressStop(progress);
  pressStop(progress);  // a second press changes nothing
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  EXPECT_FALSE(IsWindow(progress)) << "the box comes after the progress dialog has gone";
  const int renamed = countStartingWith(names(), L"trip_");
  EXPECT_GT(renamed, early->done);
  EXPECT_LT(renamed, kManyPhotos);
  EXPECT_EQ(box->caption, L"Orvalis");
  EXPECT_EQ(box->text, stoppedWhileRenaming(renamed));
  EXPECT_TRUE(box->hasIcon);
  program.waitUntilIdle();
  EXPECT_FALSE(program.messageBoxOpen());
  EXPECT_GT(watch.answered(), 0);
  EXPECT_LE(watch.stop(), kLongestUnanswered);
  EXPECT_EQ(newestRunEnd(program.journalFile()), "end\tstopped\t" + std::to_string(renamed));
  // A run that did not complete leaves the history as it was.
  EXPECT_EQ(program.listEntries(kFolder), Names{});

  PostMessageW(program.mainWindow(), WM_SYSCOMMAND, kUndoCommand, 0);
  ASSERT_TRUE(program.answerMessageBox(IDYES));
  const auto undone = program.dismissMessageBox();
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->caption, L"Orvalis");
  EXPECT_EQ(undone->text, groupedCount(renamed) + L" 件のファイル名を元に戻しました。");
  EXPECT_FALSE(undone->hasIcon);
  EXPECT_EQ(names(), before);

  program.close(CloseWay::ExitButton);
  EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
}

struct OtherStop {
  const char* edge;
  void (*stop)(HWND progress);
};

void PrintTo(const OtherStop& c, std::ostream* out) { *out << c.edge; }

class StoppedAnotherWay : public LongRun, public ::testing::WithParamInterface<OtherStop> {};

TEST_P(StoppedAnotherWay, StopsTheRunAsTheStopButtonDoes) {
  addPhotos(root, kManyPhotos);
  ASSERT_TRUE(program.start());
  fill(L"IMG_", L"trip_");
  program.press(kRun);
  const HWND progress = program.waitForProgressDialog();
  ASSERT_NE(progress, nullptr);
  ASSERT_TRUE(waitUntilRenamedMoreThan(progress, 0));

  GetParam().stop(progress);
  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  const int renamed = countStartingWith(names(), L"trip_");
  EXPECT_LT(renamed, kManyPhotos);
  EXPECT_EQ(box->text, stoppedWhileRenaming(renamed));
  EXPECT_EQ(newestRunEnd(program.journalFile()), "end\tstopped\t" + std::to_string(renamed));
  program.close(CloseWay::ExitButton);
  EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(
    EscapeOrCloseBox, StoppedAnotherWay,
    ::testing::Values(
        // To the control with the focus, as the key goes; the dialog manager makes it IDCANCEL.
        OtherStop{"EscapeKey",
                  [](HWND progress) {
                    GUITHREADINFO thread{};
                    thread.cbSize = sizeof thread;
                    GetGUIThreadInfo(GetWindowThreadProcessId(progress, nullptr), &thread);
                    const HWND focus = thread.hwndFocus != nullptr ? thread.hwndFocus : progress;
                    PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
                    PostMessageW(focus, WM_KEYUP, VK_ESCAPE, 0xC0010001);
                  }},
        OtherStop{"CloseBox",
                  [](HWND progress) { PostMessageW(progress, WM_SYSCOMMAND, SC_CLOSE, 0); }}),
    [](const ::testing::TestParamInfo<OtherStop>& info) { return std::string(info.param.edge); });

TEST_F(LongRun, ARunThatEndsSoonerThanHalfASecondNeverShowsTheProgressDialog) {
  addPhotos(root, 5);
  ASSERT_TRUE(program.start());
  fill(L"IMG_", L"trip_");
  const ULONGLONG pressed = GetTickCount64();
  program.press(kRun);
  // Watched until well after the half second, while the completion box is still open.
  bool boxSeen = false;
  while (!boxSeen || GetTickCount64() < pressed + 800) {
    ASSERT_EQ(program.progressDialog(), nullptr);
    boxSeen = boxSeen || program.messageBoxOpen();
    ASSERT_LT(GetTickCount64(), pressed + 20000) << "no box came";
    Sleep(10);
  }
  EXPECT_EQ(program.dismissMessageBox()->text, completed(5));
  EXPECT_EQ(program.progressDialog(), nullptr);
  EXPECT_EQ(countStartingWith(names(), L"trip_"), 5);
  EXPECT_EQ(program.listEntries(kFolder), Names{photos});
  program.close(CloseWay::ExitButton);
  EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
}

struct RepeatedRun {
  const char* edge;
  void (*press)(const OrvalisProcess& program);
};

void PrintTo(const RepeatedRun& c, std::ostream* out) { *out << c.edge; }

class RepeatedRunPress : public LongRun, public ::testing::WithParamInterface<RepeatedRun> {};

// The replacement still holds the search text, so a second run would rename every file again
// (IMG_x0001 to IMG_xx0001): what a repeated press must never do.
TEST_P(RepeatedRunPress, StartsOneRunOnly) {
  addPhotos(root, 200);
  ASSERT_TRUE(program.start());
  fill(L"IMG_", L"IMG_x");
  GetParam().press(program);

  EXPECT_EQ(program.dismissMessageBox()->text, completed(200));
  program.waitUntilIdle();
  EXPECT_FALSE(program.messageBoxOpen()) << "a second run finished";
  EXPECT_EQ(countStartingWith(names(), L"IMG_x"), 200);
  EXPECT_EQ(countStartingWith(names(), L"IMG_xx"), 0);
  EXPECT_EQ(runCount(program.journalFile()), 1);
  program.close(CloseWay::ExitButton);
  EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(
    TwiceOrHeld, RepeatedRunPress,
    ::testing::Values(
        RepeatedRun{"RunClickedTwice",
                    [](const OrvalisProcess& program) {
                      program.press(kRun);
                      program.press(kRun);
                    }},
        // Key repeats (bit 30: the key was already down) in the search field, which the dialog
        // manager turns into the default button, Run, each time.
        RepeatedRun{"EnterHeldDown",
                    [](const OrvalisProcess& program) {
                      const HWND field = program.control(kSearch);
                      PostMessageW(field, WM_KEYDOWN, VK_RETURN, 0x001C0001);
                      for (int i = 0; i < 10; ++i) PostMessageW(field, WM_KEYDOWN, VK_RETURN, 0x401C0001);
                      PostMessageW(field, WM_KEYUP, VK_RETURN, 0xC01C0001);
                    }}),
    [](const ::testing::TestParamInfo<RepeatedRun>& info) { return std::string(info.param.edge); });

struct CloseDuringRun {
  const char* edge;
  bool whileRenaming;  // else at once, before the progress dialog (and mostly in the check)
  void (*close)(const OrvalisProcess& program);
};

void PrintTo(const CloseDuringRun& c, std::ostream* out) { *out << c.edge; }

class ClosingDuringARun : public LongRun, public ::testing::WithParamInterface<CloseDuringRun> {};

TEST_P(ClosingDuringARun, StopsTheRunShowsTheStopAndThenSavesTheSettings) {
  addPhotos(root, kManyPhotos);
  ASSERT_TRUE(program.start());
  fill(L"IMG_", L"trip_");
  program.press(kRun);
  if (GetParam().whileRenaming) {
    const HWND progress = program.waitForProgressDialog();
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(waitUntilRenamedMoreThan(progress, 0));
  }
  GetParam().close(program);

  const auto box = program.dismissMessageBox();
  ASSERT_TRUE(box);
  const int renamed = countStartingWith(names(), L"trip_");
  EXPECT_LT(renamed, kManyPhotos);
  if (renamed == 0) {
    EXPECT_EQ(box->text, L"リネームを中止しました。\nファイル名は変わっていません。");
    EXPECT_EQ(runCount(program.journalFile()), 0) << "a run that renamed nothing leaves no entry";
  } else {
    EXPECT_EQ(box->text, stoppedWhileRenaming(renamed));
    EXPECT_EQ(newestRunEnd(program.journalFile()), "end\tstopped\t" + std::to_string(renamed));
  }
  EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  EXPECT_EQ(countStartingWith(names(), L"trip_"), renamed) << "nothing renamed after the stop";
  EXPECT_EQ(program.setting(L"dir"), photos);
  EXPECT_EQ(program.setting(L"findWord"), L"IMG_");
  EXPECT_EQ(program.setting(L"replaceWord"), L"trip_");
  EXPECT_EQ(program.setting(L"dir0"), L"<missing>") << "a stopped run leaves the history alone";
}

INSTANTIATE_TEST_SUITE_P(
    SoonOrLate, ClosingDuringARun,
    ::testing::Values(
        // Pressed right behind Run, as the next message in the queue.
        CloseDuringRun{"ExitButtonAtOnce", false,
                       [](const OrvalisProcess& program) { program.close(CloseWay::ExitButton); }},
        // Under its modal dialog the main window takes no input and ignores its system
        // commands; what still reaches it is WM_CLOSE, as another program or the shell sends it.
        CloseDuringRun{"CloseMessageWhileRenaming", true,
                       [](const OrvalisProcess& program) {
                         PostMessageW(program.mainWindow(), WM_CLOSE, 0, 0);
                       }}),
    [](const ::testing::TestParamInfo<CloseDuringRun>& info) { return std::string(info.param.edge); });

TEST_F(LongRun, TheSessionEndingStopsTheRunBeforeItMayEndAndSavesNothing) {
  addPhotos(root, kManyPhotos);
  ASSERT_TRUE(program.start());
  fill(L"IMG_", L"trip_");
  program.press(kRun);
  const HWND progress = program.waitForProgressDialog();
  ASSERT_NE(progress, nullptr);
  ASSERT_TRUE(waitUntilRenamedMoreThan(progress, 0));

  DWORD_PTR mayEnd = 0;
  ASSERT_TRUE(SendMessageTimeoutW(program.mainWindow(), WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL,
                                  20000, &mayEnd));
  EXPECT_TRUE(mayEnd);
  DWORD_PTR ignored = 0;
  ASSERT_TRUE(SendMessageTimeoutW(program.mainWindow(), WM_ENDSESSION, TRUE, 0, SMTO_NORMAL,
                                  20000, &ignored));
  // Once the handler has returned the system may end the process at any moment: the journal
  // must already hold the run's end, and no file may move after it.
  const std::string end = newestRunEnd(program.journalFile());
  const int renamed = countStartingWith(names(), L"trip_");
  EXPECT_EQ(end, "end\tstopped\t" + std::to_string(renamed));
  program.kill();
  EXPECT_EQ(countStartingWith(names(), L"trip_"), renamed);
  EXPECT_EQ(GetFileAttributesW(program.settingsFile().c_str()), INVALID_FILE_ATTRIBUTES)
      << "the settings were written";
}

struct JournalQuestionAnswer {
  const char* edge;
  int button;
  int renamed;
  std::vector<std::wstring> afterwards;  // the boxes that follow the answer
};

void PrintTo(const JournalQuestionAnswer& c, std::ostream* out) { *out << c.edge; }

class JournalCannotBeWritten : public LongRun,
                               public ::testing::WithParamInterface<JournalQuestionAnswer> {};

// A folder where the journal would go: nothing can be written there.
TEST_P(JournalCannotBeWritten, AsksFirstAndRenamesOnlyWhenTold) {
  const JournalQuestionAnswer& answer = GetParam();
  addPhotos(root, 3);
  root.addFolder(L"orvalis.journal");
  ASSERT_TRUE(program.start());
  fill(L"IMG_", L"trip_");
  program.press(kRun);

  const auto question = program.answerMessageBox(answer.button);
  ASSERT_TRUE(question);
  EXPECT_EQ(question->caption, L"Orvalis");
  EXPECT_EQ(question->text, L"元に戻すための記録を書けません。\n記録なしでリネームしますか？");
  EXPECT_TRUE(question->hasIcon);
  EXPECT_EQ(question->buttons, (std::vector<int>{IDYES, IDNO}));
  EXPECT_EQ(question->defaultButton, IDNO);
  for (const std::wstring& text : answer.afterwards) EXPECT_EQ(program.dismissMessageBox()->text, text);
  program.waitUntilIdle();
  EXPECT_FALSE(program.messageBoxOpen());
  EXPECT_EQ(countStartingWith(names(), L"trip_"), answer.renamed);
  program.close(CloseWay::ExitButton);
  EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(
    YesOrNo, JournalCannotBeWritten,
    ::testing::Values(JournalQuestionAnswer{"Yes", IDYES, 3, {completed(3)}},
                      // No: the run ends there, as a refusal whose reason the user just read.
                      JournalQuestionAnswer{"No", IDNO, 0, {}}),
    [](const ::testing::TestParamInfo<JournalQuestionAnswer>& info) {
      return std::string(info.param.edge);
    });

}  // namespace
}  // namespace orvalis::e2e
