// The workbench's list: an owner-data list view that holds no rows of its own but reads, for each
// cell it draws, the plan shown; the new name is drawn with the characters the rule wrote in
// bold and in the link colour, and typing in the list finds a row by its original name. A row
// that makes the job refused is drawn in red with the system's warning icon, a file left alone
// (スキップ) in grey, and every row in grey while the rule as typed cannot be planned: they are
// the last rows it could.
//
// The rows come in the plan's order (a list's refused rows, then the walk's problems, then the
// files in the order the walk meets them, an unticked one greyed in its place) until a click on a
// column's header sorts them by that column in natural order, a second click the other way; a
// new plan is sorted once as it comes, by the column chosen. A list's refused rows stay first.
//
// The plan shown stays until the next one replaces it, so that 実行 can hold a plan made from the
// disk against the rows the user saw.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/rename_rule.h"
#include "engine/text_services.h"
#include "ui/file_keys.h"
#include "ui/preview_planner.h"
#include "ui/preview_selection.h"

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
  // Sorted, or some rows hidden: the plan's row at each place of the list after the list's
  // refused rows (ordered); the plan's own order and every row otherwise.
  std::vector<std::uint32_t> order;
  bool ordered = false;
  // The rows left out in the sorted column's order, kept while their texts stay (preview_list.cpp).
  struct LeftOutSort {
    int column = -1;
    bool descending = false;
    std::vector<Text> keys;
    std::vector<std::uint32_t> order;
  };
  LeftOutSort leftOutSort;
  std::unique_ptr<TextServices> textServices;  // the natural order, on the dialog's thread
  std::unique_ptr<RenameRule> rule;             // shown's, to tell the characters it wrote
  // New names given by hand (preview_typed.h) or read from a list, by the file's key
  // (file_keys.h): shown over the rule's, in a colour of their own, while the rule changes and
  // across F5.
  std::unordered_map<FileKey, TypedName, FileKeyHash> typed;
  // The files whose check box was cleared, by the same key: they stay unticked while the rule
  // changes and across F5, and a file not among them is ticked, a new one too. The plan leaves
  // them out (RenameRequest::leftOutIdentities, leftOutFiles) and shows them in their places,
  // greyed.
  struct KeptCheck {
    FileIdentity seen{};     // of the row the file was last seen in
    std::uint64_t round = 0;  // the plan it was last seen in
  };
  std::unordered_map<FileKey, KeptCheck, FileKeyHash> unchecked;
  std::uint64_t round = 0;  // of the plan shown
  // The request's share of them, made once per change.
  std::shared_ptr<const std::vector<FileIdentity>> leftOutIdentities;
  std::shared_ptr<const std::vector<Text>> leftOutPaths;
  std::shared_ptr<const std::vector<FileIdentity>> leftOutSeen;  // of each of leftOutPaths
  bool leftOutMade = false;
  // Of each of the shown plan's rows, whether its file is unticked (1) and has a name typed (2):
  // worked out once a plan or a change, so that drawing a row looks nothing up.
  std::vector<std::uint8_t> marks;
  bool checksChanged = false;  // since the dialog last asked for a plan
  bool checkedOnly = false;    // チェックした行だけ表示
  ListSelection selection;
};

// Once the dialog's controls are made: the columns with their titles, and the font of the changed
// characters.
void openPreviewList(PreviewList& list, HWND window, Text root);
// As the dialog goes: what it made.
void closePreviewList(PreviewList& list);

// The rows of planned (none for nothing), drawn at once; the checks and names of the files it
// found renamed (PlannedPreview::renamed) go with them. Gives back the plan shown before, for the
// caller to let go of where that costs the dialog nothing.
std::unique_ptr<PlannedPreview> showPreviewRows(PreviewList& list, std::unique_ptr<PlannedPreview> planned);
// The rows shown stay, in grey, until the next plan.
void greyPreviewRows(PreviewList& list);

// The unticked files into the request the dialog plans; none when every file is ticked.
void leaveOutUnchecked(PreviewList& list, RenameRequest& request);
// Of the files so left out by path, the identity each had when last seen, in the same order
// (after leaveOutUnchecked).
std::shared_ptr<const std::vector<FileIdentity>> uncheckedSeen(const PreviewList& list);
// The names typed for the plan, but those of unticked files, which the job leaves alone.
TypedNames typedNamesToPlan(const PreviewList& list);

// What a place of the list shows: a row of the list read that refuses the job (they come first,
// in the order they are told), or a row of the plan; null for neither.
const RenamePlan::ListRefusal* listRefusalAt(const PreviewList& list, int index);
const PlanRow* planRowAt(const PreviewList& list, int index);
// The name typed for the row's file, if any.
const TypedName* typedNameOf(const PreviewList& list, const PlanRow& row);
// After names typed were given, changed or dropped: the rows drawn again.
void typedNamesChanged(PreviewList& list);
// How many places the list has.
std::size_t shownRowCount(const PreviewList& list);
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
