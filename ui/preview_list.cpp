#include "ui/preview_list.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "engine/conversions.h"
#include "engine/path_join.h"
#include "engine/text.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_text_services.h"
#include "ui/preview_order.h"
#include "ui/preview_text.h"

namespace orvalis::ui {
namespace {

const wchar_t* const kColumnTitles[kPreviewColumnCount] = {L"状態", L"元の名前", L"新しい名前", L"フォルダ"};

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

// What an unticked file's row says it will do: nothing.
constexpr TextView kLeftOutStatus = u"対象外";

std::size_t planRowCount(const PreviewList& list) { return list.shown ? list.shown->plan.rows().size() : 0; }

// The plan's rows, then (unless チェックした行だけ表示 hides them) the unticked files.
std::size_t shownRowCount(const PreviewList& list) {
  if (!list.shown) return 0;
  return planRowCount(list) + (list.checkedOnly ? 0 : list.shown->leftOutShown.size());
}

// The plan's row shown at a place of the list.
const PlanRow* rowAt(const PreviewList& list, int index) {
  if (!list.shown || index < 0 || static_cast<std::size_t>(index) >= list.shown->plan.rows().size()) return nullptr;
  const std::size_t row = list.order.empty() ? static_cast<std::size_t>(index) : list.order[static_cast<std::size_t>(index)];
  return &list.shown->plan.rows()[row];
}

// The unticked file shown at a place of the list, below the plan's rows.
const Text* leftOutAt(const PreviewList& list, int index) {
  if (!list.shown || list.checkedOnly || index < 0) return nullptr;
  const std::size_t place = static_cast<std::size_t>(index);
  const std::size_t planned = planRowCount(list);
  if (place < planned || place - planned >= list.shown->leftOutShown.size()) return nullptr;
  return &list.shown->leftOutShown[place - planned];
}

// The file a place of the list stands for; none for a folder that cannot be listed, which has
// no check box to clear.
std::optional<Text> fileAt(const PreviewList& list, int index) {
  if (const PlanRow* row = rowAt(list, index)) {
    if (row->kind == PlanRowKind::RefusedUnlistable) return std::nullopt;
    return list.shown->plan.path(*row);
  }
  if (const Text* path = leftOutAt(list, index)) return *path;
  return std::nullopt;
}

bool checkedAt(const PreviewList& list, int index) {
  const std::optional<Text> file = fileAt(list, index);
  return !file || list.unchecked.count(*file) == 0;
}

void setChecked(PreviewList& list, int index, bool on) {
  std::optional<Text> file = fileAt(list, index);
  if (!file) return;
  if (on ? list.unchecked.erase(*file) == 0 : !list.unchecked.try_emplace(std::move(*file), list.uncheckings++).second) {
    return;
  }
  list.checksChanged = true;
  list.leftOut.reset();
}

}  // namespace

void turnSelectedChecks(PreviewList& list) {
  const int focused = static_cast<int>(SendMessageW(list.window, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  if (focused < 0) return;
  const bool on = !checkedAt(list, focused);
  setChecked(list, focused, on);
  for (int index = -1;
       (index = static_cast<int>(SendMessageW(list.window, LVM_GETNEXTITEM, static_cast<WPARAM>(index), LVNI_SELECTED))) >= 0;) {
    setChecked(list, index, on);
  }
  InvalidateRect(list.window, nullptr, FALSE);
}

namespace {

// A click on a row's check box turns that row alone; a click elsewhere only selects.
void onClick(PreviewList& list, const NMITEMACTIVATE& click) {
  LVHITTESTINFO hit{};
  hit.pt = click.ptAction;
  if (SendMessageW(list.window, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)) < 0) return;
  if (!(hit.flags & LVHT_ONITEMSTATEICON) || hit.iItem < 0) return;
  setChecked(list, hit.iItem, !checkedAt(list, hit.iItem));
  InvalidateRect(list.window, nullptr, FALSE);
}

// The list's own state images: without LVS_EX_CHECKBOXES the list turns no box by itself, so
// that what a click or Space does to an owner-data list is the program's alone. Image 0 is the
// empty box (state 1), image 1 the ticked one (state 2).
HIMAGELIST makeCheckImages(HWND window) {
  const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
  const HIMAGELIST images = ImageList_Create(cx, cy, ILC_COLOR32, 2, 0);
  if (images == nullptr) return nullptr;
  const HDC screen = GetDC(window);
  const HDC dc = CreateCompatibleDC(screen);
  for (const UINT state : {UINT{DFCS_BUTTONCHECK}, UINT{DFCS_BUTTONCHECK | DFCS_CHECKED}}) {
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, cx, cy);
    const HGDIOBJ before = SelectObject(dc, bitmap);
    RECT whole{0, 0, cx, cy};
    FillRect(dc, &whole, GetSysColorBrush(COLOR_WINDOW));
    const int side = std::min(cx, cy) - 3;
    RECT box{(cx - side) / 2, (cy - side) / 2, (cx - side) / 2 + side, (cy - side) / 2 + side};
    DrawFrameControl(dc, &box, DFC_BUTTON, state | DFCS_FLAT);
    SelectObject(dc, before);
    ImageList_Add(images, bitmap, nullptr);
    DeleteObject(bitmap);
  }
  DeleteDC(dc);
  ReleaseDC(window, screen);
  return images;
}

// What a row is sorted by in a column: the text its cell shows, before any character is spelled
// out.
TextView sortKey(const RenamePlan& plan, const PlanRow& row, PreviewColumn column, TextView root) {
  switch (column) {
    case PreviewColumn::Status: return statusText(row);
    case PreviewColumn::Name: return row.name;
    case PreviewColumn::NewName: return row.newName;
    case PreviewColumn::Folder: return relativeFolder(root, plan.folders()[row.folder]);
  }
  return {};
}

// Once for each plan shown and each click on a header: never for a cell drawn.
void sortRows(PreviewList& list) {
  list.order.clear();
  if (list.sortColumn < 0 || !list.shown || !list.textServices) return;
  const RenamePlan& plan = list.shown->plan;
  std::vector<TextView> keys;
  keys.reserve(plan.rows().size());
  const auto column = static_cast<PreviewColumn>(list.sortColumn);
  for (const PlanRow& row : plan.rows()) keys.push_back(sortKey(plan, row, column, list.root));
  list.order = previewSortOrder(keys, list.descending, *list.textServices);
}

// The header's arrow on the sorted column, none on the others.
void markSortedColumn(const PreviewList& list) {
  const HWND header = reinterpret_cast<HWND>(SendMessageW(list.window, LVM_GETHEADER, 0, 0));
  if (header == nullptr) return;
  for (int column = 0; column < kPreviewColumnCount; ++column) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    if (!SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item))) continue;
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (column == list.sortColumn) item.fmt |= list.descending ? HDF_SORTDOWN : HDF_SORTUP;
    SendMessageW(header, HDM_SETITEMW, column, reinterpret_cast<LPARAM>(&item));
  }
}

void onColumnClick(PreviewList& list, const NMLISTVIEW& click) {
  if (click.iSubItem < 0 || click.iSubItem >= kPreviewColumnCount) return;
  if (click.iSubItem == list.sortColumn) {
    list.descending = !list.descending;
  } else {
    list.sortColumn = click.iSubItem;
    list.descending = false;
  }
  sortRows(list);
  markSortedColumn(list);
  // A selection is a place in the list, which now holds another row.
  LVITEMW none{};
  none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list.window, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
  InvalidateRect(list.window, nullptr, TRUE);
}

// The name given the row's file by hand, if any.
const Text* typedName(const PreviewList& list, const PlanRow& row) {
  if (list.typed.empty() || row.kind == PlanRowKind::RefusedUnlistable) return nullptr;
  const auto typed = list.typed.find(list.shown->plan.path(row));
  return typed != list.typed.end() ? &typed->second : nullptr;
}

// A name given by hand, where its row is not selected: neither the rule's ink nor a problem's.
constexpr COLORREF kTypedColour = RGB(0, 112, 0);

// An unticked file's cells: it keeps its name.
Text leftOutCell(const PreviewList& list, const Text& path, PreviewColumn column) {
  const SplitPath parts = splitPath(path);
  switch (column) {
    case PreviewColumn::Status: return Text(kLeftOutStatus);
    case PreviewColumn::Name:
    case PreviewColumn::NewName: return visibleText(parts.name);
    case PreviewColumn::Folder: return visibleText(relativeFolder(list.root, parts.folder));
  }
  return {};
}

// A row that makes the job refused has the warning icon in its first column; every row has its
// check box, as state image 2 when ticked and 1 when not (the list asks for it: the callback
// mask holds the state images).
void onGetDisplayInfo(const PreviewList& list, NMLVDISPINFOW& info) {
  LVITEMW& item = info.item;
  const PlanRow* row = rowAt(list, item.iItem);
  if (item.mask & LVIF_STATE) {
    item.state = (item.state & ~LVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(checkedAt(list, item.iItem) ? 2 : 1);
    item.stateMask |= LVIS_STATEIMAGEMASK;
  }
  if (item.mask & LVIF_IMAGE) {
    item.iImage = row != nullptr && item.iSubItem == 0 && isRefusal(row->kind) ? 0 : I_IMAGENONE;
  }
  if (!(item.mask & LVIF_TEXT) || item.pszText == nullptr || item.cchTextMax <= 0) return;
  const Text* leftOut = row == nullptr ? leftOutAt(list, item.iItem) : nullptr;
  if ((row == nullptr && leftOut == nullptr) || item.iSubItem < 0 || item.iSubItem >= kPreviewColumnCount) {
    item.pszText[0] = L'\0';
    return;
  }
  const auto column = static_cast<PreviewColumn>(item.iSubItem);
  if (row == nullptr) {
    copyCell(leftOutCell(list, *leftOut, column), item.pszText, item.cchTextMax);
    return;
  }
  const Text* typed = column == PreviewColumn::NewName ? typedName(list, *row) : nullptr;
  const Text cell = typed != nullptr ? visibleText(*typed) : previewCell(list.shown->plan, *row, column, list.root);
  copyCell(cell, item.pszText, item.cchTextMax);
}

// Typing in the list finds the next row whose original name begins with what was typed, as in
// a list that holds its rows itself; letters compare as everywhere else in the program.
LRESULT onFindItem(const PreviewList& list, const NMLVFINDITEMW& find) {
  if (!(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || find.lvfi.psz == nullptr || !list.shown) return -1;
  const TextView typed(reinterpret_cast<const char16_t*>(find.lvfi.psz));
  // Space turns check boxes: it finds no row.
  if (typed == u" ") return -1;
  const std::size_t count = shownRowCount(list);
  if (count == 0) return -1;
  const std::size_t start = find.iStart >= 0 && static_cast<std::size_t>(find.iStart) < count
                                ? static_cast<std::size_t>(find.iStart) : 0;
  for (std::size_t step = 0; step < count; ++step) {
    const std::size_t index = (start + step) % count;
    const PlanRow* row = rowAt(list, static_cast<int>(index));
    const TextView name = row != nullptr ? TextView(row->name) : splitPath(*leftOutAt(list, static_cast<int>(index))).name;
    if (name.size() >= typed.size() && equalsIgnoringAsciiCase(TextView(name).substr(0, typed.size()), typed)) {
      return static_cast<LRESULT>(index);
    }
  }
  return -1;
}

void drawText(HDC dc, RECT& cell, const std::wstring& text) {
  if (text.empty() || cell.left >= cell.right) return;
  const int length = static_cast<int>(text.size());
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), length, &extent);
  ExtTextOutW(dc, cell.left, cell.top + (cell.bottom - cell.top - extent.cy) / 2, ETO_CLIPPED, &cell, text.c_str(),
              static_cast<UINT>(length), nullptr);
  cell.left += extent.cx;
}

bool isSkipped(PlanRowKind kind) { return kind == PlanRowKind::NameTaken || kind == PlanRowKind::Unrepresentable; }

bool isUnchecked(const PreviewList& list, const PlanRow& row) {
  return !list.unchecked.empty() && row.kind != PlanRowKind::RefusedUnlistable &&
         list.unchecked.count(list.shown->plan.path(row)) != 0;
}

// The colour of a row's text where it is not selected.
COLORREF rowColour(const PreviewList& list, const PlanRow& row) {
  if (list.stale || isSkipped(row.kind) || isUnchecked(list, row)) return GetSysColor(COLOR_GRAYTEXT);
  if (isRefusal(row.kind)) return RGB(192, 0, 0);
  return GetSysColor(COLOR_WINDOWTEXT);
}

// The new name with the characters the rule wrote in bold and in the link colour, each piece
// spelled out as the cell would spell the whole name.
LRESULT drawNewName(const PreviewList& list, const PlanRow& row, NMLVCUSTOMDRAW& draw) {
  // A name the regular expression gave up on has no new name, and asking again would cost as much.
  if (!list.rule || list.changedFont == nullptr || row.newName.empty() || row.kind == PlanRowKind::RefusedTooComplex) {
    return CDRF_NEWFONT;
  }
  const std::vector<NamePiece> pieces = newNamePieces(row.newName, list.rule->writtenSpans(row.name, row.newName));
  if (std::none_of(pieces.begin(), pieces.end(), [](const NamePiece& piece) { return piece.written; })) {
    return CDRF_NEWFONT;
  }

  RECT cell{};
  cell.top = static_cast<LONG>(PreviewColumn::NewName);  // LVM_GETSUBITEMRECT's subitem
  cell.left = LVIR_BOUNDS;
  SendMessageW(list.window, LVM_GETSUBITEMRECT, draw.nmcd.dwItemSpec, reinterpret_cast<LPARAM>(&cell));
  const bool selected =
      (SendMessageW(list.window, LVM_GETITEMSTATE, draw.nmcd.dwItemSpec, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  const bool focused = GetFocus() == list.window;
  const HDC dc = draw.nmcd.hdc;
  const COLORREF back = GetSysColor(selected ? (focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : COLOR_WINDOW);
  const bool onHighlight = selected && focused;
  const COLORREF fore = onHighlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : rowColour(list, row);
  const bool plain = list.stale || isRefusal(row.kind) || isSkipped(row.kind) || isUnchecked(list, row);
  const COLORREF changed = onHighlight || plain ? fore : RGB(0, 0, 192);
  SetBkColor(dc, back);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &cell, nullptr, 0, nullptr);
  SetBkMode(dc, TRANSPARENT);
  RECT text = cell;
  text.left += 6;
  text.right -= 2;
  const HGDIOBJ before = GetCurrentObject(dc, OBJ_FONT);
  for (const NamePiece& piece : pieces) {
    SelectObject(dc, piece.written ? list.changedFont : before);
    SetTextColor(dc, piece.written ? changed : fore);
    drawText(dc, text, toWide(piece.text));
  }
  SelectObject(dc, before);
  return CDRF_SKIPDEFAULT;
}

LRESULT onCustomDraw(const PreviewList& list, NMLVCUSTOMDRAW& draw) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const PlanRow* row = rowAt(list, static_cast<int>(draw.nmcd.dwItemSpec));
      if (row == nullptr) {
        // An unticked file, greyed.
        if (leftOutAt(list, static_cast<int>(draw.nmcd.dwItemSpec)) == nullptr) return CDRF_DODEFAULT;
        if (!(draw.nmcd.uItemState & CDIS_SELECTED)) draw.clrText = GetSysColor(COLOR_GRAYTEXT);
        return CDRF_NEWFONT;
      }
      // A selected row keeps the selection's colours, legible on its background.
      if (!(draw.nmcd.uItemState & CDIS_SELECTED)) draw.clrText = rowColour(list, *row);
      if (draw.iSubItem == static_cast<int>(PreviewColumn::NewName) && row->kind != PlanRowKind::RefusedUnlistable) {
        if (typedName(list, *row) != nullptr) {
          if (!(draw.nmcd.uItemState & CDIS_SELECTED) && !list.stale) draw.clrText = kTypedColour;
          return CDRF_NEWFONT;
        }
        return drawNewName(list, *row, draw);
      }
      return CDRF_NEWFONT;
    }
    default: return CDRF_DODEFAULT;
  }
}

}  // namespace

void openPreviewList(PreviewList& list, HWND window, Text root) {
  list.window = window;
  list.root = std::move(root);
  list.textServices = makePlatformTextServices();
  SendMessageW(window, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  // The check boxes are the program's: each row's is asked for as it is drawn or read.
  SendMessageW(window, LVM_SETCALLBACKMASK, LVIS_STATEIMAGEMASK, 0);
  if (const HIMAGELIST checks = makeCheckImages(window)) {
    SendMessageW(window, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(checks));
  }
  for (int column = 0; column < kPreviewColumnCount; ++column) {
    LVCOLUMNW header{};
    header.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    header.pszText = const_cast<wchar_t*>(kColumnTitles[column]);
    header.iSubItem = column;
    SendMessageW(window, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&header));
  }
  // The list destroys its image list with itself.
  const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
  list.icons = ImageList_Create(cx, cy, ILC_COLOR32 | ILC_MASK, 1, 0);
  const auto warning = static_cast<HICON>(LoadImageW(nullptr, IDI_WARNING, IMAGE_ICON, cx, cy, LR_SHARED));
  if (list.icons != nullptr && warning != nullptr) {
    ImageList_AddIcon(list.icons, warning);
    SendMessageW(window, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(list.icons));
  }
  const HFONT listFont = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  LOGFONTW font{};
  if (GetObjectW(listFont != nullptr ? listFont : GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font) == 0) return;
  font.lfWeight = FW_BOLD;
  list.changedFont = CreateFontIndirectW(&font);
}

void closePreviewList(PreviewList& list) {
  if (list.changedFont != nullptr) DeleteObject(list.changedFont);
  list.changedFont = nullptr;
  list.icons = nullptr;
}

void showPreviewRows(PreviewList& list, std::unique_ptr<PlannedPreview> planned) {
  list.shown = std::move(planned);
  // The rule the plan was made with, as the plan made it (the characters this volume's names
  // cannot hold included), to tell which characters of each new name it wrote.
  list.rule.reset();
  if (list.shown) {
    list.rule = std::make_unique<RenameRule>(list.shown->request, list.textServices.get(),
                                             kCharactersWindowsNamesCannotHold);
    if (list.rule->problem() != RuleProblem::None) list.rule.reset();
  }
  list.stale = false;
  sortRows(list);
  SendMessageW(list.window, LVM_SETITEMCOUNT, shownRowCount(list), 0);
  InvalidateRect(list.window, nullptr, TRUE);
}

std::shared_ptr<const std::vector<Text>> uncheckedFiles(PreviewList& list) {
  if (list.unchecked.empty()) return nullptr;
  if (!list.leftOut) {
    std::vector<std::pair<std::uint64_t, const Text*>> inOrder;
    inOrder.reserve(list.unchecked.size());
    for (const auto& [path, place] : list.unchecked) inOrder.emplace_back(place, &path);
    std::sort(inOrder.begin(), inOrder.end());
    auto paths = std::make_shared<std::vector<Text>>();
    paths->reserve(inOrder.size());
    for (const auto& entry : inOrder) paths->push_back(*entry.second);
    list.leftOut = std::move(paths);
  }
  return list.leftOut;
}

bool someRowUnchecked(const PreviewList& list) {
  if (!list.shown || list.unchecked.empty()) return false;
  if (!list.shown->leftOutShown.empty()) return true;
  // Rows unticked since the plan shown was made.
  return std::any_of(list.shown->plan.rows().begin(), list.shown->plan.rows().end(),
                     [&](const PlanRow& row) { return isUnchecked(list, row); });
}

void applyCheckCommand(PreviewList& list, CheckCommand command) {
  if (command == CheckCommand::CheckAll) {
    if (list.unchecked.empty()) return;
    list.unchecked.clear();
    list.leftOut.reset();
    list.checksChanged = true;
  } else {
    const int rows = static_cast<int>(shownRowCount(list));
    for (int index = 0; index < rows; ++index) {
      setChecked(list, index, command == CheckCommand::Invert && !checkedAt(list, index));
    }
  }
  InvalidateRect(list.window, nullptr, FALSE);
}

void showCheckedOnly(PreviewList& list, bool on) {
  if (list.checkedOnly == on) return;
  list.checkedOnly = on;
  SendMessageW(list.window, LVM_SETITEMCOUNT, shownRowCount(list), 0);
  InvalidateRect(list.window, nullptr, TRUE);
}

void greyPreviewRows(PreviewList& list) {
  list.stale = true;
  InvalidateRect(list.window, nullptr, TRUE);
}

bool onPreviewListNotify(PreviewList& list, const NMHDR& header, LRESULT& result) {
  NMHDR& sent = const_cast<NMHDR&>(header);
  switch (header.code) {
    case LVN_GETDISPINFOW:
      onGetDisplayInfo(list, reinterpret_cast<NMLVDISPINFOW&>(sent));
      result = 0;
      return true;
    case LVN_ODFINDITEMW:
      result = onFindItem(list, reinterpret_cast<const NMLVFINDITEMW&>(sent));
      return true;
    case LVN_COLUMNCLICK:
      onColumnClick(list, reinterpret_cast<const NMLISTVIEW&>(sent));
      result = 0;
      return true;
    case NM_CUSTOMDRAW:
      result = onCustomDraw(list, reinterpret_cast<NMLVCUSTOMDRAW&>(sent));
      return true;
    case NM_CLICK:
      onClick(list, reinterpret_cast<const NMITEMACTIVATE&>(sent));
      result = 0;
      return true;
    case LVN_KEYDOWN:
      if (reinterpret_cast<const NMLVKEYDOWN&>(sent).wVKey == VK_SPACE) turnSelectedChecks(list);
      result = 0;
      return true;
    default:
      return false;
  }
}

}  // namespace orvalis::ui
