/*
 * Turns the engine's plan into the words the preview draws. previewCell is the way in for one
 * cell: it picks the column and hands on to statusText, visibleText, relativeFolder or dateCell.
 * previewSummary reads the whole plan for the summary line and takes the wording of a refused list
 * row from listRowRefusalMessage, while newNamePieces cuts one new name into written and kept
 * parts. No function keeps state between calls, so they can be called in any order.
 */
#include "ui/preview_text.h"

#include "engine/name_list/name_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/count_text.h"
#include "engine/messages.h"
#include "engine/spelled_text.h"

namespace orvalis::ui {
namespace {

// A list view cell is drawn on one line: a control character or a line break would cut the name
// short or run it into the next cell, and a direction override would show the characters after
// it in another order than the name has them.
constexpr Spelling kCellSpelling{.controls = true, .c1Controls = true, .rowBreakers = true};

}  // namespace

// NameTaken and Unrepresentable share one word, so the cell alone does not tell them apart. A
// value outside the enumerators gets the empty word at the end.
TextView statusText(PlanRowKind kind) {
  switch (kind) {
    case PlanRowKind::RefusedTaken: return u"存在する名前";
    case PlanRowKind::RefusedSame: return u"同じ名前";
    case PlanRowKind::RefusedUnlistable: return u"一覧できない";
    case PlanRowKind::RefusedTooComplex: return u"複雑すぎる正規表現";
    case PlanRowKind::Rename: return u"変更";
    case PlanRowKind::NameTaken:
    case PlanRowKind::Unrepresentable: return u"スキップ";
    case PlanRowKind::UnusableName: return u"扱えない名前";
    case PlanRowKind::NoDate: return u"撮影日時なし";
    case PlanRowKind::LeftOut: return u"対象外";
  }
  return u"";
}

// The swapped flag counts only while the row is a Rename; with any other kind the kind's own word
// wins, so a refused row is not shown as a swap.
TextView statusText(const PlanRow& row) {
  return row.swapped && row.kind == PlanRowKind::Rename ? TextView(u"入れ替え") : statusText(row.kind);
}

Text visibleText(TextView text) {
  Text out;
  appendSpelledOut(out, text, kCellSpelling);
  return out;
}

// The result is a view cut from folder's characters, so it must not outlive them. With root C:\a,
// the folder C:\a\b gives b, while C:\ab stays whole because no separator follows the shared
// start.
TextView relativeFolder(TextView root, TextView folder) {
  if (folder == root) return {};
  if (root.empty() || !folder.starts_with(root)) return folder;
  // Paths are joined with one separator, whether or not the first part ends in one (C:\).
  if (root.back() == u'\\') return folder.substr(root.size());
  // The index is in range: folder starts with root and is not equal to it, so it has at least one
  // character more.
  if (folder[root.size()] == u'\\') return folder.substr(root.size() + 1);
  return folder;
}

Text dateCell(const PlanRow& row) {
  if (row.kind == PlanRowKind::NoDate) return Text(statusText(row.kind));
  if (!row.date) return {};
  const DateTime& time = row.date->time;
  char text[32];
  // A four-digit year makes 20 characters and the NUL, well inside the 32; snprintf cuts a longer
  // result instead of writing past the end.
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d ", time.year, time.month, time.day, time.hour,
                time.minute, time.second);
  // The figures are plain ASCII, so widening them one by one gives the same text.
  Text cell(text, text + std::strlen(text));
  switch (row.date->from) {
    case DateFrom::Exif: cell += u"(Exif)"; break;
    case DateFrom::Video: cell += u"(動画)"; break;
    case DateFrom::Modified: cell += u"(更新日時)"; break;
    case DateFrom::Created: cell += u"(作成日時)"; break;
  }
  return cell;
}

bool ruleAsksNothing(const RenameRequest& request) {
  return request.searchText.empty() && request.replacementText.empty() && !request.conversions.any() &&
         !request.wholeNameOn;
}

// The row must come from this plan, since row.folder is an index into the plan's own folders.
// Names and folders can hold awkward characters and pass through visibleText; the status and date
// are built from fixed words and digits and do not need it.
Text previewCell(const RenamePlan& plan, const PlanRow& row, PreviewColumn column, TextView root) {
  switch (column) {
    case PreviewColumn::Status: return Text(statusText(row));
    case PreviewColumn::Name: return visibleText(row.name);
    case PreviewColumn::NewName: return visibleText(row.newName);
    case PreviewColumn::Folder: return visibleText(relativeFolder(root, plan.folders()[row.folder]));
    case PreviewColumn::Date: return dateCell(row);
  }
  return {};
}

}  // namespace orvalis::ui

namespace orvalis::ui {

Text listRowRefusalMessage(const RowRefusal& refusal) {
  // A name typed or pasted over a row, or the rule's beside them, is on no line of any list.
  const bool typed = refusal.line == 0 || (refusal.problem == RowProblem::ListedTwice && refusal.firstLine == 0);
  if (!typed) return rowRefusalMessage(refusal);
  switch (refusal.problem) {
    case RowProblem::BadNewName:
      return refusal.oldName + u" の新しい名前「" + refusal.newName + u"」はファイル名に使えません。";
    case RowProblem::NotFound: return refusal.oldName + u" はありません。";
    case RowProblem::ListedTwice: return u"同じファイル " + refusal.oldName + u" に新しい名前が二つあります。";
    default: return rowRefusalMessage(refusal);
  }
}

// The first case that applies returns, so the order of the checks decides what is told. An Invalid
// outcome gives its reason before the plan is read at all, and only a plan that gets past every
// check is runnable.
PreviewSummary previewSummary(const RenamePlan& plan, PlanOutcome outcome, TextView reason) {
  if (outcome == PlanOutcome::Invalid) return {Text(reason), false};
  // A list's own refusals come first, the first of them told as it is, naming its line.
  if (const auto& refused = plan.listRefusals(); !refused.empty()) {
    // Both sorts of problem go into one number: 2 refused list rows and 3 problems in the plan are
    // told as 5.
    Text text = countText(refused.size() + plan.problemCount());
    text += u" 件の問題があるため実行できません。";
    text.append(u" ").append(listRowRefusalMessage(refused.front().row));
    return {std::move(text), false};
  }
  if (plan.problemCount() > 0) {
    Text text = countText(plan.problemCount());
    text += u" 件の問題があるため実行できません。";
    return {std::move(text), false};
  }
  if (plan.renameCount() == 0) return {u"変更するファイルはありません。", false};
  Text text = countText(plan.renameCount());
  text += u" 件のファイル名を変更します。";
  std::size_t taken = 0, undated = 0;
  for (const PlanRow& row : plan.rows()) {
    // The comparison adds 0 or 1. Unrepresentable rows are not counted here, as the sentence below
    // speaks only of names in use.
    taken += row.kind == PlanRowKind::NameTaken;
    undated += row.kind == PlanRowKind::NoDate;
  }
  if (taken > 0) text.append(u" ").append(countText(taken)).append(u" 件は名前が使われているためスキップします。");
  if (undated > 0) text.append(u" ").append(countText(undated)).append(u" 件は撮影日時が読めないため、そのままにします。");
  if (plan.reorderedCount() > 0) {
    text.append(u" ").append(countText(plan.reorderedCount())).append(u" 件は、ほかのファイルが空ける名前を使うため順番を入れ替えて実行します。");
    if (plan.temporaryCount() > 0) {
      text.append(u"（一時的な名前を ").append(countText(plan.temporaryCount())).append(u" 回使います）");
    }
  }
  return {std::move(text), true};
}

// The sizes are compared first, so that one index is valid in both plans. List refusals are
// compared by their number only.
bool samePlan(const RenamePlan& first, const RenamePlan& second) {
  if (first.rows().size() != second.rows().size() || first.listRefusals().size() != second.listRefusals().size()) {
    return false;
  }
  for (std::size_t i = 0; i < first.rows().size(); ++i) {
    const PlanRow& a = first.rows()[i];
    const PlanRow& b = second.rows()[i];
    // A folder index has meaning only in its own plan, so the folders themselves are compared: 0
    // in one plan and 2 in the other may be the same folder.
    if (a.kind != b.kind || a.name != b.name || a.newName != b.newName ||
        first.folders()[a.folder] != second.folders()[b.folder]) {
      return false;
    }
  }
  return true;
}

// Walks the spans with kept as the end of what is already handed out, so the pieces join up
// without gap or overlap. For a_001.jpg with a span at 2 of length 3 they are a_ kept, 001 written
// and .jpg kept. The spans should come in ascending order: whatever lies before kept is cut off.
std::vector<NamePiece> newNamePieces(TextView newName, const NameSpans& written) {
  std::vector<NamePiece> pieces;
  const auto add = [&](std::size_t start, std::size_t end, bool isWritten) {
    if (end > start) pieces.push_back({visibleText(newName.substr(start, end - start)), isWritten});
  };
  std::size_t kept = 0;
  for (const NameSpan& span : written) {
    // Spans past the name (a name the volume stored shorter) are cut to it.
    const std::size_t start = std::min(std::max(span.start, kept), newName.size());
    const std::size_t end = std::min(span.start + span.length, newName.size());
    // Nothing is left of a span that is empty, covered by earlier ones or past the name's end.
    // Skipping it also stops kept from moving backwards, which would draw characters twice.
    if (end <= start) continue;
    add(kept, start, false);
    add(start, end, true);
    kept = end;
  }
  add(kept, newName.size(), false);
  return pieces;
}

}  // namespace orvalis::ui
