// The cut run's question where the system has no task dialog: the older message box, asked in
// this process, each of its answers read as the choice it names (キャンセル: このままにする).
#include <windows.h>

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <string>

#include "orvalis_process.h"
#include "ui/cut_run_question.h"

namespace orvalis::e2e {
namespace {

// One button of the box and the choice it must give. edge becomes the end of the test's name, so
// it has to be unique and made of letters and digits.
struct FallbackAnswer {
  const char* edge;
  int button;
  ui::CutRunChoice choice;
};

void PrintTo(const FallbackAnswer& c, std::ostream* out) { *out << c.edge; }

// The message box a thread of this process shows, once it is there.
HWND waitForBoxOf(DWORD thread) {
  // Looks every 10 ms for up to 20 seconds, as the thread may not have opened its box yet.
  const ULONGLONG deadline = GetTickCount64() + 20000;
  while (GetTickCount64() < deadline) {
    HWND found = nullptr;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM result) -> BOOL {
          // Longer class names are cut to 15 characters, which still cannot match the 6 looked
          // for.
          wchar_t name[16] = {};
          GetClassNameW(window, name, 16);
          // #32770 is the window class of Windows dialogs, message boxes included. One not yet
          // visible is passed over and found in a later round; TRUE continues the search, FALSE
          // ends it.
          if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
          *reinterpret_cast<HWND*>(result) = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    if (found) return found;
    Sleep(10);
  }
  ADD_FAILURE() << "no message box appeared";
  return nullptr;
}

class WithoutTaskDialog : public ::testing::TestWithParam<FallbackAnswer> {};

TEST_P(WithoutTaskDialog, AsksTheMessageBoxAndTakesItsAnswerAsTheChoice) {
  // None of these facts appear in the text expected below, which is the same for every run.
  const journal::RunFacts run{u"2026-12-22T07:40:00Z", u"C:\\photos", 2000, 12};
  std::promise<DWORD> asker;
  std::future<DWORD> askerThread = asker.get_future();
  // The message box blocks its thread until it is answered, so the question is asked on a second
  // thread while this one plays the user. The thread's id goes through the promise before the
  // call, because nothing after the call runs while the box is open.
  std::future<ui::CutRunChoice> choice = std::async(std::launch::async, [&] {
    asker.set_value(GetCurrentThreadId());
    return ui::askAboutCutRun(nullptr, run, nullptr);
  });
  const HWND box = waitForBoxOf(askerThread.get());
  ASSERT_NE(box, nullptr);
  const MessageBoxSeen seen = readAndAnswer(box, GetParam().button);
  EXPECT_EQ(seen.caption, L"Orvalis");
  EXPECT_EQ(seen.text,
            L"前回のリネームは途中で終わっています。\n\n"
            L"[はい] 元に戻す: 途中までにリネームしたファイルを元の名前に戻します。\n"
            L"[いいえ] 残りをリネームする: 予定していた残りのファイルをリネームします。\n"
            L"[キャンセル] このままにする: 何もしません。");
  EXPECT_EQ(seen.buttons, (std::vector<int>{IDCANCEL, IDYES, IDNO}));
  // get() alone would wait without limit if the answer failed to close the box.
  ASSERT_EQ(choice.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(choice.get(), GetParam().choice);
}

// No does not mean leaving things alone: it renames the rest, and only Cancel keeps the run as it
// is. These rows pin that down, matching the three lines of the text above.
INSTANTIATE_TEST_SUITE_P(
    EachAnswer, WithoutTaskDialog,
    ::testing::Values(FallbackAnswer{"YesUndoes", IDYES, ui::CutRunChoice::Undo},
                      FallbackAnswer{"NoResumes", IDNO, ui::CutRunChoice::Resume},
                      FallbackAnswer{"CancelKeeps", IDCANCEL, ui::CutRunChoice::Keep}),
    [](const ::testing::TestParamInfo<FallbackAnswer>& info) { return std::string(info.param.edge); });

}  // namespace
}  // namespace orvalis::e2e
