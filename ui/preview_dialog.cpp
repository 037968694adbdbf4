#include "ui/preview_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>

#include "engine/text.h"
#include "platform/win32/wide_text.h"
#include "resources/resource.h"
#include "ui/preview_settings.h"
#include "ui/preview_text.h"

namespace orvalis::ui {
namespace {

// Column widths in dialog units, so that they follow the dialog font as the template does.
constexpr int kColumnWidths[kPreviewColumnCount] = {50, 105, 105, 130};
const wchar_t* const kColumnTitles[kPreviewColumnCount] = {L"状態", L"元の名前", L"新しい名前", L"フォルダ"};

// After the last change, before the plan is made again.
constexpr std::chrono::milliseconds kUpdatePause(150);

// The longest numbers the fields take: any start and step a 64-bit count holds, and a width no
// name could use up. The values each field takes are those of orvalis-cli's options.
constexpr int kNumberDigits = 18;
constexpr int kWidthDigits = 3;
constexpr std::uint64_t kWidestNumber = 255;
constexpr TextView kBadStart = u"開始には 0 以上の整数を入れてください。";
constexpr TextView kBadStep = u"増分には 1 以上の整数を入れてください。";
constexpr TextView kBadWidth = u"桁数には 1 から 255 までの整数を入れてください。";

// The four lists' choices in order; the first of each is 変えない.
const wchar_t* const kWidthChoices[] = {L"変えない", L"半角に", L"全角に"};
const wchar_t* const kKanaWidthChoices[] = {L"変えない", L"全角に", L"半角に"};
const wchar_t* const kScriptChoices[] = {L"変えない", L"カタカナに", L"ひらがなに"};
const wchar_t* const kCaseChoices[] = {L"変えない", L"大文字に", L"小文字に"};

// How a control follows the dialog's size: the source line and the summary grow in width, the
// list in both directions, and the buttons keep their distance from the bottom right corner.
enum class Anchor { Width, WidthAndHeight, BottomRight };

struct LaidOut {
  int id;
  Anchor anchor;
  RECT start;  // in client coordinates, at the template's size
};

LaidOut laidOut[] = {
    {IDC_WORKBENCH_SOURCE, Anchor::Width, {}},
    {IDC_PREVIEW_SUMMARY, Anchor::Width, {}},
    {IDC_PREVIEW_LIST, Anchor::WidthAndHeight, {}},
    {IDOK, Anchor::BottomRight, {}},
    {IDCANCEL, Anchor::BottomRight, {}},
};

// The dialog's state while it is open; there is only ever one.
std::unique_ptr<PreviewTree> openingTree;  // until the planner takes it
RenameRequest opened;
std::unique_ptr<PreviewPlanner> planner;
std::unique_ptr<PlannedPreview> shown;  // the plan the list shows; none before the first
bool runnable = false;
bool checkingForRun = false;
std::optional<RenameRequest> chosen;
HWND previewList = nullptr;
HFONT changedFont = nullptr;
SIZE startClient{};
POINT minimumTrack{};
int listWidth = 0;  // the list's client width the columns were last fitted to
bool ready = false;  // the fields are filled: a change from now on is the user's
HHOOK keyHook = nullptr;
HWND keyDialog = nullptr;

// Whether the rows shown are those of the rule as it stands: no change waits for its plan. A
// window property, so that a program driving the dialog (the end-to-end tests) can wait for it.
constexpr wchar_t kUpToDateProperty[] = L"OrvalisPreviewUpToDate";

bool rowsUpToDate = false;

void markUpToDate(HWND dialog, bool upToDate) {
  rowsUpToDate = upToDate;
  SetPropW(dialog, kUpToDateProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(upToDate ? 1 : 0)));
}

bool isChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

std::wstring fieldText(HWND dialog, int id) {
  const HWND field = GetDlgItem(dialog, id);
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
  return text;
}

int choice(HWND dialog, int id) {
  const LRESULT index = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? 0 : static_cast<int>(index);
}

// A field of digits only, not empty; a pasted letter is refused here, since ES_NUMBER stops
// only what is typed.
bool readNumber(HWND dialog, int id, std::uint64_t& number) {
  const std::wstring text = fieldText(dialog, id);
  if (text.empty() || text.size() > kNumberDigits) return false;
  number = 0;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    number = number * 10 + static_cast<std::uint64_t>(c - L'0');
  }
  return true;
}

WidthConversion widthFor(int index, bool halfFirst) {
  if (index == 0) return WidthConversion::None;
  return (index == 1) == halfFirst ? WidthConversion::Half : WidthConversion::Full;
}

// The rule as the fields give it; with numbering on, what is wrong with a number field, if
// anything.
TextView ruleFromFields(HWND dialog, RenameRequest& request) {
  request = opened;
  request.searchText = fromWide(fieldText(dialog, IDC_WORKBENCH_SEARCH));
  request.replacementText = fromWide(fieldText(dialog, IDC_WORKBENCH_REPLACEMENT));
  request.replaceAllOn = isChecked(dialog, IDC_WORKBENCH_REPLACE_ALL);
  request.regexOn = isChecked(dialog, IDC_WORKBENCH_REGEX);
  request.ignoreCaseOn = isChecked(dialog, IDC_WORKBENCH_IGNORE_CASE);
  Numbering& numbering = request.numbering;
  numbering.on = isChecked(dialog, IDC_WORKBENCH_NUMBERING);
  numbering.perFolder = isChecked(dialog, IDC_WORKBENCH_NUMBER_PER_FOLDER);
  std::uint64_t width = 1;
  TextView problem;
  if (!readNumber(dialog, IDC_WORKBENCH_NUMBER_START, numbering.start)) {
    problem = kBadStart;
  } else if (!readNumber(dialog, IDC_WORKBENCH_NUMBER_STEP, numbering.step) || numbering.step == 0) {
    problem = kBadStep;
  } else if (!readNumber(dialog, IDC_WORKBENCH_NUMBER_WIDTH, width) || width == 0 || width > kWidestNumber) {
    problem = kBadWidth;
  }
  numbering.width = static_cast<unsigned>(std::min(width, kWidestNumber));
  Conversions& conversions = request.conversions;
  const WidthConversion width3 = widthFor(choice(dialog, IDC_WORKBENCH_WIDTH), true);
  conversions.alnum = conversions.symbol = conversions.space = width3;
  conversions.kana = widthFor(choice(dialog, IDC_WORKBENCH_KANA_WIDTH), false);
  const int script = choice(dialog, IDC_WORKBENCH_SCRIPT);
  conversions.script = script == 1 ? ScriptConversion::Katakana
                       : script == 2 ? ScriptConversion::Hiragana : ScriptConversion::None;
  const int letterCase = choice(dialog, IDC_WORKBENCH_CASE);
  conversions.letterCase = letterCase == 1 ? CaseConversion::Upper
                           : letterCase == 2 ? CaseConversion::Lower : CaseConversion::None;
  conversions.nfc = isChecked(dialog, IDC_WORKBENCH_NFC);
  conversions.extensionToo = isChecked(dialog, IDC_WORKBENCH_EXTENSION_TOO);
  return numbering.on ? problem : TextView();
}

// The list's buffer may be shorter than a long path: the text is cut there, never between the
// two halves of a surrogate pair.
void copyCell(const Text& text, wchar_t* buffer, int capacity) {
  std::size_t length = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
  if (length < text.size() && length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) {
    --length;
  }
  std::copy_n(text.data(), length, buffer);
  buffer[length] = L'\0';
}

int dialogUnitsToPixels(HWND dialog, int units) {
  RECT rect{0, 0, units, 0};
  MapDialogRect(dialog, &rect);
  return rect.right;
}

int listClientWidth() {
  RECT client{};
  GetClientRect(previewList, &client);
  return client.right;
}

void setSummary(HWND dialog, TextView text, bool canRun) {
  SetDlgItemTextW(dialog, IDC_PREVIEW_SUMMARY, toWide(text).c_str());
  runnable = canRun;
  EnableWindow(GetDlgItem(dialog, IDOK), canRun);
  // Enter must not land on a button that does nothing.
  SendMessageW(dialog, DM_SETDEFID, canRun ? IDOK : IDCANCEL, 0);
}

void showRows(std::unique_ptr<PlannedPreview> planned) {
  shown = std::move(planned);
  const std::size_t rows = shown ? shown->plan.rows().size() : 0;
  SendMessageW(previewList, LVM_SETITEMCOUNT, rows, 0);
  InvalidateRect(previewList, nullptr, TRUE);
}

// ---- Making the plan again --------------------------------------------------------------------

// pause: a change typed, planned once the user has stopped typing.
void planAgain(HWND dialog, PlanPurpose purpose, bool pause = false) {
  checkingForRun = false;
  RenameRequest request;
  const TextView problem = ruleFromFields(dialog, request);
  if (!problem.empty()) {
    planner->forget();
    showRows(nullptr);
    setSummary(dialog, problem, false);
    markUpToDate(dialog, true);
    return;
  }
  markUpToDate(dialog, false);
  planner->plan(std::move(request), purpose, pause ? kUpdatePause : std::chrono::milliseconds(0));
  checkingForRun = purpose == PlanPurpose::Run;
}

// The rule is read at once, and planned after the pause on the planner's thread.
void onFieldChanged(HWND dialog) {
  if (!ready) return;
  planAgain(dialog, PlanPurpose::Show, true);
}

void onPlanned(HWND dialog, std::unique_ptr<PlannedPreview> planned) {
  if (!planned || planned->number != planner->newest()) return;
  const PreviewSummary summary = previewSummary(planned->plan, planned->outcome, planned->warning);
  if (planned->purpose != PlanPurpose::Run) {
    showRows(std::move(planned));
    setSummary(dialog, summary.text, summary.runnable);
    markUpToDate(dialog, true);
    return;
  }
  checkingForRun = false;
  if (summary.runnable && shown && samePlan(planned->plan, shown->plan)) {
    chosen = std::move(planned->request);
    EndDialog(dialog, IDOK);
    return;
  }
  const bool folderGone = planned->outcome == PlanOutcome::Invalid;
  showRows(std::move(planned));
  markUpToDate(dialog, true);
  if (folderGone) {
    // 実行 refuses as Run does, with its box; the summary keeps the reason.
    setSummary(dialog, summary.text, false);
    MessageBoxW(dialog, toWide(summary.text).c_str(), L"Orvalis", MB_OK | MB_ICONWARNING);
    return;
  }
  setSummary(dialog, kTreeChanged, summary.runnable);
}

// 実行 (or Enter) before the rows have caught up with the fields makes them catch up at once:
// what runs is always what was shown.
void onRun(HWND dialog) {
  if (checkingForRun) return;
  if (!rowsUpToDate) {
    planAgain(dialog, PlanPurpose::Show);
    return;
  }
  if (runnable) planAgain(dialog, PlanPurpose::Run);
}

// F5 reaches whichever control has the focus; the dialog's own loop is watched for it.
LRESULT CALLBACK onDialogMessage(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  if (code == MSGF_DIALOGBOX && message != nullptr && message->message == WM_KEYDOWN &&
      message->wParam == VK_F5 && keyDialog != nullptr &&
      (message->hwnd == keyDialog || IsChild(keyDialog, message->hwnd))) {
    planAgain(keyDialog, PlanPurpose::ReadAgain);
    return TRUE;
  }
  return CallNextHookEx(keyHook, code, wParam, lParam);
}

// ---- Layout -----------------------------------------------------------------------------------

void addColumns(HWND dialog) {
  for (int column = 0; column < kPreviewColumnCount; ++column) {
    LVCOLUMNW header{};
    header.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    header.pszText = const_cast<wchar_t*>(kColumnTitles[column]);
    header.cx = dialogUnitsToPixels(dialog, kColumnWidths[column]);
    header.iSubItem = column;
    SendMessageW(previewList, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&header));
  }
}

void rememberLayout(HWND dialog) {
  RECT client{};
  GetClientRect(dialog, &client);
  startClient = {client.right, client.bottom};
  for (LaidOut& control : laidOut) {
    const HWND window = GetDlgItem(dialog, control.id);
    GetWindowRect(window, &control.start);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&control.start), 2);
  }
  // Every field of the rule stays in view: the template's size is the smallest.
  RECT frame{};
  GetWindowRect(dialog, &frame);
  minimumTrack = {frame.right - frame.left, frame.bottom - frame.top};
}

// The columns share the list's width as it was shared before.
void fitColumns() {
  const int width = listClientWidth();
  if (listWidth <= 0 || width <= 0 || width == listWidth) {
    listWidth = width;
    return;
  }
  for (int column = 0; column < kPreviewColumnCount; ++column) {
    const int cx = static_cast<int>(SendMessageW(previewList, LVM_GETCOLUMNWIDTH, column, 0));
    const int fitted = std::max(8, MulDiv(cx, width, listWidth));
    SendMessageW(previewList, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(fitted, 0));
  }
  listWidth = width;
}

void onSize(HWND dialog, int width, int height) {
  if (startClient.cx == 0) return;
  const int dx = width - startClient.cx;
  const int dy = height - startClient.cy;
  HDWP moves = BeginDeferWindowPos(static_cast<int>(std::size(laidOut)));
  for (const LaidOut& control : laidOut) {
    RECT r = control.start;
    switch (control.anchor) {
      case Anchor::Width: r.right += dx; break;
      case Anchor::WidthAndHeight:
        r.right += dx;
        r.bottom += dy;
        break;
      case Anchor::BottomRight: OffsetRect(&r, dx, dy); break;
    }
    if (moves != nullptr) {
      moves = DeferWindowPos(moves, GetDlgItem(dialog, control.id), nullptr, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  if (moves != nullptr) EndDeferWindowPos(moves);
  fitColumns();
  // A dialog does not clip its children: painting the area the resize uncovered can wipe out
  // a button already drawn at its new place, so everything is drawn again, children included.
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The size and the columns as the preview last had them, never smaller than the template.
void restoreSize(HWND dialog) {
  const WorkbenchSettings& remembered = workbenchSettings();
  if (remembered.width > 0 && remembered.height > 0) {
    SetWindowPos(dialog, nullptr, 0, 0, std::max<int>(remembered.width, minimumTrack.x),
                 std::max<int>(remembered.height, minimumTrack.y), SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
  }
  bool columns = true;
  for (const int cx : remembered.columns) columns = columns && cx > 0;
  if (!columns) return;
  for (int column = 0; column < kPreviewColumnCount; ++column) {
    SendMessageW(previewList, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(remembered.columns[column], 0));
  }
  listWidth = listClientWidth();
}

void rememberSettings(HWND dialog) {
  WorkbenchSettings& kept = workbenchSettings();
  kept.numberStart = fieldText(dialog, IDC_WORKBENCH_NUMBER_START);
  kept.numberStep = fieldText(dialog, IDC_WORKBENCH_NUMBER_STEP);
  kept.numberWidth = fieldText(dialog, IDC_WORKBENCH_NUMBER_WIDTH);
  kept.numberPerFolder = isChecked(dialog, IDC_WORKBENCH_NUMBER_PER_FOLDER);
  kept.widthChoice = choice(dialog, IDC_WORKBENCH_WIDTH);
  kept.kanaWidthChoice = choice(dialog, IDC_WORKBENCH_KANA_WIDTH);
  kept.scriptChoice = choice(dialog, IDC_WORKBENCH_SCRIPT);
  kept.caseChoice = choice(dialog, IDC_WORKBENCH_CASE);
  kept.nfc = isChecked(dialog, IDC_WORKBENCH_NFC);
  kept.extensionToo = isChecked(dialog, IDC_WORKBENCH_EXTENSION_TOO);
  // A maximised dialog keeps the size it would go back to.
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (GetWindowPlacement(dialog, &placement)) {
    kept.width = placement.rcNormalPosition.right - placement.rcNormalPosition.left;
    kept.height = placement.rcNormalPosition.bottom - placement.rcNormalPosition.top;
  }
  for (int column = 0; column < kPreviewColumnCount; ++column) {
    kept.columns[column] = static_cast<int>(SendMessageW(previewList, LVM_GETCOLUMNWIDTH, column, 0));
  }
  workbenchSettingsChanged();
}

// ---- Opening ----------------------------------------------------------------------------------

void fillChoices(HWND dialog, int id, const wchar_t* const (&choices)[3], int selected) {
  for (const wchar_t* text : choices) SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SendDlgItemMessageW(dialog, id, CB_SETCURSEL, selected, 0);
}

std::wstring sourceLine() {
  std::wstring line = L"フォルダ: " + toWide(opened.folder);
  line += L"　拡張子: " + (opened.extensionFilter.empty() ? std::wstring(L"すべて") : toWide(opened.extensionFilter));
  line += opened.subfoldersOn ? L"　サブディレクトリも検索する" : L"　サブディレクトリは検索しない";
  return line;
}

void fillFields(HWND dialog) {
  SetDlgItemTextW(dialog, IDC_WORKBENCH_SOURCE, sourceLine().c_str());
  SetDlgItemTextW(dialog, IDC_WORKBENCH_SEARCH, toWide(opened.searchText).c_str());
  SetDlgItemTextW(dialog, IDC_WORKBENCH_REPLACEMENT, toWide(opened.replacementText).c_str());
  CheckDlgButton(dialog, IDC_WORKBENCH_REPLACE_ALL, opened.replaceAllOn ? BST_CHECKED : BST_UNCHECKED);
  const WorkbenchSettings& remembered = workbenchSettings();
  SendDlgItemMessageW(dialog, IDC_WORKBENCH_NUMBER_START, EM_LIMITTEXT, kNumberDigits, 0);
  SendDlgItemMessageW(dialog, IDC_WORKBENCH_NUMBER_STEP, EM_LIMITTEXT, kNumberDigits, 0);
  SendDlgItemMessageW(dialog, IDC_WORKBENCH_NUMBER_WIDTH, EM_LIMITTEXT, kWidthDigits, 0);
  SetDlgItemTextW(dialog, IDC_WORKBENCH_NUMBER_START, remembered.numberStart.c_str());
  SetDlgItemTextW(dialog, IDC_WORKBENCH_NUMBER_STEP, remembered.numberStep.c_str());
  SetDlgItemTextW(dialog, IDC_WORKBENCH_NUMBER_WIDTH, remembered.numberWidth.c_str());
  CheckDlgButton(dialog, IDC_WORKBENCH_NUMBER_PER_FOLDER, remembered.numberPerFolder ? BST_CHECKED : BST_UNCHECKED);
  fillChoices(dialog, IDC_WORKBENCH_WIDTH, kWidthChoices, remembered.widthChoice);
  fillChoices(dialog, IDC_WORKBENCH_KANA_WIDTH, kKanaWidthChoices, remembered.kanaWidthChoice);
  fillChoices(dialog, IDC_WORKBENCH_SCRIPT, kScriptChoices, remembered.scriptChoice);
  fillChoices(dialog, IDC_WORKBENCH_CASE, kCaseChoices, remembered.caseChoice);
  CheckDlgButton(dialog, IDC_WORKBENCH_NFC, remembered.nfc ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, IDC_WORKBENCH_EXTENSION_TOO, remembered.extensionToo ? BST_CHECKED : BST_UNCHECKED);
}

void makeChangedFont() {
  const HFONT listFont = reinterpret_cast<HFONT>(SendMessageW(previewList, WM_GETFONT, 0, 0));
  LOGFONTW font{};
  if (GetObjectW(listFont != nullptr ? listFont : GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font) == 0) return;
  font.lfWeight = FW_BOLD;
  changedFont = CreateFontIndirectW(&font);
}

void onInitDialog(HWND dialog) {
  previewList = GetDlgItem(dialog, IDC_PREVIEW_LIST);
  SendMessageW(previewList, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  addColumns(dialog);
  makeChangedFont();
  fillFields(dialog);
  setSummary(dialog, u"", false);
  markUpToDate(dialog, false);
  rememberLayout(dialog);
  listWidth = listClientWidth();
  restoreSize(dialog);
  planner = std::make_unique<PreviewPlanner>(dialog, std::move(openingTree));
  keyDialog = dialog;
  keyHook = SetWindowsHookExW(WH_MSGFILTER, onDialogMessage, nullptr, GetCurrentThreadId());
  planAgain(dialog, PlanPurpose::Show);  // the first rows without a pause
  ready = true;
  SetFocus(GetDlgItem(dialog, IDC_WORKBENCH_SEARCH));
  SendDlgItemMessageW(dialog, IDC_WORKBENCH_SEARCH, EM_SETSEL, 0, -1);
}

void onDestroy(HWND dialog) {
  rememberSettings(dialog);
  RemovePropW(dialog, kUpToDateProperty);
  ready = false;
  if (keyHook != nullptr) UnhookWindowsHookEx(keyHook);
  keyHook = nullptr;
  keyDialog = nullptr;
  planner.reset();  // waits for a plan being made
  // A plan posted before the planner ended and never received.
  MSG left{};
  while (PeekMessageW(&left, dialog, kMessagePlanned, kMessagePlanned, PM_REMOVE)) {
    delete reinterpret_cast<PlannedPreview*>(left.lParam);
  }
  if (changedFont != nullptr) DeleteObject(changedFont);
  changedFont = nullptr;
}

// ---- The list ---------------------------------------------------------------------------------

const PlanRow* rowAt(int index) {
  if (!shown || index < 0 || static_cast<std::size_t>(index) >= shown->plan.rows().size()) return nullptr;
  return &shown->plan.rows()[static_cast<std::size_t>(index)];
}

void onGetDisplayInfo(NMLVDISPINFOW& info) {
  LVITEMW& item = info.item;
  if (!(item.mask & LVIF_TEXT) || item.pszText == nullptr || item.cchTextMax <= 0) return;
  const PlanRow* row = rowAt(item.iItem);
  if (row == nullptr || item.iSubItem < 0 || item.iSubItem >= kPreviewColumnCount) {
    item.pszText[0] = L'\0';
    return;
  }
  const Text cell = previewCell(shown->plan, *row, static_cast<PreviewColumn>(item.iSubItem));
  copyCell(cell, item.pszText, item.cchTextMax);
}

// Typing in the list finds the next row whose original name begins with what was typed, as in
// a list that holds its rows itself; letters compare as everywhere else in the program.
LRESULT onFindItem(const NMLVFINDITEMW& find) {
  if (!(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || find.lvfi.psz == nullptr || !shown) return -1;
  const TextView typed(reinterpret_cast<const char16_t*>(find.lvfi.psz));
  const std::vector<PlanRow>& rows = shown->plan.rows();
  if (rows.empty()) return -1;
  const std::size_t start = find.iStart >= 0 && static_cast<std::size_t>(find.iStart) < rows.size()
                                ? static_cast<std::size_t>(find.iStart) : 0;
  for (std::size_t step = 0; step < rows.size(); ++step) {
    const std::size_t index = (start + step) % rows.size();
    const Text& name = rows[index].name;
    if (name.size() >= typed.size() && equalsIgnoringAsciiCase(TextView(name).substr(0, typed.size()), typed)) {
      return static_cast<LRESULT>(index);
    }
  }
  return -1;
}

// The new name with the characters the rule changed in bold and in the link colour; every other
// cell as the list draws it.
void drawText(HDC dc, RECT& cell, const wchar_t* text, int length) {
  if (length <= 0 || cell.left >= cell.right) return;
  SIZE extent{};
  GetTextExtentPoint32W(dc, text, length, &extent);
  ExtTextOutW(dc, cell.left, cell.top + (cell.bottom - cell.top - extent.cy) / 2, ETO_CLIPPED, &cell, text,
              static_cast<UINT>(length), nullptr);
  cell.left += extent.cx;
}

LRESULT drawNewName(NMLVCUSTOMDRAW& draw) {
  const PlanRow* row = rowAt(static_cast<int>(draw.nmcd.dwItemSpec));
  if (row == nullptr || row->kind == PlanRowKind::RefusedUnlistable || changedFont == nullptr) return CDRF_DODEFAULT;
  const std::wstring name = toWide(visibleText(row->name));
  const std::wstring newName = toWide(visibleText(row->newName));
  const ChangedRun run = changedRun(fromWide(name), fromWide(newName));
  if (run.length == 0) return CDRF_DODEFAULT;

  RECT cell{};
  cell.top = 2;  // LVM_GETSUBITEMRECT's subitem
  cell.left = LVIR_BOUNDS;
  SendMessageW(previewList, LVM_GETSUBITEMRECT, draw.nmcd.dwItemSpec, reinterpret_cast<LPARAM>(&cell));
  const bool selected = (SendMessageW(previewList, LVM_GETITEMSTATE, draw.nmcd.dwItemSpec, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  const bool focused = GetFocus() == previewList;
  const HDC dc = draw.nmcd.hdc;
  const COLORREF back = GetSysColor(selected ? (focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : COLOR_WINDOW);
  const COLORREF fore = GetSysColor(selected && focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  const COLORREF changed = selected && focused ? fore : RGB(0, 0, 192);
  SetBkColor(dc, back);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &cell, nullptr, 0, nullptr);
  SetBkMode(dc, TRANSPARENT);
  RECT text = cell;
  text.left += 6;
  text.right -= 2;
  const int start = static_cast<int>(run.start), length = static_cast<int>(run.length);
  SetTextColor(dc, fore);
  drawText(dc, text, newName.c_str(), start);
  const HGDIOBJ before = SelectObject(dc, changedFont);
  SetTextColor(dc, changed);
  drawText(dc, text, newName.c_str() + start, length);
  SelectObject(dc, before);
  SetTextColor(dc, fore);
  drawText(dc, text, newName.c_str() + start + length, static_cast<int>(newName.size()) - start - length);
  return CDRF_SKIPDEFAULT;
}

LRESULT onCustomDraw(NMLVCUSTOMDRAW& draw) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
      if (draw.iSubItem == static_cast<int>(PreviewColumn::NewName)) return drawNewName(draw);
      return CDRF_DODEFAULT;
    default: return CDRF_DODEFAULT;
  }
}

INT_PTR onNotify(HWND dialog, const NMHDR& header) {
  if (header.idFrom != IDC_PREVIEW_LIST) return FALSE;
  NMHDR& sent = const_cast<NMHDR&>(header);
  switch (header.code) {
    case LVN_GETDISPINFOW:
      onGetDisplayInfo(reinterpret_cast<NMLVDISPINFOW&>(sent));
      return TRUE;
    case LVN_ODFINDITEMW:
      SetWindowLongPtrW(dialog, DWLP_MSGRESULT, onFindItem(reinterpret_cast<const NMLVFINDITEMW&>(sent)));
      return TRUE;
    case NM_CUSTOMDRAW:
      SetWindowLongPtrW(dialog, DWLP_MSGRESULT, onCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW&>(sent)));
      return TRUE;
    default:
      return FALSE;
  }
}

void onCommand(HWND dialog, WPARAM wParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  switch (id) {
    case IDOK:
      onRun(dialog);
      return;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return;
    case IDC_WORKBENCH_SEARCH:
    case IDC_WORKBENCH_REPLACEMENT:
    case IDC_WORKBENCH_NUMBER_START:
    case IDC_WORKBENCH_NUMBER_STEP:
    case IDC_WORKBENCH_NUMBER_WIDTH:
      if (code == EN_CHANGE) onFieldChanged(dialog);
      return;
    case IDC_WORKBENCH_WIDTH:
    case IDC_WORKBENCH_KANA_WIDTH:
    case IDC_WORKBENCH_SCRIPT:
    case IDC_WORKBENCH_CASE:
      if (code == CBN_SELCHANGE) onFieldChanged(dialog);
      return;
    case IDC_WORKBENCH_REPLACE_ALL:
    case IDC_WORKBENCH_REGEX:
    case IDC_WORKBENCH_IGNORE_CASE:
    case IDC_WORKBENCH_NUMBERING:
    case IDC_WORKBENCH_NUMBER_PER_FOLDER:
    case IDC_WORKBENCH_NFC:
    case IDC_WORKBENCH_EXTENSION_TOO:
      if (code == BN_CLICKED) onFieldChanged(dialog);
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
  opened = tree->request;
  openingTree = std::move(tree);
  shown.reset();
  chosen.reset();
  runnable = checkingForRun = ready = false;
  startClient = {};
  minimumTrack = {};
  listWidth = 0;
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(mainWindow, GWLP_HINSTANCE));
  const INT_PTR result =
      DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_PREVIEW), mainWindow, previewDialogProc, 0);
  openingTree.reset();
  shown.reset();
  previewList = nullptr;
  if (result != IDOK) return std::nullopt;
  return std::move(chosen);
}

// Every way out but 実行 ends the dialog as 閉じる does. 実行 is refused here as well as by its
// disabled button, since a command can reach the dialog without a click.
INT_PTR CALLBACK previewDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      onInitDialog(dialog);
      return FALSE;  // the focus is on the search field; the dialog manager must not move it
    case WM_SIZE:
      onSize(dialog, LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_GETMINMAXINFO:
      if (minimumTrack.x > 0) reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = minimumTrack;
      return TRUE;
    case WM_NOTIFY:
      return onNotify(dialog, *reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
      onCommand(dialog, wParam);
      return TRUE;
    case kMessagePlanned:
      onPlanned(dialog, std::unique_ptr<PlannedPreview>(reinterpret_cast<PlannedPreview*>(lParam)));
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    case WM_DESTROY:
      onDestroy(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace orvalis::ui
