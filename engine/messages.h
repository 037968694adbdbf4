// Every text a rename run, its plan and its undo show the user, word for word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "count_text.h"
#include "text.h"

namespace orvalis::messages {

inline constexpr TextView kFolderNotFound = u"フォルダが見つかりません。";
inline constexpr TextView kReservedCharacter = u"ファイル名に使えない文字が含まれます。";
inline constexpr TextView kCannotList = u"該当するファイルが見つかりません。";
inline constexpr TextView kNameTaken = u"置換すると存在するファイル名になるファイルがあります。";
inline constexpr TextView kSameName = u"置換すると同じファイル名になるファイルがあります。";
inline constexpr TextView kRenameFailed = u"リネームできなかったファイルがあります。";
inline constexpr TextView kUnrepresentable = u"名前を扱えないため、名前を変えなかったファイルがあります。";
// Files a rule with dates left as they are, and files whose {taken} is their modified time; each
// followed by the paths.
inline constexpr TextView kNoDate = u"撮影日時が読めないため、次のファイルはそのままにしました。";
inline constexpr TextView kDatedByModified = u"撮影日時が読めないため、次のファイルには更新日時を使いました。";
inline constexpr TextView kCompleted = u"リネームが完了しました。";
inline constexpr TextView kStopped = u"リネームを中止しました。";
inline constexpr TextView kStoppedBeforeRenaming = u"リネームを中止しました。ファイル名は変わっていません。";
// A run that renamed nothing and had nothing fail says only this, where it would say kCompleted.
inline constexpr TextView kNothingChanged = u"変更するファイルはありませんでした。";
// The window's last line under a refusal of the check: where the user sees every file it names.
inline constexpr TextView kSeeInWorkbench = u"［詳細設定とプレビュー］で確かめられます。";

// The rename rule's refusals.
inline constexpr TextView kMissingGroup = u"置換文字列が正規表現にないグループを参照しています。";
inline constexpr TextView kNumberMissing = u"連番を使うには置換文字列に {n} を書いてください。";
inline constexpr TextView kNumberTooLarge = u"連番が大きすぎます。";
inline constexpr TextView kTooComplex = u"正規表現の照合が複雑すぎるため実行できません。";
// A pattern that does not compile, where (in characters, from 1) and, when Boost tells it, what
// is wrong there (one of the kPattern texts below): "正規表現が正しくありません（4 文字目: ) がありません）。"
Text badPatternMessage(std::size_t position, TextView whatIsWrong = {});
inline constexpr TextView kPatternMissingParen = u") がありません";
inline constexpr TextView kPatternUnmatchedParen = u"対応する ( がありません";
inline constexpr TextView kPatternMissingBracket = u"] がありません";
inline constexpr TextView kPatternMissingBrace = u"} がありません";
inline constexpr TextView kPatternBadRepeatCount = u"{ } の中の回数が正しくありません";
inline constexpr TextView kPatternBadEscape = u"\\ の後が正しくありません";
inline constexpr TextView kPatternBadClass = u"文字クラスの名前か文字の範囲が正しくありません";
inline constexpr TextView kPatternBadCollatingName = u"[[. .]] の中の名前が正しくありません";
inline constexpr TextView kPatternBadBackReference = u"後方参照するグループがありません";
inline constexpr TextView kPatternNothingToRepeat = u"繰り返すものがありません";
inline constexpr TextView kPatternEmptyAlternative = u"| の片側が空です";
inline constexpr TextView kPatternBadGroupSyntax = u"(? の後が正しくありません";
inline constexpr TextView kPatternTooLarge = u"正規表現が大きすぎます";
// Groups nested deeper than Boost reads, at position (in characters, from 1).
Text patternTooDeepMessage(std::size_t position);
// The replacement's first reference to a group the pattern lacks, as typed ("$6"), and how many
// numbered groups the pattern has.
Text missingGroupMessage(TextView reference, std::size_t groups);
// The bounds of numbering's values, the same for every way of asking for them.
inline constexpr TextView kBadNumberStep = u"増分には 1 以上の整数を入れてください。";
inline constexpr TextView kBadNumberWidth = u"桁数には 1 から 255 までの整数を入れてください。";
// 名前全体を置き換える with nothing to put in the name's place.
inline constexpr TextView kWholeNameEmpty = u"名前全体を置き換えるには置換文字列を入れてください。";

// Undo, resume and the journal.
inline constexpr TextView kUndone = u"元に戻しました。";
inline constexpr TextView kNothingToUndo = u"元に戻せるリネームはありません。";
inline constexpr TextView kNothingToResume = u"途中で終わったリネームはありません。";
inline constexpr TextView kOriginalNameTaken =
    u"元の名前がほかのファイルに使われているため、元に戻せません。何も変えていません。";
inline constexpr TextView kLeftAsTheyAre =
    u"見つからないか別のファイルに変わっていたため、元に戻さなかったファイルがあります。";
inline constexpr TextView kUndoFailed = u"元に戻せなかったファイルがあります。";
inline constexpr TextView kUndoStopped = u"元に戻すのを中止しました。もう一度「元に戻す」を選ぶと続きを元に戻します。";
inline constexpr TextView kJournalUnreadable = u"元に戻すための記録を読めません。";
inline constexpr TextView kJournalNewer = u"元に戻すための記録は新しい版のプログラムが書いたもので、読めません。";
inline constexpr TextView kJournalCannotBeWritten = u"元に戻すための記録を書けません。";
inline constexpr TextView kJournalBusy = u"別の Orvalis がリネーム中です。終わってからもう一度実行してください。";
// The journal stopped taking writes in the middle of a job: the job stops there.
inline constexpr TextView kRunJournalFailed = u"元に戻すための記録を書けなくなったため、リネームを中止しました。";
inline constexpr TextView kUndoJournalFailed = u"元に戻すための記録を書けなくなったため、元に戻すのを中止しました。";
inline constexpr TextView kResumeJournalFailed =
    u"元に戻すための記録を書けなくなったため、残りのリネームを中止しました。";
inline constexpr TextView kRenameWithoutJournal =
    u"元に戻すための記録を書けません。記録なしでリネームしますか？";
inline constexpr TextView kCutShortRunFirst =
    u"前回のリネームは途中で終わっています。元に戻すか、残りをリネームするか、このままにしてから実行してください。";
inline constexpr TextView kKept = u"途中で終わったリネームをこのままにしました。";
inline constexpr TextView kCutShortQuestion =
    u"前回のリネームは途中で終わっています。\n\n"
    u"[はい] 元に戻す: 途中までにリネームしたファイルを元の名前に戻します。\n"
    u"[いいえ] 残りをリネームする: 予定していた残りのファイルをリネームします。\n"
    u"[キャンセル] このままにする: 何もしません。";

// A record of the journal that undo or resume cannot trust: which line, and that nothing of that
// run moves.
Text journalDamagedMessage(std::size_t line);
Text journalUntrustedMessage(std::size_t line);
// A new run refused because the newest run's records cannot be trusted: the way out is to move
// the journal (at path, as the user knows it) aside.
Text journalNewestRunDamagedMessage(TextView path, std::size_t line);

// How many paths a warning lists before it only counts the rest.
inline constexpr std::size_t kPathsShown = 10;

// A warning about files: its first line, then one path a line, then "ほか N 件" for paths beyond
// the first kPathsShown.
Text pathListMessage(TextView firstLine, std::span<const Text> paths);


// A cycle of renames (a swap, a rotation) that stopped at the file at path: its files that could
// be put back have their old names again.
Text cycleFailedMessage(TextView path, std::size_t filesPutBack);
// Files of such a cycle that could not be put back either: each where it is now, and its old
// name.
Text strandedMessage(std::span<const std::pair<Text, Text>> stranded);
// A run kept as it is with files at their temporary names: each as "<temporary>（元の名前: <old>）".
Text keptAtTemporaryMessage(std::span<const std::pair<Text, Text>> atTemporary);

// A run stopped after renaming some files: how many, and that undo reverses them.
// The undo hint as the window gives it; orvalis-cli names its own command instead.
inline constexpr TextView kUndoHint = u"「元に戻す」で元の名前に戻せます。";
Text stoppedWhileRenamingMessage(std::size_t renamed, TextView undoHint = kUndoHint);

// How a run that renamed ended: kCompleted, how many files it renamed and, on a line of its
// own, how many it left alone because their new names were taken; kNothingChanged alone when it
// renamed none.
Text completedMessage(std::uint64_t renamed, std::uint64_t leftAlone);
// The line a refusal of the check adds under its sentence: the first file it names ("old → new",
// bare names), or for a folder that cannot be listed its path, and how many more there are.
Text refusalDetail(TextView oldName, TextView newName, std::size_t more);
Text refusalDetail(TextView folderPath, std::size_t more);

// Undo names the run it acts on before it starts: localTime as localMinuteText gives it. The
// window asks the question; orvalis-cli makes the statement and goes on.
Text undoQuestionMessage(TextView localTime, TextView folder, std::uint64_t renames);
Text undoStatementMessage(TextView localTime, TextView folder, std::uint64_t renames);
// Undo's last word: how many names went back, and on a line of its own how many files had
// changed and were left alone (listed in a warning of their own).
Text undoneMessage(std::uint64_t reversed, std::size_t leftAlone);
// The question the window asks about a cut run, at its start and when Run meets one.
Text cutShortRunQuestionMessage(TextView localTime, TextView folder, std::uint64_t planned, std::uint64_t made);
inline constexpr TextView kUndoButton = u"元に戻す";
inline constexpr TextView kResumeButton = u"残りをリネームする";
inline constexpr TextView kKeepButton = u"このままにする";

// A message as a box shows it: a line break after each "。" that more text follows on the same
// line (a closing bracket or quote stays with its sentence), so that the box breaks between
// sentences rather than inside a word, and never leaves "か？" alone on a line.
Text brokenAfterSentences(TextView message);

// A wildcard to include or exclude that holds a folder separator: patterns are matched against
// a file's name alone.
inline constexpr TextView kPatternWithSeparator =
    u"含める名前と除く名前にはフォルダの区切りを使えません。ファイルの名前だけと照らし合わせます。";

// Names from a list. line is the line of the list a row begins on (plain digits, as an editor
// numbers it); old names are as the list wrote them.
Text listLostCharacterMessage(std::size_t line);
Text listNotFoundMessage(std::size_t line, TextView oldName);
Text listListedTwiceMessage(std::size_t firstLine, std::size_t line, TextView oldName);
Text listBadNewNameMessage(std::size_t line, TextView newName);
Text listBadOldNameMessage(std::size_t line, TextView oldName);
Text listOneCellMessage(std::size_t line);
Text listExtraCellsMessage(std::size_t line);
inline constexpr TextView kListTooLarge = u"一覧のファイルが大きすぎます（256 MiB まで）。";
inline constexpr TextView kListUnreadable = u"一覧のファイルを読めません。";
// encodings: "UTF-8 としても Shift_JIS (CP932) としても" when the list's own bytes decided, or
// "<one encoding> として" when the user named one.
Text listUndecodableMessage(std::size_t line, TextView encodings);
Text listNulCharacterMessage(std::size_t line);
Text listOddLengthMessage(std::size_t line);
Text listUnclosedQuoteMessage(std::size_t line);
Text listRowTooLongMessage(std::size_t line);
// The list was taken as encoding (when that was not UTF-8, the reader says so).
Text listReadAsMessage(TextView encoding);
// A list written with names a spreadsheet may take for formulas: those, one a line.
Text listFormulaWarningMessage(std::span<const Text> names);

// A count as the messages write it: grouped by three, "1,001".
using orvalis::countText;

}  // namespace orvalis::messages
