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

}  // namespace
}  // namespace orvalis
