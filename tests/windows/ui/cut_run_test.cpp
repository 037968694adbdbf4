// A run cut short by the end of its process: the next start asks what to do with it in a task
// dialog naming the run, each button does what it says, closing it without a choice changes
// nothing and Run asks again, and このままにする lets the Run go ahead.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "long_job.h"
#include "orvalis_process.h"
#include "test_folder.h"

namespace orvalis::e2e {
namespace {

using Names = std::vector<std::wstring>;

constexpr int kPhotos = 2000;
constexpr int kUndoButton = 100, kResumeButton = 101, kKeepButton = 102;

// The task dialog as a user reads it: its title and the texts of its controls, in order.
struct TaskDialogSeen {
  std::wstring caption;
  std::vector<std::wstring> texts;
};

TaskDialogSeen readTaskDialog(HWND dialog) {
  TaskDialogSeen seen{windowText(dialog), {}};
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM texts) -> BOOL {
        const std::wstring text = windowText(child);
        if (!text.empty() && IsWindowVisible(child)) reinterpret_cast<std::vector<std::wstring>*>(texts)->push_back(text);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen.texts));
  return seen;
}

bool holds(const TaskDialogSeen& seen, const std::wstring& text) {
  for (const std::wstring& shown : seen.texts) {
    if (shown == text) return true;
  }
  return false;
}

// Waits until the dialog has gone; false (and a failure) if it stays.
bool waitUntilGone(HWND dialog) {
  const ULONGLONG deadline = GetTickCount64() + 20000;
  while (IsWindow(dialog) && GetTickCount64() < deadline) Sleep(10);
  EXPECT_FALSE(IsWindow(dialog)) << "the task dialog stayed open";
  return !IsWindow(dialog);
}

class CutRun : public ::testing::Test {
 protected:
  // A run of IMG_ -> trip_ over the photos, killed once it has renamed some of them.
  void cutARun() {
    before_ = addPhotos(root_, kPhotos);
    {
      OrvalisProcess first(root_.path());
      ASSERT_TRUE(first.start());
      first.setText(kFolder, root_.pathOf(L"photos"));
      first.setText(kSearch, L"IMG_");
      first.setText(kReplacement, L"trip_");
      first.press(kRun);
      const ULONGLONG deadline = GetTickCount64() + 60000;
      while (countStartingWith(root_.names(L"photos"), L"trip_") == 0 && GetTickCount64() < deadline) Sleep(10);
      first.kill();
    }
    left_ = root_.names(L"photos");
    renamed_ = countStartingWith(left_, L"trip_");
    ASSERT_GT(renamed_, 0);
    ASSERT_LT(renamed_, kPhotos) << "the run ended before it could be cut short";
    ASSERT_TRUE(DeleteFileW(root_.pathOf(L"orvalis.exe").c_str()));
  }

  // The question as the second start shows it, checked word for word.
  HWND expectQuestion(OrvalisProcess& program) {
    const HWND dialog = program.waitForDialog();
    if (dialog == nullptr) return nullptr;
    const TaskDialogSeen seen = readTaskDialog(dialog);
    EXPECT_EQ(seen.caption, L"Orvalis");
    const std::wstring tail = L"、" + root_.pathOf(L"photos") + L"、" + groupedCount(kPhotos) + L" 件中 " +
                              groupedCount(renamed_) + L" 件を変更済み）。";
    bool named = false;
    for (const std::wstring& text : seen.texts) {
      // "（YYYY/MM/DD HH:MM、": the run's time, local, to the minute.
      if (text.starts_with(L"前回のリネームは途中で終わりました（") && text.ends_with(tail)) {
        const std::wstring time = text.substr(18, 16);
        named = time.size() == 16 && time[4] == L'/' && time[7] == L'/' && time[10] == L' ' && time[13] == L':';
      }
    }
    EXPECT_TRUE(named) << ::testing::PrintToString(seen.texts);
    EXPECT_TRUE(holds(seen, L"元に戻す"));
    EXPECT_TRUE(holds(seen, L"残りをリネームする"));
    EXPECT_TRUE(holds(seen, L"このままにする"));
    return dialog;
  }

  TestFolder root_;
  Names before_;
  Names left_;
  int renamed_ = 0;
};

struct StartAnswer {
  const char* edge;
  int button;
  std::vector<std::wstring> boxes;  // what follows the answer
  enum class Outcome { AsBefore, AsPlanned, AsLeft } outcome;
};

void PrintTo(const StartAnswer& c, std::ostream* out) { *out << c.edge; }

class CutRunAtStart : public CutRun, public ::testing::WithParamInterface<StartAnswer> {};

TEST_P(CutRunAtStart, AsksOnceNamingTheRunAndDoesWhatTheButtonSays) {
  const StartAnswer& answer = GetParam();
  ASSERT_NO_FATAL_FAILURE(cutARun());
  OrvalisProcess second(root_.path());
  ASSERT_TRUE(second.start());
  const HWND question = expectQuestion(second);
  ASSERT_NE(question, nullptr);
  PostMessageW(question, TDM_CLICK_BUTTON, answer.button, 0);
  ASSERT_TRUE(waitUntilGone(question));
  for (std::wstring text : answer.boxes) {
    if (text.empty()) text = groupedCount(renamed_) + L" 件のファイル名を元に戻しました。";
    if (text == L"リネームが完了しました。") text += L"\n" + groupedCount(kPhotos - renamed_) + L" 件のファイル名を変更しました。";
    const auto box = second.dismissMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, text);
    EXPECT_FALSE(box->hasIcon);
  }
  second.waitUntilIdle();
  EXPECT_FALSE(second.messageBoxOpen()) << "asked more than once";

  const Names now = root_.names(L"photos");
  switch (answer.outcome) {
    case StartAnswer::Outcome::AsBefore:
      EXPECT_EQ(now, before_);
      break;
    case StartAnswer::Outcome::AsPlanned:
      EXPECT_EQ(countStartingWith(now, L"trip_"), kPhotos);
      break;
    case StartAnswer::Outcome::AsLeft:
      EXPECT_EQ(now, left_);
    {
      // Recorded on the worker, after the window has gone idle.
      const std::string kept = "end\tkept\t" + std::to_string(renamed_) + "\t";
      const ULONGLONG deadline = GetTickCount64() + 20000;
      std::string last;
      while (GetTickCount64() < deadline) {
        const std::vector<std::string> lines = journalLines(second.journalFile());
        last = lines.empty() ? "" : lines.back();
        if (last.starts_with(kept)) break;
        Sleep(10);
      }
      EXPECT_TRUE(last.starts_with(kept)) << last;
    }
      break;
  }
  second.close(CloseWay::ExitButton);
  EXPECT_EQ(second.waitForExit(), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(
    EachButton, CutRunAtStart,
    ::testing::Values(
        // The counts of names put back and of the rest renamed are the run's, known only once it
        // has been cut: filled in.
        StartAnswer{"UndoPutsBackWhatWasRenamed", kUndoButton, {L""}, StartAnswer::Outcome::AsBefore},
        StartAnswer{"ResumeRenamesTheRest", kResumeButton, {L"リネームが完了しました。"},
                    StartAnswer::Outcome::AsPlanned},
        StartAnswer{"KeepLeavesItAsItIsAndRecordsIt", kKeepButton, {}, StartAnswer::Outcome::AsLeft}),
    [](const ::testing::TestParamInfo<StartAnswer>& info) { return std::string(info.param.edge); });

// Closed without a choice, the question leaves the cut run as it is; Run then asks it again
// rather than renaming finished files a second time, and このままにする lets that Run go ahead.
// (Wine's task dialog takes Escape only with a cancel button of its own: the close box stands
// for both ways out here.)
TEST_F(CutRun, ClosedWithoutAChoiceIsAskedAgainByRunAndKeepLetsTheRunGoAhead) {
  ASSERT_NO_FATAL_FAILURE(cutARun());
  OrvalisProcess second(root_.path());
  ASSERT_TRUE(second.start());
  HWND question = expectQuestion(second);
  ASSERT_NE(question, nullptr);
  PostMessageW(question, WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box
  ASSERT_TRUE(waitUntilGone(question));
  second.waitUntilIdle();
  EXPECT_FALSE(second.messageBoxOpen());
  EXPECT_EQ(root_.names(L"photos"), left_);

  second.setText(kFolder, root_.pathOf(L"photos"));
  second.setText(kSearch, L"IMG_");
  second.setText(kReplacement, L"trip_");
  second.press(kRun);
  question = expectQuestion(second);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(root_.names(L"photos"), left_) << "Run renamed before the question was answered";
  PostMessageW(question, TDM_CLICK_BUTTON, kKeepButton, 0);
  ASSERT_TRUE(waitUntilGone(question));
  const auto done = second.dismissMessageBox();
  ASSERT_TRUE(done);
  // The run renames what the cut run left.
  EXPECT_EQ(done->text, L"リネームが完了しました。\n" + groupedCount(kPhotos - renamed_) + L" 件のファイル名を変更しました。");
  EXPECT_EQ(countStartingWith(root_.names(L"photos"), L"trip_"), kPhotos);

  // Undo still reverses both: the Run, then the kept run.
  PostMessageW(second.mainWindow(), WM_SYSCOMMAND, kUndoCommand, 0);
  ASSERT_TRUE(second.answerMessageBox(IDYES));
  ASSERT_TRUE(second.dismissMessageBox());
  EXPECT_EQ(root_.names(L"photos"), left_);
  PostMessageW(second.mainWindow(), WM_SYSCOMMAND, kUndoCommand, 0);
  ASSERT_TRUE(second.answerMessageBox(IDYES));
  const auto undone = second.dismissMessageBox();
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->text, groupedCount(renamed_) + L" 件のファイル名を元に戻しました。");
  EXPECT_EQ(root_.names(L"photos"), before_);
  second.close(CloseWay::ExitButton);
  EXPECT_EQ(second.waitForExit(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace orvalis::e2e
