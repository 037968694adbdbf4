/*
 * Builds the Japanese sentences a user reads about patterns, runs, undo, the journal and name
 * lists, by joining fixed wording with the caller's names, paths and numbers. The functions share
 * no state: each returns a fresh Text, and showing it is left to the caller. Quantities go through
 * countText, which groups digits by three, while positions and list lines are written as plain
 * digits. The wording of several messages comes in pieces from small helpers, so a change to
 * pathListMessage, withMore or lineText shows in every message built on it.
 */
#include "messages.h"

#include <algorithm>
#include <string>

namespace orvalis::messages {

namespace {

// Plain digits with no grouping, so 1200 stays "1200". std::to_string gives only ASCII digits
// here, so copying each char into a wider unit keeps its value.
Text decimal(std::size_t number) {
  const std::string digits = std::to_string(number);
  return Text(digits.begin(), digits.end());
}

}  // namespace

// The bracket opened in the first piece is closed at the return, so the optional reason lands
// inside it; an empty whatIsWrong leaves out the colon too.
Text badPatternMessage(std::size_t position, TextView whatIsWrong) {
  Text message = u"正規表現が正しくありません（" + decimal(position) + u" 文字目";
  if (!whatIsWrong.empty()) message.append(u": ").append(whatIsWrong);
  return message + u"）。";
}

Text patternTooDeepMessage(std::size_t position) {
  return u"正規表現のかっこの入れ子が深すぎます（" + decimal(position) + u" 文字目）。";
}

// For "$6" in a pattern of 3 groups the bracket holds both the reference and "グループは 3 個です。"; for a
// reference by name it holds the first sentence alone.
Text missingGroupMessage(TextView reference, std::size_t groups) {
  Text message = Text(kMissingGroup) + u"（" + Text(reference) + u" に当たるグループがありません。";
  // A name is looked for among the names; a number among the numbered groups.
  if (!reference.starts_with(u"$+")) message.append(u"グループは ").append(decimal(groups)).append(u" 個です。");
  return message + u"）";
}

// Copies the message unit by unit and adds breaks as it goes: "A。B。" becomes "A。\nB。". A break
// already there is not doubled, so running the result through again changes nothing.
Text brokenAfterSentences(TextView message) {
  Text broken;
  broken.reserve(message.size() + 8);
  for (std::size_t i = 0; i < message.size(); ++i) {
    broken.push_back(message[i]);
    // The length test keeps a final "。" from getting a break and also guards the read of the next
    // unit below.
    if (message[i] != u'。' || i + 1 >= message.size()) continue;
    const char16_t next = message[i + 1];
    if (next != u'\n' && next != u'」' && next != u'）' && next != u'』') broken.push_back(u'\n');
  }
  return broken;
}

// With 12 paths, 10 are listed and the last line counts the other 2; with exactly 10 there is no
// such line, and with none the first line stands alone.
Text pathListMessage(TextView firstLine, std::span<const Text> paths) {
  Text message(firstLine);
  const std::size_t shown = std::min(paths.size(), kPathsShown);
  for (std::size_t i = 0; i < shown; ++i) message.append(u"\n").append(paths[i]);
  if (paths.size() > shown) message.append(u"\nほか ").append(countText(paths.size() - shown)).append(u" 件");
  return message;
}

Text cycleFailedMessage(TextView path, std::size_t filesPutBack) {
  return u"入れ替えの途中で " + Text(path) + u" の名前を変えられなかったため、この組の " + countText(filesPutBack) +
         u" 件は元の名前に戻しました。";
}

// Each pair holds the old path first and the present one second, but the line shows them the other
// way round. Both are Text, so a swapped pair would compile and mislead the user.
Text strandedMessage(std::span<const std::pair<Text, Text>> stranded) {
  Text text(u"入れ替えの途中のファイルを元の名前に戻せませんでした。元に戻すか、残りをリネームすると終わります。");
  for (const auto& [oldPath, now] : stranded) text += u"\n" + now + u"（元の名前: " + oldPath + u"）";
  return text;
}

// Takes its pairs in the same order as strandedMessage.
Text keptAtTemporaryMessage(std::span<const std::pair<Text, Text>> atTemporary) {
  Text text(u"入れ替えの途中の一時的な名前のままのファイルがあります。元に戻すと元の名前になります。");
  for (const auto& [oldPath, now] : atTemporary) text += u"\n" + now + u"（元の名前: " + oldPath + u"）";
  return text;
}

Text stoppedWhileRenamingMessage(std::size_t renamed, TextView undoHint) {
  return Text(kStopped) + u"\n" + countText(renamed) +
         u" 件のファイル名を変更しました。" + Text(undoHint);
}

Text undoQuestionMessage(TextView localTime, TextView folder, std::uint64_t renames) {
  return u"次のリネームを元に戻しますか？\n\n" + Text(localTime) + u"\n" + Text(folder) + u"\n" + countText(renames) +
         u" 件のファイル";
}

// Zero renames is decided first, so leftAlone is not mentioned then: 0 renamed and 3 left alone
// gives only kNothingChanged.
Text completedMessage(std::uint64_t renamed, std::uint64_t leftAlone) {
  if (renamed == 0) return Text(kNothingChanged);
  Text message = Text(kCompleted) + u"\n" + countText(renamed) + u" 件のファイル名を変更しました。";
  if (leftAlone > 0) {
    message.append(u"\n").append(countText(leftAlone)).append(u" 件は新しい名前がすでに使われていたため、そのままにしました。");
  }
  return message;
}

namespace {

// more leaves out the item already named in line: for 3 refused files the caller passes 2. Zero
// adds nothing.
Text withMore(Text line, std::size_t more) {
  if (more > 0) line.append(u" ほか ").append(countText(more)).append(u" 件");
  return line;
}

}  // namespace

Text refusalDetail(TextView oldName, TextView newName, std::size_t more) {
  return withMore(Text(oldName) + u" → " + Text(newName), more);
}

Text refusalDetail(TextView folderPath, std::size_t more) { return withMore(Text(folderPath), more); }

Text undoStatementMessage(TextView localTime, TextView folder, std::uint64_t renames) {
  return Text(localTime) + u" に " + Text(folder) + u" で行った " + countText(renames) + u" 件のリネームを元に戻します。";
}

// Unlike completedMessage, this has no separate wording for zero: the count of reversed names is
// written whatever it is.
Text undoneMessage(std::uint64_t reversed, std::size_t leftAlone) {
  Text message = countText(reversed) + u" 件のファイル名を元に戻しました。";
  // Appended piece by piece: GCC 12 takes a temporary's copy here for an overlapping one.
  if (leftAlone > 0) message.append(u"\n").append(countText(leftAlone)).append(u" 件は変更されていたため、そのままにしました。");
  return message;
}

// planned comes before made, as in the sentence: 100 and 40 read "100 件中 40 件". The two have one
// type, so the compiler won't catch a swap.
Text cutShortRunQuestionMessage(TextView localTime, TextView folder, std::uint64_t planned, std::uint64_t made) {
  return u"前回のリネームは途中で終わりました（" + Text(localTime) + u"、" + Text(folder) + u"、" + countText(planned) +
         u" 件中 " + countText(made) + u" 件を変更済み）。";
}

Text journalDamagedMessage(std::size_t line) {
  return u"元に戻すための記録の " + numberText(line) + u" 行目が壊れているため、このリネームは元に戻せません。何も変えていません。";
}

Text journalUntrustedMessage(std::size_t line) {
  return u"元に戻すための記録の " + numberText(line) +
         u" 行目は、フォルダの外へ移すか使えない名前にするものなので信用できません。何も変えていません。";
}

Text journalNewestRunDamagedMessage(TextView path, std::size_t line) {
  return u"元に戻すための記録 (" + Text(path) + u") の " + numberText(line) +
         u" 行目が壊れています。新しいリネームを始めるには、このファイルを別の場所へ移してください。";
}

namespace {

// The shared opening of the messages about one row. It ends without a particle, so each caller's
// text must begin with the one its sentence needs, such as "の", "に" or "を".
Text lineText(std::size_t line) {
  const std::string digits = std::to_string(line);
  return u"一覧の " + Text(digits.begin(), digits.end()) + u" 行目";
}

}  // namespace

Text listLostCharacterMessage(std::size_t line) {
  return lineText(line) +
         u"の「?」は、Shift_JIS で保存したときに失われた文字の可能性があります。「CSV UTF-8」で保存し直してください。";
}

Text listNotFoundMessage(std::size_t line, TextView oldName) {
  return lineText(line) + u": " + Text(oldName) + u" はありません。";
}

Text listListedTwiceMessage(std::size_t firstLine, std::size_t line, TextView oldName) {
  const std::string digits = std::to_string(line);
  return lineText(firstLine) + u"と " + Text(digits.begin(), digits.end()) + u" 行目が同じファイル " +
         Text(oldName) + u" を指しています。";
}

Text listBadNewNameMessage(std::size_t line, TextView newName) {
  return lineText(line) + u"の新しい名前「" + Text(newName) + u"」はファイル名に使えません。";
}

Text listBadOldNameMessage(std::size_t line, TextView oldName) {
  return lineText(line) + u"の元の名前「" + Text(oldName) + u"」は、フォルダの中のファイルを指していません。";
}

Text listOneCellMessage(std::size_t line) {
  return lineText(line) + u"に新しい名前がありません。元の名前と新しい名前をコンマかタブで区切ってください。";
}

Text listExtraCellsMessage(std::size_t line) {
  return lineText(line) + u"に列が 3 つ以上あります。元の名前と新しい名前の 2 列にしてください。";
}

// encodings must bring its own "として", since the verb follows it directly; listReadAsMessage adds
// that word itself and takes the bare name.
Text listUndecodableMessage(std::size_t line, TextView encodings) {
  return lineText(line) + u"を " + Text(encodings) + u"読めません。";
}

Text listNulCharacterMessage(std::size_t line) {
  return lineText(line) + u"に NUL 文字があります。一覧はテキストのファイルにしてください。";
}

Text listOddLengthMessage(std::size_t line) {
  return lineText(line) + u"で UTF-16 のファイルが途中で切れています（バイト数が奇数です）。";
}

Text listUnclosedQuoteMessage(std::size_t line) {
  return lineText(line) + u"で始まる「\"」が閉じていません。";
}

Text listRowTooLongMessage(std::size_t line) { return lineText(line) + u"が長すぎます。"; }

Text listReadAsMessage(TextView encoding) { return u"一覧を " + Text(encoding) + u" として読みました。"; }

// The names stand where pathListMessage expects paths, so the limit of kPathsShown holds for them
// as well.
Text listFormulaWarningMessage(std::span<const Text> names) {
  return pathListMessage(
      u"「=」「+」「-」「@」で始まる名前があります。表計算ソフトで開くと数式として読まれることがあります。", names);
}

}  // namespace orvalis::messages
