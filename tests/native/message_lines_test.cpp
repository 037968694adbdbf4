#include <gtest/gtest.h>

#include "engine/messages.h"

namespace orvalis {
namespace {

TEST(BrokenAfterSentences, BreaksTheLineAfterEachSentenceThatMoreTextFollows) {
  struct Row {
    const char16_t* message;
    const char16_t* shown;
  };
  const Row rows[] = {
      // A question after a statement gets a line of its own, "か？" with it.
      {u"元に戻すための記録を書けません。記録なしでリネームしますか？",
       u"元に戻すための記録を書けません。\n記録なしでリネームしますか？"},
      // One sentence, or one already broken, stays as it is.
      {u"リネームが完了しました。", u"リネームが完了しました。"},
      {u"リネームを中止しました。\n12 件のファイル名を変更しました。", u"リネームを中止しました。\n12 件のファイル名を変更しました。"},
      // A sentence inside brackets keeps its closing bracket.
      {u"「完了しました。」と表示します。", u"「完了しました。」と表示します。"},
      {u"（3 件を変更済み。）次へ。", u"（3 件を変更済み。）次へ。"},
      // Three sentences: two breaks.
      {u"一。二。三。", u"一。\n二。\n三。"},
      {u"", u""},
  };
  for (const Row& row : rows) EXPECT_EQ(messages::brokenAfterSentences(row.message), row.shown);
}

TEST(RunEndLines, SayHowManyFilesTheRunRenamedAndLeftAloneGroupedByThree) {
  EXPECT_EQ(messages::completedMessage(1, 0), u"リネームが完了しました。\n1 件のファイル名を変更しました。");
  EXPECT_EQ(messages::completedMessage(1001, 1234567),
            u"リネームが完了しました。\n1,001 件のファイル名を変更しました。\n"
            u"1,234,567 件は新しい名前がすでに使われていたため、そのままにしました。");
  // Nothing renamed is said in one sentence, whatever was left alone.
  EXPECT_EQ(messages::completedMessage(0, 0), u"変更するファイルはありませんでした。");
  EXPECT_EQ(messages::completedMessage(0, 3), u"変更するファイルはありませんでした。");
}

TEST(RefusalDetail, NamesTheFirstFileByItsBareNamesAndCountsTheRest) {
  EXPECT_EQ(messages::refusalDetail(u"IMG_1.jpg", u"trip_1.jpg", 0), u"IMG_1.jpg → trip_1.jpg");
  EXPECT_EQ(messages::refusalDetail(u"IMG_1.jpg", u"trip_1.jpg", 1500), u"IMG_1.jpg → trip_1.jpg ほか 1,500 件");
  EXPECT_EQ(messages::refusalDetail(u"C:\\写真\\locked", 2), u"C:\\写真\\locked ほか 2 件");
}

TEST(UndoQuestion, NamesTheRunOnLinesOfTheirOwnUnderTheQuestion) {
  EXPECT_EQ(messages::undoQuestionMessage(u"2026/12/22 16:40", u"C:\\写真", 1200),
            u"次のリネームを元に戻しますか？\n\n2026/12/22 16:40\nC:\\写真\n1,200 件のファイル");
  // A box breaks nothing more of it.
  EXPECT_EQ(messages::brokenAfterSentences(messages::undoQuestionMessage(u"2026/12/22 16:40", u"C:\\写真", 1)),
            u"次のリネームを元に戻しますか？\n\n2026/12/22 16:40\nC:\\写真\n1 件のファイル");
}

}  // namespace
}  // namespace orvalis
