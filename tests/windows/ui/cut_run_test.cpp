// A run cut short by the end of its process: the next start asks once what to do with it, and
// each answer leaves the folder exactly as it says.
#include <windows.h>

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

const std::wstring kCutShortQuestion =
    L"前回のリネームは途中で終わっています。\n\n"
    L"[はい] 元に戻す: 途中までにリネームしたファイルを元の名前に戻します。\n"
    L"[いいえ] 残りをリネームする: 予定していた残りのファイルをリネームします。\n"
    L"[キャンセル] このままにする: 何もしません。";

enum class Outcome { AsBefore, AsPlanned, AsLeft };

struct StartAnswer {
  const char* edge;
  int button;
  std::vector<std::wstring> boxes;  // what follows the answer
  Outcome outcome;
};

void PrintTo(const StartAnswer& c, std::ostream* out) { *out << c.edge; }

class CutRunAtStart : public ::testing::TestWithParam<StartAnswer> {};

TEST_P(CutRunAtStart, AsksOnceAndDoesWhatTheAnswerSays) {
  const StartAnswer& answer = GetParam();
  TestFolder root;
  const Names before = addPhotos(root, kPhotos);
  {
    OrvalisProcess first(root.path());
    ASSERT_TRUE(first.start());
    first.setText(kFolder, root.pathOf(L"photos"));
    first.setText(kSearch, L"IMG_");
    first.setText(kReplacement, L"trip_");
    first.press(kRun);
    const ULONGLONG deadline = GetTickCount64() + 60000;
    while (countStartingWith(root.names(L"photos"), L"trip_") == 0 && GetTickCount64() < deadline) Sleep(10);
    first.kill();
  }
  const Names left = root.names(L"photos");
  const int renamed = countStartingWith(left, L"trip_");
  ASSERT_GT(renamed, 0);
  ASSERT_LT(renamed, kPhotos) << "the run ended before it could be cut short";
  ASSERT_TRUE(DeleteFileW(root.pathOf(L"orvalis.exe").c_str()));

  OrvalisProcess second(root.path());
  ASSERT_TRUE(second.start());
  const auto question = second.answerMessageBox(answer.button);
  ASSERT_TRUE(question);
  EXPECT_EQ(question->caption, L"Orvalis");
  EXPECT_EQ(question->text, kCutShortQuestion);
  EXPECT_TRUE(question->hasIcon);
  EXPECT_EQ(question->buttons, (std::vector<int>{IDCANCEL, IDYES, IDNO}));
  for (const std::wstring& text : answer.boxes) {
    const auto box = second.dismissMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, text);
    EXPECT_FALSE(box->hasIcon);
  }
  second.waitUntilIdle();
  EXPECT_FALSE(second.messageBoxOpen()) << "asked more than once";

  const Names now = root.names(L"photos");
  switch (answer.outcome) {
    case Outcome::AsBefore:
      EXPECT_EQ(now, before);
      break;
    case Outcome::AsPlanned:
      EXPECT_EQ(countStartingWith(now, L"trip_"), kPhotos);
      break;
    case Outcome::AsLeft:
      EXPECT_EQ(now, left);
      break;
  }
  second.close(CloseWay::ExitButton);
  EXPECT_EQ(second.waitForExit(), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(
    EachAnswer, CutRunAtStart,
    ::testing::Values(StartAnswer{"YesUndoesWhatWasRenamed", IDYES, {L"元に戻しました。"}, Outcome::AsBefore},
                      StartAnswer{"NoRenamesTheRest", IDNO, {L"リネームが完了しました。"}, Outcome::AsPlanned},
                      StartAnswer{"CancelLeavesItAsItIs", IDCANCEL, {}, Outcome::AsLeft}),
    [](const ::testing::TestParamInfo<StartAnswer>& info) { return std::string(info.param.edge); });

}  // namespace
}  // namespace orvalis::e2e
