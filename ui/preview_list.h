// The workbench's list: an owner-data list view that holds no rows of its own but reads, for each
// cell it draws, the plan shown; the new name is drawn with the characters the rule wrote in
// bold and in the link colour, and typing in the list finds a row by its original name. A row
// that makes the job refused is drawn in red with the system's warning icon, a file left alone
// (スキップ) in grey, and every row in grey while the rule as typed cannot be planned: they are
// the last rows it could.
//
// The rows come in the plan's order (problems first, then the files in the order the walk meets
// them) until a click on a column's header sorts them by that column in natural order, a second
// click the other way; a new plan is sorted once as it comes, by the column chosen.
//
// The plan shown stays until the next one replaces it, so that 実行 can hold a plan made from the
// disk against the rows the user saw.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/rename_rule.h"
#include "engine/text_services.h"
#include "ui/preview_planner.h"

namespace orvalis::ui {

struct PreviewList {
  HWND window = nullptr;
  Text root;  // the folder opened: the フォルダ column shows the folders below it
  HFONT changedFont = nullptr;
  HIMAGELIST icons = nullptr;
  std::unique_ptr<PlannedPreview> shown;  // none before the first plan
  bool stale = false;                     // shown under a rule that cannot be planned
  int sortColumn = -1;                    // -1: the plan's own order
  bool descending = false;
  std::vector<std::uint32_t> order;       // sorted: the plan's row at each place of the list
  std::unique_ptr<TextServices> textServices;  // the natural order, on the dialog's thread
  std::unique_ptr<RenameRule> rule;             // shown's, to tell the characters it wrote
  // New names given by hand (preview_typed.h), by the file's path as the plan gives it: shown
  // over the rule's, in a colour of their own.
  std::map<Text, Text> typed;
  // The files whose check box was cleared, by path, each with the count of clearings before it:
  // they stay unticked while the rule changes and across F5, and a file not among them is
  // ticked, a new one too. The plan leaves them out (RenameRequest::leftOutFiles) and the list
  // shows them after its rows, greyed.
  std::unordered_map<Text, std::uint64_t> unchecked;
  std::uint64_t uncheckings = 0;
  std::shared_ptr<const std::vector<Text>> leftOut;  // unchecked in order, made once per change
  bool checksChanged = false;  // since the dialog last asked for a plan
  bool checkedOnly = false;    // チェックした行だけ表示
};

// Once the dialog's controls are made: the columns with their titles, and the font of the changed
// characters.
void openPreviewList(PreviewList& list, HWND window, Text root);
// As the dialog goes: what it made.
void closePreviewList(PreviewList& list);

// The rows of planned (none for nothing), drawn at once.
void showPreviewRows(PreviewList& list, std::unique_ptr<PlannedPreview> planned);
// The rows shown stay, in grey, until the next plan.
void greyPreviewRows(PreviewList& list);

// The unticked files in the order they were unticked, for the request the dialog plans; none when
// every file is ticked.
std::shared_ptr<const std::vector<Text>> uncheckedFiles(PreviewList& list);
// Whether the rows shown include one unticked.
bool someRowUnchecked(const PreviewList& list);

// Space: every selected row, and the focused one, the other way from the focused row. Sets
// checksChanged.
void turnSelectedChecks(PreviewList& list);

enum class CheckCommand { CheckAll, UncheckAll, Invert };
// From the list's context menu: every row ticked, every row shown unticked, or each row the other
// way. Sets checksChanged.
void applyCheckCommand(PreviewList& list, CheckCommand command);
// チェックした行だけ表示: the unticked rows hidden, or shown again.
void showCheckedOnly(PreviewList& list, bool on);

// WM_NOTIFY from the list: true when handled, with the dialog's result for it. A click on a row's
// check box, or Space, sets checksChanged.
bool onPreviewListNotify(PreviewList& list, const NMHDR& header, LRESULT& result);

}  // namespace orvalis::ui
