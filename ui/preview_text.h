// What the preview shows of a plan, cell by cell: the status word of each row, its names and
// folder with every character that would break or hide a row spelled out, and the summary line.
//
// Pure functions of the engine's plan, so that what a row says is decided in one place and can
// be tested without a window. A name never holds "\" on Windows, so in a name "\t" can only be
// the spelled-out tab.
#pragma once

#include <vector>

#include "engine/name_list/name_list.h"
#include "engine/name_span.h"
#include "engine/rename_plan.h"
#include "engine/rename_request.h"
#include "engine/text.h"

namespace orvalis::ui {

// The list's columns, left to right: 状態, 元の名前, 新しい名前, フォルダ, 日付.
enum class PreviewColumn { Status, Name, NewName, Folder, Date };
inline constexpr int kPreviewColumnCount = 5;

TextView statusText(PlanRowKind kind);
// The row's 状態: its kind's word, or 入れ替え for a rename of a cycle (a swap, a rotation), made
// in turn with its cycle's other files, one of them through a temporary name.
TextView statusText(const PlanRow& row);

// The text with each control character (U+0000-U+001F, U+007F-U+009F) written as \t, \n, \r or
// \xHH, and each character that breaks a line or reorders what follows it (U+2028, U+2029,
// U+202A-U+202E, U+2066-U+2069) as \uHHHH; everything else as it is.
Text visibleText(TextView text);

// A folder as the フォルダ column shows it: its path below root, the folder the workbench was
// opened on (empty for root itself); a folder outside root as it is.
TextView relativeFolder(TextView root, TextView folder);

// The row's 日付: the date its new name shows and where it came from, "2024/05/03 14:30:15
// (Exif)", (動画), (更新日時) (the modified time standing in for a photo's date too) or (作成日時);
// 撮影日時なし for a file left alone for want of one; empty for a rule without dates.
Text dateCell(const PlanRow& row);

// A row of a folder that cannot be listed has its folder and no names; folders below root.
Text previewCell(const RenamePlan& plan, const PlanRow& row, PreviewColumn column, TextView root);

// A rule that would do nothing to any name: no search, no replacement, no conversion, and not
// the whole name (whose empty replacement the rule itself refuses). The workbench asks for one of them instead of listing every file.
bool ruleAsksNothing(const RenameRequest& request);
inline constexpr TextView kRuleAsksNothing = u"検索文字列を入力するか、変換を選んでください。";

}  // namespace orvalis::ui

namespace orvalis::ui {

// What the preview's summary says of a plan made as the rule was typed, and whether 実行 can run
// it, every count grouped by three (1,001): the number of renames and, when some files keep their names because the new name is
// taken, or because a date their new names ask for cannot be read, how many; the problems' number for a refused job; the reason itself for an invalid
// rule; and a plan with nothing to rename says so and cannot be run either.
struct PreviewSummary {
  Text text;
  bool runnable = false;
};
PreviewSummary previewSummary(const RenamePlan& plan, PlanOutcome outcome, TextView reason);

// A refused row of the list a job takes, as its row and the summary say it: naming its line when
// it came from a list file; a name typed over a row (line 0), which is on no line, by its file.
Text listRowRefusalMessage(const RowRefusal& refusal);

// The summary once 実行 found the tree changed since the rows were made.
inline constexpr TextView kTreeChanged = u"フォルダの内容が変わったため、一覧を更新しました。もう一度確かめてください。";

// Whether two plans hold the same rows in the same order, each with the same folder and names.
bool samePlan(const RenamePlan& first, const RenamePlan& second);

// A new name in the pieces the list draws it in: the characters the rule wrote (its
// replacement, the number, what a group brought in, what a conversion changed; the rule's own
// spans, RenameRule::writtenSpans) and those it kept, each piece spelled out as visibleText
// spells the whole name. No piece is empty; a name with no written characters is one piece.
struct NamePiece {
  Text text;
  bool written = false;
  friend bool operator==(const NamePiece&, const NamePiece&) = default;
};
std::vector<NamePiece> newNamePieces(TextView newName, const NameSpans& written);

}  // namespace orvalis::ui
