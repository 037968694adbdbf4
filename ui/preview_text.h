// What the preview shows of a plan, cell by cell: the status word of each row, its names and
// folder with every character that would break or hide a row spelled out, and the summary line.
//
// Pure functions of the engine's plan, so that what a row says is decided in one place and can
// be tested without a window. A name never holds "\" on Windows, so in a name "\t" can only be
// the spelled-out tab.
#pragma once

#include "engine/rename_plan.h"
#include "engine/text.h"

namespace orvalis::ui {

// The list's columns, left to right: 状態, 元の名前, 新しい名前, フォルダ.
enum class PreviewColumn { Status, Name, NewName, Folder };
inline constexpr int kPreviewColumnCount = 4;

TextView statusText(PlanRowKind kind);

// The text with each control character (U+0000-U+001F, U+007F-U+009F) written as \t, \n, \r or
// \xHH, and each character that breaks a line or reorders what follows it (U+2028, U+2029,
// U+202A-U+202E, U+2066-U+2069) as \uHHHH; everything else as it is.
Text visibleText(TextView text);

// A row of a folder that cannot be listed has its folder and no names.
Text previewCell(const RenamePlan& plan, const PlanRow& row, PreviewColumn column);

// "N 件のファイル名を変更します。", or "M 件の問題があるため実行できません。" when the plan has
// problem rows, M being their number.
Text previewSummary(const RenamePlan& plan);

}  // namespace orvalis::ui
