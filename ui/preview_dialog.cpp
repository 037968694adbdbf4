#include "ui/preview_dialog.h"

#include <commctrl.h>
#include <shlwapi.h>
#include <windowsx.h>

#include <chrono>

#include "engine/count_text.h"
#include "platform/win32/wide_text.h"
#include "resources/resource.h"
#include "settings/settings_file.h"
#include "settings/settings_save.h"
#include "ui/presets.h"
#include "ui/preview_fields.h"
#include "ui/preview_layout.h"
#include "ui/preview_list_file.h"
#include "ui/preview_list.h"
#include "ui/preview_settings.h"
#include "ui/preview_text.h"
#include "ui/preview_typed.h"

namespace orvalis::ui {
namespace {

// After the last change, before the plan is made again.
constexpr std::chrono::milliseconds kUpdatePause(150);

// Whether the rows shown are those of the rule as it stands: no change waits for its plan. A
// window property, so that a program driving the dialog (the end-to-end tests) can wait for it.
constexpr wchar_t kUpToDateProperty[] = L"OrvalisPreviewUpToDate";

// The dialog's state while it is open.
struct PreviewDialogState {
  std::unique_ptr<PreviewTree> openingTree;  // until the planner takes it
  RenameRequest opened;
  Text folder;  // the folder read, whole and clean
  std::unique_ptr<PreviewPlanner> planner;
  PreviewList list;
  PreviewLayout layout;
  bool runnable = false;
  bool checkingForRun = false;
  bool rowsUpToDate = false;
  bool ready = false;  // the fields are filled: a change from now on is the user's
  // The list file read last: its lines and refusals, and what the summary says of it while its
  // names are in use.
  ListLines fromFile;
  Text listNote;
  std::optional<RenameRequest> chosen;
  // The options it opened with, and the conversions among them from the last time.
  WorkbenchSettings openedWith;
  std::wstring lastTimeConversions;
  HWND dialog = nullptr;
  HHOOK keyHook = nullptr;
};

// There is only ever one open: the dialog is modal to the main window, which opens no second.
PreviewDialogState* workbench = nullptr;

void markUpToDate(PreviewDialogState& state, bool upToDate) {
  state.rowsUpToDate = upToDate;
  SetPropW(state.dialog, kUpToDateProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(upToDate ? 1 : 0)));
}

void setSummary(PreviewDialogState& state, TextView text, bool canRun) {
  Text shown(text);
  if (!state.listNote.empty() && !state.list.typed.empty()) {
    if (!shown.empty()) shown += u" ";
    shown += state.listNote;
  }
  // What the workbench opened with from the last time and still has, said whatever the rule: a
  // conversion nobody chose today is no surprise.
  if (!state.lastTimeConversions.empty()) {
    WorkbenchSettings now;
    keepPreviewFields(state.dialog, now);
    WorkbenchSettings still = state.openedWith;
    if (now.widthChoice != still.widthChoice) still.widthChoice = 0;
    if (now.kanaWidthChoice != still.kanaWidthChoice) still.kanaWidthChoice = 0;
    if (now.scriptChoice != still.scriptChoice) still.scriptChoice = 0;
    if (now.caseChoice != still.caseChoice) still.caseChoice = 0;
    still.nfc = still.nfc && now.nfc;
    const std::wstring named = conversionsOn(still);
    if (!named.empty()) {
      if (!shown.empty()) shown += u" ";
      shown += u"前回の変換（" + fromWide(named) + u"）が有効です。";
    }
  }
  // Opened on the files Explorer sent: said whatever the rule, so no one takes them for the folder.
  if (const std::size_t chosen = state.opened.chosenFiles.size(); chosen > 0) {
    if (!shown.empty()) shown += u" ";
    shown += u"選んだ " + countText(chosen) + u" 件のファイルだけが対象です。";
  }
  SetDlgItemTextW(state.dialog, IDC_PREVIEW_SUMMARY, toWide(shown).c_str());
  state.runnable = canRun;
  EnableWindow(GetDlgItem(state.dialog, IDOK), canRun);
  // Enter must not land on a button that does nothing.
  SendMessageW(state.dialog, DM_SETDEFID, canRun ? IDOK : IDCANCEL, 0);
}

// ---- Making the plan again --------------------------------------------------------------------

void afterChecksChanged(PreviewDialogState& state);

// The rows unticked take no number: said while 連番 is on, since the numbers then differ from a
// job over every row.
constexpr TextView kNumbersCheckedOnly = u"番号はチェックした行に順に振ります。";

Text withCheckNote(const PreviewDialogState& state, Text summary) {
  if (!state.list.shown || !state.list.shown->request.numbering.on || !someRowUnchecked(state.list)) return summary;
  if (!summary.empty()) summary += u" ";
  return summary += kNumbersCheckedOnly;
}

// pause: a change typed, planned once the user has stopped typing.
void planAgain(PreviewDialogState& state, PlanPurpose purpose, bool pause = false) {
  state.checkingForRun = false;
  RenameRequest request;
  const TextView problem = previewRuleFromFields(state.dialog, state.opened, request);
  leaveOutUnchecked(state.list, request);
  if (ruleAsksNothing(request) && state.list.typed.empty() && state.fromFile.refused.empty()) {
    // Every file would be listed as keeping its name, or as a name already there.
    state.planner->forget();
    showPreviewRows(state.list, nullptr);
    setSummary(state, kRuleAsksNothing, false);
    markUpToDate(state, true);
    return;
  }
  if (!problem.empty()) {
    state.planner->forget();
    greyPreviewRows(state.list);
    setSummary(state, problem, false);
    markUpToDate(state, true);
    return;
  }
  markUpToDate(state, false);
  state.planner->plan(std::move(request), purpose, pause ? kUpdatePause : std::chrono::milliseconds(0),
                      typedNamesToPlan(state.list), state.fromFile, uncheckedSeen(state.list));
  state.checkingForRun = purpose == PlanPurpose::Run;
}

// The rule is read at once, and planned after the pause on the planner's thread.
void onFieldChanged(PreviewDialogState& state) {
  if (!state.ready) return;
  planAgain(state, PlanPurpose::Show, true);
}

void onPlanned(PreviewDialogState& state, std::unique_ptr<PlannedPreview> planned) {
  if (!planned || planned->number != state.planner->newest()) return;
  const PreviewSummary summary = previewSummary(planned->plan, planned->outcome, planned->warning);
  if (planned->outcome == PlanOutcome::Invalid && PathIsDirectoryW(toWide(state.folder).c_str())) {
    // The rule as typed cannot run (a pattern half written, say): the last rows it could plan
    // stay, greyed, under the reason, and 実行 waits for a rule that can.
    state.checkingForRun = false;
    greyPreviewRows(state.list);
    setSummary(state, summary.text, false);
    markUpToDate(state, true);
    return;
  }
  if (planned->purpose != PlanPurpose::Run) {
    state.planner->discard(showPreviewRows(state.list, std::move(planned)));
    setSummary(state, withCheckNote(state, summary.text), summary.runnable);
    markUpToDate(state, true);
    return;
  }
  state.checkingForRun = false;
  if (summary.runnable && state.list.shown && samePlan(planned->plan, state.list.shown->plan)) {
    state.chosen = std::move(planned->request);
    EndDialog(state.dialog, IDOK);
    return;
  }
  const bool folderGone = planned->outcome == PlanOutcome::Invalid;
  showPreviewRows(state.list, std::move(planned));
  markUpToDate(state, true);
  if (folderGone) {
    // 実行 refuses as Run does, with its box; the summary keeps the reason.
    setSummary(state, summary.text, false);
    MessageBoxW(state.dialog, toWide(summary.text).c_str(), L"Orvalis", MB_OK | MB_ICONWARNING);
    return;
  }
  setSummary(state, kTreeChanged, summary.runnable);
}

// 実行 (or Enter) before the rows have caught up with the fields makes them catch up at once:
// what runs is always what was shown.
void onRun(PreviewDialogState& state) {
  if (state.checkingForRun) return;
  if (!state.rowsUpToDate) {
    planAgain(state, PlanPurpose::Show);
    return;
  }
  if (state.runnable) planAgain(state, PlanPurpose::Run);
}

// F5 reaches whichever control has the focus; the dialog's own loop is watched for it.
LRESULT CALLBACK onDialogMessage(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  if (code == MSGF_DIALOGBOX && message != nullptr && message->message == WM_KEYDOWN &&
      message->wParam == VK_F5 && workbench != nullptr && workbench->planner &&
      (message->hwnd == workbench->dialog || IsChild(workbench->dialog, message->hwnd))) {
    planAgain(*workbench, PlanPurpose::ReadAgain);
    return TRUE;
  }
  return CallNextHookEx(workbench != nullptr ? workbench->keyHook : nullptr, code, wParam, lParam);
}

// WM_PASTE sent to the list pastes as Ctrl+V does. Space turns check boxes and does nothing else:
// the list itself would select the focused row alone, one row at a time (seconds for 50,000
// selected rows under Wine), and its character would search for a name.
LRESULT CALLBACK listProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_PASTE) {
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(IDM_WORKBENCH_PASTE, 0), 0);
    return 0;
  }
  if ((message == WM_KEYDOWN || message == WM_CHAR) && wParam == (message == WM_KEYDOWN ? VK_SPACE : L' ') &&
      workbench != nullptr && workbench->list.window == list) {
    if (message == WM_KEYDOWN) {
      turnSelectedChecks(workbench->list);
      afterChecksChanged(*workbench);
    }
    return 0;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(list, listProc, 1);
  return DefSubclassProc(list, message, wParam, lParam);
}

// ---- Opening and closing ----------------------------------------------------------------------

void onInitDialog(PreviewDialogState& state, HWND dialog) {
  state.dialog = dialog;
  const HWND list = GetDlgItem(dialog, IDC_PREVIEW_LIST);
  openPreviewList(state.list, list, state.folder);
  SetWindowSubclass(list, listProc, 1, 0);
  fillPreviewFields(dialog, state.opened, workbenchSettings());
  state.openedWith = workbenchSettings();
  if (optionsFromLastTime()) state.lastTimeConversions = conversionsOn(state.openedWith);
  setSummary(state, u"", false);
  markUpToDate(state, false);
  startPreviewLayout(dialog, list, state.layout);
  restorePreviewSize(dialog, list, state.layout, workbenchSettings());
  state.planner = std::make_unique<PreviewPlanner>(dialog, std::move(state.openingTree));
  state.keyHook = SetWindowsHookExW(WH_MSGFILTER, onDialogMessage, nullptr, GetCurrentThreadId());
  planAgain(state, PlanPurpose::Show);  // the first rows without a pause
  state.ready = true;
  SetFocus(GetDlgItem(dialog, IDC_WORKBENCH_SEARCH));
  SendDlgItemMessageW(dialog, IDC_WORKBENCH_SEARCH, EM_SETSEL, 0, -1);
}

void onDestroy(PreviewDialogState& state) {
  WorkbenchSettings& kept = workbenchSettings();
  keepPreviewFields(state.dialog, kept);
  keepPreviewSize(state.dialog, state.list.window, state.layout, kept);
  workbenchSettingsChanged();
  RemovePropW(state.dialog, kUpToDateProperty);
  state.ready = false;
  if (state.keyHook != nullptr) UnhookWindowsHookEx(state.keyHook);
  state.keyHook = nullptr;
  state.planner.reset();  // waits for a plan being made
  // A plan posted before the planner ended and never received.
  MSG left{};
  while (PeekMessageW(&left, state.dialog, kMessagePlanned, kMessagePlanned, PM_REMOVE)) {
    delete reinterpret_cast<PlannedPreview*>(left.lParam);
  }
  closePreviewList(state.list);
}

// The names typed are part of the job: planned again at once. An edit the closing dialog takes
// down with it keeps its name after the planner has gone: nothing is planned then.
void afterTypedNamesChanged(PreviewDialogState& state) {
  if (state.ready && state.planner) planAgain(state, PlanPurpose::Show);
}

void onPaste(PreviewDialogState& state) {
  if (editingNewName(state.list)) return;
  const Text refused = pasteNewNames(state.list, state.dialog);
  if (!refused.empty()) {
    // Said where the summary is; the rows and what 実行 can do stay as they were.
    SetDlgItemTextW(state.dialog, IDC_PREVIEW_SUMMARY, toWide(refused).c_str());
    return;
  }
  afterTypedNamesChanged(state);
}

// A list read becomes the names typed for its rows, and the rule is emptied (clearRuleForList),
// so that a file it does not name keeps its name, as with orvalis-cli --from-list.
void onReadList(PreviewDialogState& state) {
  Text fileProblem;
  const std::optional<NameListReading> read = readChosenList(state.list, state.dialog, fileProblem);
  if (!read) {
    if (!fileProblem.empty()) MessageBoxW(state.dialog, toWide(fileProblem).c_str(), L"Orvalis", MB_OK | MB_ICONWARNING);
    return;
  }
  if (read->problem != ListProblem::None) {
    MessageBoxW(state.dialog, toWide(listProblemMessage(*read)).c_str(), L"Orvalis", MB_OK | MB_ICONWARNING);
    return;
  }
  state.list.typed.clear();
  state.fromFile = ListLines{};
  const Text root = state.folder + u"\\";
  for (std::size_t row = 0; row < read->list.size(); ++row) {
    // Kept by the path the list names until a plan shows the file, then by the file itself. A
    // path an earlier row has keeps that row's name; the row goes to the job beside it.
    Text path = root + read->list.oldName(row);
    if (!state.list.typed.try_emplace(pathKey(path), TypedName{read->list.newName(row), path, read->list.line(row)})
             .second) {
      state.fromFile.repeated.push_back(RepeatedRow{read->list.line(row), std::move(path), read->list.newName(row)});
    }
  }
  state.fromFile.refused = read->refusals;
  state.listNote = u"一覧の " + countText(read->list.size()) + u" 件の名前を使います。";
  if (read->encoding != ListEncoding::Utf8) {
    state.listNote.append(u" 一覧を ").append(listEncodingName(read->encoding)).append(u" として読みました。");
  }
  // Planned once, with the fields as they now are.
  state.ready = false;
  clearRuleForList(state.dialog);
  state.ready = true;
  typedNamesChanged(state.list);
  planAgain(state, PlanPurpose::Show);
}

// The keys and the double click that give rows names by hand; false for what the list handles.
bool onListNameKeys(PreviewDialogState& state, const NMHDR& header) {
  if (header.code == NM_DBLCLK) {
    const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
    if (click.iItem >= 0) editNewName(state.list, state.dialog, click.iItem);
    return true;
  }
  if (header.code != LVN_KEYDOWN) return false;
  const WORD key = reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  if (key == VK_F2) {
    const auto focused = SendMessageW(state.list.window, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
    if (focused >= 0) editNewName(state.list, state.dialog, static_cast<int>(focused));
    return true;
  }
  if (key == VK_DELETE) {
    if (forgetTypedNames(state.list)) afterTypedNamesChanged(state);
    return true;
  }
  if (key == 'V' && control) {
    onPaste(state);
    return true;
  }
  return false;
}

// The list's context menu, at the pointer or, from the keyboard, at the focused row.
void onContextMenu(PreviewDialogState& state, LPARAM where) {
  POINT at{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  if (at.x == -1 && at.y == -1) {
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    const auto focused = SendMessageW(state.list.window, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
    if (focused < 0 || !SendMessageW(state.list.window, LVM_GETITEMRECT, focused, reinterpret_cast<LPARAM>(&row))) {
      row = RECT{};
    }
    at = POINT{row.left + 8, row.bottom};
    ClientToScreen(state.list.window, &at);
  }
  const HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return;
  AppendMenuW(menu, MF_STRING | (IsClipboardFormatAvailable(CF_UNICODETEXT) ? 0 : MF_GRAYED), IDM_WORKBENCH_PASTE,
              L"貼り付け(&P)\tCtrl+V");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, IDM_WORKBENCH_CHECK_ALL, L"すべてチェック(&A)");
  AppendMenuW(menu, MF_STRING, IDM_WORKBENCH_UNCHECK_ALL, L"すべて外す(&N)");
  AppendMenuW(menu, MF_STRING, IDM_WORKBENCH_INVERT_CHECKS, L"チェックを反転(&I)");
  // The command comes to the dialog as WM_COMMAND, as a menu's does.
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, state.dialog, nullptr);
  DestroyMenu(menu);
}

// A check box turned: the plan leaves the unticked files out, after the pause, as a keystroke's.
void afterChecksChanged(PreviewDialogState& state) {
  if (!state.list.checksChanged) return;
  state.list.checksChanged = false;
  onFieldChanged(state);
}

INT_PTR onNotify(PreviewDialogState& state, const NMHDR& header) {
  if (header.idFrom != IDC_PREVIEW_LIST) return FALSE;
  if (onListNameKeys(state, header)) return TRUE;
  LRESULT result = 0;
  if (!onPreviewListNotify(state.list, header, result)) return FALSE;
  SetWindowLongPtrW(state.dialog, DWLP_MSGRESULT, result);
  afterChecksChanged(state);
  return TRUE;
}

// 保存...: the whole job as a preset: the main window's five fields as the workbench has them
// (the search, the replacement, すべて置換する, 拡張子 and サブディレクトリも検索する), the rest of
// its choice of files, and every option and conversion, never the chosen files nor the ticks.
void saveJobPreset(PreviewDialogState& state) {
  const std::wstring name = askPresetName(state.dialog);
  if (name.empty()) return;
  WorkbenchSettings options;
  keepPreviewFields(state.dialog, options);
  const auto ticked = [&](int id) { return IsDlgButtonChecked(state.dialog, id) == BST_CHECKED; };
  settings::beginSave();
  settings::writeString(name, L"ext", previewFieldText(state.dialog, IDC_WORKBENCH_EXTENSION));
  settings::writeString(name, L"findWord", previewFieldText(state.dialog, IDC_WORKBENCH_SEARCH));
  settings::writeString(name, L"replaceWord", previewFieldText(state.dialog, IDC_WORKBENCH_REPLACEMENT));
  settings::writeFlag(name, L"SubFolder", ticked(IDC_WORKBENCH_SUBFOLDERS));
  settings::writeFlag(name, L"ReplaceAll", ticked(IDC_WORKBENCH_REPLACE_ALL));
  settings::writeFlag(name, L"workbenchPreset", true);
  writeWorkbenchOptions(name, options);
  writeWorkbenchSelection(name, WorkbenchSelection{previewFieldText(state.dialog, IDC_WORKBENCH_INCLUDE),
                                                   previewFieldText(state.dialog, IDC_WORKBENCH_EXCLUDE),
                                                   previewFieldText(state.dialog, IDC_WORKBENCH_DEPTH),
                                                   ticked(IDC_WORKBENCH_HIDDEN)});
  if (!settings::commitSave()) settings::showSettingsNotSaved(state.dialog);
}

void onCommand(PreviewDialogState& state, WPARAM wParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  switch (id) {
    case IDOK:
      onRun(state);
      return;
    case IDCANCEL:
      EndDialog(state.dialog, IDCANCEL);
      return;
    case IDC_WORKBENCH_EXTENSION:
    case IDC_WORKBENCH_DEPTH:
    case IDC_WORKBENCH_INCLUDE:
    case IDC_WORKBENCH_EXCLUDE:
    case IDC_WORKBENCH_SEARCH:
    case IDC_WORKBENCH_REPLACEMENT:
    case IDC_WORKBENCH_NUMBER_START:
    case IDC_WORKBENCH_NUMBER_STEP:
    case IDC_WORKBENCH_NUMBER_WIDTH:
      if (code == EN_CHANGE) onFieldChanged(state);
      return;
    case IDC_WORKBENCH_WIDTH:
    case IDC_WORKBENCH_KANA_WIDTH:
    case IDC_WORKBENCH_SCRIPT:
    case IDC_WORKBENCH_CASE:
    case IDC_WORKBENCH_CONVERT_SCOPE:
      if (code == CBN_SELCHANGE) onFieldChanged(state);
      return;
    case IDC_WORKBENCH_READ_LIST:
      if (code == BN_CLICKED) onReadList(state);
      return;
    case IDC_WORKBENCH_EXPORT_LIST:
      if (code == BN_CLICKED) exportShownRows(state.list, state.dialog);
      return;
    case IDM_WORKBENCH_PASTE:
      onPaste(state);
      return;
    case IDM_WORKBENCH_CHECK_ALL:
      applyCheckCommand(state.list, CheckCommand::CheckAll);
      afterChecksChanged(state);
      return;
    case IDM_WORKBENCH_UNCHECK_ALL:
      applyCheckCommand(state.list, CheckCommand::UncheckAll);
      afterChecksChanged(state);
      return;
    case IDM_WORKBENCH_INVERT_CHECKS:
      applyCheckCommand(state.list, CheckCommand::Invert);
      afterChecksChanged(state);
      return;
    case IDC_WORKBENCH_CHECKED_ONLY:
      if (code == BN_CLICKED) {
        showCheckedOnly(state.list, IsDlgButtonChecked(state.dialog, IDC_WORKBENCH_CHECKED_ONLY) == BST_CHECKED);
      }
      return;
    case IDC_WORKBENCH_INSERT_NUMBER:
      if (code == BN_CLICKED) insertNumberPlace(state.dialog);
      return;
    case IDC_WORKBENCH_SAVE_PRESET:
      if (code == BN_CLICKED) saveJobPreset(state);
      return;
    case IDC_WORKBENCH_NUMBERING:
    case IDC_WORKBENCH_WHOLE_NAME:
    case IDC_WORKBENCH_SUBFOLDERS:
    case IDC_WORKBENCH_DATES:
      if (code != BN_CLICKED) return;
      enablePreviewFields(state.dialog);
      onFieldChanged(state);
      return;
    case IDC_WORKBENCH_REPLACE_ALL:
    case IDC_WORKBENCH_REGEX:
    case IDC_WORKBENCH_IGNORE_CASE:
    case IDC_WORKBENCH_NUMBER_PER_FOLDER:
    case IDC_WORKBENCH_NFC:
    case IDC_WORKBENCH_HIDDEN:
    case IDC_WORKBENCH_DATE_FALLBACK:
      if (code == BN_CLICKED) onFieldChanged(state);
      return;
    default:
      return;
  }
}

}  // namespace

std::optional<RenameRequest> runPreviewDialog(HWND mainWindow, std::unique_ptr<PreviewTree> tree) {
  // The list view lives in comctl32; without this its class may not be registered when the
  // template names it, and the dialog would not be made.
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);
  PreviewDialogState state;
  state.opened = tree->request;
  state.folder = tree->folder;
  state.openingTree = std::move(tree);
  workbench = &state;
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(mainWindow, GWLP_HINSTANCE));
  const INT_PTR result =
      DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_PREVIEW), mainWindow, previewDialogProc, 0);
  workbench = nullptr;
  if (result != IDOK) return std::nullopt;
  return std::move(state.chosen);
}

// Every way out but 実行 ends the dialog as 閉じる does. 実行 is refused here as well as by its
// disabled button, since a command can reach the dialog without a click.
INT_PTR CALLBACK previewDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (workbench == nullptr) return FALSE;
  PreviewDialogState& state = *workbench;
  switch (message) {
    case WM_INITDIALOG:
      onInitDialog(state, dialog);
      return FALSE;  // the focus is on the search field; the dialog manager must not move it
    case WM_SIZE:
      layOutPreview(dialog, state.list.window, state.layout, LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    // Moved to a screen of another DPI: the dialog's controls keep their pixels, as the dialog
    // manager makes them, but the columns are kept at 96 DPI and follow the screen's.
    case WM_DPICHANGED:
      onPreviewDpiChanged(dialog, state.list.window, state.layout, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return TRUE;
    case WM_GETMINMAXINFO:
      limitPreviewSize(state.layout, *reinterpret_cast<MINMAXINFO*>(lParam));
      return TRUE;
    case WM_NOTIFY:
      return onNotify(state, *reinterpret_cast<const NMHDR*>(lParam));
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wParam) != state.list.window) return FALSE;
      onContextMenu(state, lParam);
      return TRUE;
    case WM_COMMAND:
      onCommand(state, wParam);
      return TRUE;
    case kMessageTypedNamesChanged:
      afterTypedNamesChanged(state);
      return TRUE;
    case kMessagePlanned:
      onPlanned(state, std::unique_ptr<PlannedPreview>(reinterpret_cast<PlannedPreview*>(lParam)));
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    case WM_DESTROY:
      onDestroy(state);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace orvalis::ui
