#include "ui/preview_list.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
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

const wchar_t* const kColumnTitles[kPreviewColumnCount] = {L"状態", L"元の名前", L"新しい名前", L"フォルダ", L"日付"};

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

constexpr std::uint8_t kUncheckedMark = 1;
constexpr std::uint8_t kTypedMark = 2;

std::size_t refusalRowCount(const PreviewList& list) {
  return list.shown ? list.shown->plan.listRefusals().size() : 0;
}

std::size_t planRowCount(const PreviewList& list) { return list.shown ? list.shown->plan.rows().size() : 0; }

// The plan's row shown at a place of the list, by its place in the plan.
std::optional<std::size_t> planIndexAt(const PreviewList& list, int index) {
  if (!list.shown || index < 0) return std::nullopt;
  const std::size_t refused = refusalRowCount(list);
  const std::size_t place = static_cast<std::size_t>(index);
  if (place < refused) return std::nullopt;
  const std::size_t at = place - refused;
  if (list.ordered) {
    if (at >= list.order.size()) return std::nullopt;
    return list.order[at];
  }
  if (at >= planRowCount(list)) return std::nullopt;
  return at;
}

// Whether the row has a file, which has a check box to clear; a folder that cannot be listed
// has none.
bool hasFile(const PlanRow& row) { return row.kind != PlanRowKind::RefusedUnlistable; }

bool markedAt(const PreviewList& list, std::size_t row, std::uint8_t mark) {
  return row < list.marks.size() && (list.marks[row] & mark) != 0;
}

bool checkedAt(const PreviewList& list, int index) {
  const std::optional<std::size_t> row = planIndexAt(list, index);
  return !row || !markedAt(list, *row, kUncheckedMark);
}

void setChecked(PreviewList& list, int index, bool on) {
  const std::optional<std::size_t> at = planIndexAt(list, index);
  if (!at) return;
  const PlanRow& row = list.shown->plan.rows()[*at];
  if (!hasFile(row) || markedAt(list, *at, kUncheckedMark) == !on) return;
  FileKey key = fileKeyOf(list.shown->plan, row);
  if (on) {
    list.unchecked.erase(key);
    list.marks[*at] &= static_cast<std::uint8_t>(~kUncheckedMark);
  } else {
    list.unchecked.emplace(std::move(key), PreviewList::KeptCheck{row.identity, list.round});
    list.marks[*at] |= kUncheckedMark;
  }
  list.checksChanged = true;
  list.leftOutMade = false;
}

// Each row's marks, from the keys kept, each key noted with the identity its row has now. A
// name read from a list, kept by the path the list names, is kept by the file's lasting identity
// from its first row on, so that it follows the file as a name typed does.
void markRows(PreviewList& list) {
  ++list.round;
  list.marks.assign(planRowCount(list), 0);
  if (!list.shown || (list.unchecked.empty() && list.typed.empty())) return;
  const RenamePlan& plan = list.shown->plan;
  // Planned with the files unticked as they still are: those the plan left out are exactly the
  // unticked rows, and no key need be looked up (half of 100,000 rows unticked, at every key).
  const RenameRequest& asked = list.shown->request;
  if (list.typed.empty() && list.leftOutMade && asked.leftOutFiles == list.leftOutPaths &&
      asked.leftOutIdentities == list.leftOutIdentities) {
    for (std::size_t at = 0; at < plan.rows().size(); ++at) {
      if (plan.rows()[at].kind == PlanRowKind::LeftOut) list.marks[at] = kUncheckedMark;
    }
    return;
  }
  const bool byPath = std::any_of(list.typed.begin(), list.typed.end(),
                                  [](const auto& entry) { return !entry.first.lasting; });
  FileKey key;
  for (std::size_t at = 0; at < plan.rows().size(); ++at) {
    const PlanRow& row = plan.rows()[at];
    if (!hasFile(row)) continue;
    fillFileKey(key, plan, row);
    std::uint8_t mark = 0;
    if (!list.unchecked.empty()) {
      if (auto kept = list.unchecked.find(key); kept != list.unchecked.end()) {
        mark |= kUncheckedMark;
        // What a later read of the tree finds the file again by, when it is kept by path.
        if (!(kept->second.seen == row.identity)) list.leftOutMade = false;
        kept->second = PreviewList::KeptCheck{row.identity, list.round};
      }
    }
    if (!list.typed.empty()) {
      if (auto typed = list.typed.find(key); typed != list.typed.end()) {
        mark |= kTypedMark;
        typed->second.seen = row.identity;
        typed->second.round = list.round;
      } else if (byPath && key.lasting) {
        if (auto listed = list.typed.find(pathKey(plan.path(row))); listed != list.typed.end()) {
          TypedName name = std::move(listed->second);
          list.typed.erase(listed);
          name.seen = row.identity;
          name.round = list.round;
          list.typed.emplace(key, std::move(name));
          mark |= kTypedMark;
        }
      }
    }
    list.marks[at] = mark;
  }
}

// The row shown at each place after the refused ones: sorted by the column chosen, without the
// unticked rows while チェックした行だけ表示 hides them. Once for each plan shown, each click on
// a header and each turn of the filter: never for a cell drawn.
void orderRows(PreviewList& list);

}  // namespace

void turnSelectedChecks(PreviewList& list) {
  const int focused = static_cast<int>(SendMessageW(list.window, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  if (focused < 0) return;
  const bool on = !checkedAt(list, focused);
  setChecked(list, focused, on);
  for (const int index : selectedPlaces(list.selection, list.window)) setChecked(list, index, on);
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
    case PreviewColumn::Date: break;  // no row holds its text: orderRows makes it
  }
  return {};
}

// The rows in the order of their keys. The rows left out keep their texts from one plan to the
// next while a rule is typed, and each comparison of the natural order costs (under Wine it asks
// the system's collation): they are ordered once for as long as their texts stay, and merged
// with the other rows, ordered anew, at a comparison or two when the two do not interleave.
std::vector<std::uint32_t> sortedWithLeftOut(PreviewList& list, const std::vector<TextView>& keys) {
  const RenamePlan& plan = list.shown->plan;
  const TextServices& services = *list.textServices;
  std::vector<std::uint32_t> leftOut, others;
  for (std::uint32_t at = 0; at < keys.size(); ++at) {
    (plan.rows()[at].kind == PlanRowKind::LeftOut ? leftOut : others).push_back(at);
  }
  if (leftOut.empty()) {
    list.leftOutSort = {};
    return previewSortOrder(keys, list.descending, services);
  }
  const auto keysOf = [&](const std::vector<std::uint32_t>& rows) {
    std::vector<TextView> part;
    part.reserve(rows.size());
    for (const std::uint32_t at : rows) part.push_back(keys[at]);
    return part;
  };
  PreviewList::LeftOutSort& cached = list.leftOutSort;
  const std::vector<TextView> leftKeys = keysOf(leftOut);
  const bool same = cached.column == list.sortColumn && cached.descending == list.descending &&
                    cached.keys.size() == leftKeys.size() &&
                    std::equal(leftKeys.begin(), leftKeys.end(), cached.keys.begin(),
                               [](TextView a, const Text& b) { return a == TextView(b); });
  if (!same) {
    cached.column = list.sortColumn;
    cached.descending = list.descending;
    cached.keys.assign(leftKeys.begin(), leftKeys.end());
    cached.order = previewSortOrder(leftKeys, list.descending, services);
  }
  std::vector<std::uint32_t> first;
  first.reserve(others.size());
  for (const std::uint32_t place : previewSortOrder(keysOf(others), list.descending, services)) first.push_back(others[place]);
  std::vector<std::uint32_t> second;
  second.reserve(leftOut.size());
  for (const std::uint32_t place : cached.order) second.push_back(leftOut[place]);
  // Rows of one text in the plan's order, whichever way the column is sorted.
  const auto before = [&](std::uint32_t a, std::uint32_t b) {
    int order = services.compareNatural(keys[a], keys[b]);
    if (list.descending) order = -order;
    return order != 0 ? order < 0 : a < b;
  };
  std::vector<std::uint32_t> merged;
  merged.reserve(keys.size());
  if (first.empty() || !before(second.front(), first.back())) {
    merged = std::move(first);
    merged.insert(merged.end(), second.begin(), second.end());
  } else if (before(second.back(), first.front())) {
    merged = std::move(second);
    merged.insert(merged.end(), first.begin(), first.end());
  } else {
    std::merge(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(merged), before);
  }
  return merged;
}

void orderRows(PreviewList& list) {
  list.order.clear();
  list.ordered = false;
  if (!list.shown) return;
  const RenamePlan& plan = list.shown->plan;
  const bool sorted = list.sortColumn >= 0 && list.textServices;
  if (sorted) {
    std::vector<TextView> keys;
    keys.reserve(plan.rows().size());
    const auto column = static_cast<PreviewColumn>(list.sortColumn);
    // Its fixed-width digits put the dates in time order.
    std::vector<Text> dates;
    if (column == PreviewColumn::Date) {
      dates.reserve(plan.rows().size());
      for (const PlanRow& row : plan.rows()) dates.push_back(dateCell(row));
    }
    for (std::size_t i = 0; i < plan.rows().size(); ++i) {
      keys.push_back(column == PreviewColumn::Date ? TextView(dates[i]) : sortKey(plan, plan.rows()[i], column, list.root));
    }
    list.order = sortedWithLeftOut(list, keys);
    list.ordered = true;
  }
  if (!list.checkedOnly) return;
  if (!sorted) {
    list.order.resize(plan.rows().size());
    for (std::uint32_t at = 0; at < list.order.size(); ++at) list.order[at] = at;
    list.ordered = true;
  }
  std::erase_if(list.order, [&](std::uint32_t at) {
    return plan.rows()[at].kind == PlanRowKind::LeftOut || markedAt(list, at, kUncheckedMark);
  });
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
  orderRows(list);
  markSortedColumn(list);
  // A selection is a place in the list, which now holds another row.
  LVITEMW none{};
  none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list.window, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
  InvalidateRect(list.window, nullptr, TRUE);
}

// A name given by hand, where its row is not selected: neither the rule's ink nor a problem's.
constexpr COLORREF kTypedColour = RGB(0, 112, 0);

// An unticked file keeps its name: a name typed for it waits until it is ticked again.
const TypedName* typedOf(const PreviewList& list, const PlanRow& row) {
  if (!list.shown || list.typed.empty() || !hasFile(row)) return nullptr;
  const std::size_t at = static_cast<std::size_t>(&row - list.shown->plan.rows().data());
  if (!markedAt(list, at, kTypedMark) || markedAt(list, at, kUncheckedMark)) return nullptr;
  const auto typed = list.typed.find(fileKeyOf(list.shown->plan, row));
  return typed != list.typed.end() ? &typed->second : nullptr;
}

// A row of the list read that refuses the job: what is wrong with it in 状態, the file it names
// as the list names it (a row that names no file has no other), and its new name.
Text refusalCell(const RenamePlan::ListRefusal& refusal, PreviewColumn column) {
  switch (column) {
    case PreviewColumn::Status: return visibleText(listRowRefusalMessage(refusal.row));
    case PreviewColumn::Name: return visibleText(refusal.row.oldName);
    case PreviewColumn::NewName: return visibleText(refusal.row.newName);
    case PreviewColumn::Folder: return {};
    case PreviewColumn::Date: break;
  }
  return {};
}

// A row that makes the job refused has the warning icon in its first column; every row of a
// file has its check box, as state image 2 when ticked and 1 when not (the list asks for it: the
// callback mask holds the state images); a refused row of the list, which stands for no file
// of the plan, has none.
void onGetDisplayInfo(const PreviewList& list, NMLVDISPINFOW& info) {
  LVITEMW& item = info.item;
  const PlanRow* row = planRowAt(list, item.iItem);
  const RenamePlan::ListRefusal* refusal = row == nullptr ? listRefusalAt(list, item.iItem) : nullptr;
  if (item.mask & LVIF_STATE) {
    const UINT image = refusal != nullptr ? 0 : checkedAt(list, item.iItem) ? 2 : 1;
    item.state = (item.state & ~LVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(image);
    item.stateMask |= LVIS_STATEIMAGEMASK;
  }
  if (item.mask & LVIF_IMAGE) {
    const bool refused = refusal != nullptr || (row != nullptr && isRefusal(row->kind));
    item.iImage = refused && item.iSubItem == 0 ? 0 : I_IMAGENONE;
  }
  if (!(item.mask & LVIF_TEXT) || item.pszText == nullptr || item.cchTextMax <= 0) return;
  if ((row == nullptr && refusal == nullptr) || item.iSubItem < 0 || item.iSubItem >= kPreviewColumnCount) {
    item.pszText[0] = L'\0';
    return;
  }
  const auto column = static_cast<PreviewColumn>(item.iSubItem);
  if (row == nullptr) {
    copyCell(refusalCell(*refusal, column), item.pszText, item.cchTextMax);
    return;
  }
  const TypedName* typed = column == PreviewColumn::NewName ? typedOf(list, *row) : nullptr;
  const Text cell = typed != nullptr ? visibleText(typed->name) : previewCell(list.shown->plan, *row, column, list.root);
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
    const PlanRow* row = planRowAt(list, static_cast<int>(index));
    const RenamePlan::ListRefusal* refusal = row == nullptr ? listRefusalAt(list, static_cast<int>(index)) : nullptr;
    const TextView name = row != nullptr ? TextView(row->name) : refusal != nullptr ? TextView(refusal->row.oldName) : TextView();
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

// By the marks, which follow a click at once; the plan follows after the pause.
bool isUnchecked(const PreviewList& list, const PlanRow& row) {
  const std::size_t at = static_cast<std::size_t>(&row - list.shown->plan.rows().data());
  return markedAt(list, at, kUncheckedMark);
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
      const PlanRow* row = planRowAt(list, static_cast<int>(draw.nmcd.dwItemSpec));
      if (row == nullptr) {
        // A refused row of the list, in a problem's red.
        if (listRefusalAt(list, static_cast<int>(draw.nmcd.dwItemSpec)) == nullptr) return CDRF_DODEFAULT;
        if (!(draw.nmcd.uItemState & CDIS_SELECTED)) draw.clrText = list.stale ? GetSysColor(COLOR_GRAYTEXT) : RGB(192, 0, 0);
        return CDRF_NEWFONT;
      }
      // A selected row keeps the selection's colours, legible on its background.
      if (!(draw.nmcd.uItemState & CDIS_SELECTED)) draw.clrText = rowColour(list, *row);
      if (draw.iSubItem == static_cast<int>(PreviewColumn::NewName) && row->kind != PlanRowKind::RefusedUnlistable) {
        if (typedOf(list, *row) != nullptr) {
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

// Files kept by path that the plan found renamed since: their checks and names go with them.
void followRenamedFiles(PreviewList& list, const std::vector<std::pair<Text, Text>>& renamed) {
  for (const auto& [from, to] : renamed) {
    if (auto kept = list.unchecked.find(pathKey(from)); kept != list.unchecked.end()) {
      PreviewList::KeptCheck check = kept->second;
      list.unchecked.erase(kept);
      list.unchecked.emplace(pathKey(to), check);
      list.leftOutMade = false;
    }
    if (auto typed = list.typed.find(pathKey(from)); typed != list.typed.end()) {
      TypedName name = std::move(typed->second);
      list.typed.erase(typed);
      name.path = to;
      list.typed.emplace(pathKey(to), std::move(name));
    }
  }
}

std::unique_ptr<PlannedPreview> showPreviewRows(PreviewList& list, std::unique_ptr<PlannedPreview> planned) {
  if (planned) followRenamedFiles(list, planned->renamed);
  std::unique_ptr<PlannedPreview> before = std::exchange(list.shown, std::move(planned));
  // The rule the plan was made with, as the plan made it (the characters this volume's names
  // cannot hold included), to tell which characters of each new name it wrote.
  list.rule.reset();
  if (list.shown) {
    list.rule = std::make_unique<RenameRule>(list.shown->request, list.textServices.get(),
                                             kCharactersWindowsNamesCannotHold);
    if (list.rule->problem() != RuleProblem::None) list.rule.reset();
  }
  list.stale = false;
  markRows(list);
  orderRows(list);
  // An owner-data list told its count goes over its rows (7 ms for 100,000 under Wine): a new plan
  // of as many rows is only drawn again.
  const std::size_t rows = shownRowCount(list);
  if (static_cast<LRESULT>(rows) != SendMessageW(list.window, LVM_GETITEMCOUNT, 0, 0)) {
    SendMessageW(list.window, LVM_SETITEMCOUNT, rows, 0);
    fitSelection(list.selection, rows);
  }
  InvalidateRect(list.window, nullptr, TRUE);
  return before;
}

std::size_t shownRowCount(const PreviewList& list) {
  if (!list.shown) return 0;
  return refusalRowCount(list) + (list.ordered ? list.order.size() : planRowCount(list));
}

const RenamePlan::ListRefusal* listRefusalAt(const PreviewList& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= refusalRowCount(list)) return nullptr;
  return &list.shown->plan.listRefusals()[static_cast<std::size_t>(index)];
}

const PlanRow* planRowAt(const PreviewList& list, int index) {
  const std::optional<std::size_t> at = planIndexAt(list, index);
  return at ? &list.shown->plan.rows()[*at] : nullptr;
}

const TypedName* typedNameOf(const PreviewList& list, const PlanRow& row) { return typedOf(list, row); }

void typedNamesChanged(PreviewList& list) {
  markRows(list);
  InvalidateRect(list.window, nullptr, TRUE);
}

void leaveOutUnchecked(PreviewList& list, RenameRequest& request) {
  if (list.unchecked.empty()) return;
  if (!list.leftOutMade) {
    auto identities = std::make_shared<std::vector<FileIdentity>>();
    auto paths = std::make_shared<std::vector<Text>>();
    auto seen = std::make_shared<std::vector<FileIdentity>>();
    for (const auto& [key, kept] : list.unchecked) {
      if (key.lasting) {
        identities->push_back(identityOf(key));
      } else {
        paths->push_back(key.path);
        seen->push_back(kept.seen);
      }
    }
    list.leftOutIdentities = identities->empty() ? nullptr : std::move(identities);
    list.leftOutPaths = paths->empty() ? nullptr : std::move(paths);
    list.leftOutSeen = seen->empty() ? nullptr : std::move(seen);
    list.leftOutMade = true;
  }
  request.leftOutIdentities = list.leftOutIdentities;
  request.leftOutFiles = list.leftOutPaths;
}

std::shared_ptr<const std::vector<FileIdentity>> uncheckedSeen(const PreviewList& list) {
  return list.leftOutMade ? list.leftOutSeen : nullptr;
}

TypedNames typedNamesToPlan(const PreviewList& list) {
  TypedNames names;
  names.reserve(list.typed.size());
  for (const auto& [key, name] : list.typed) {
    if (list.unchecked.empty() || list.unchecked.count(key) == 0) names.emplace_back(key, name);
  }
  // The names given by hand in the order of their paths, so that their refusals are told in
  // the same order from plan to plan whatever the table's; those of a list file have their lines.
  const auto byHand = std::partition(names.begin(), names.end(), [](const auto& entry) { return entry.second.line != 0; });
  std::sort(byHand, names.end(), [](const auto& a, const auto& b) { return a.second.path < b.second.path; });
  return names;
}

bool someRowUnchecked(const PreviewList& list) {
  if (!list.shown || list.unchecked.empty()) return false;
  return std::any_of(list.marks.begin(), list.marks.end(), [](std::uint8_t mark) { return (mark & kUncheckedMark) != 0; });
}

void applyCheckCommand(PreviewList& list, CheckCommand command) {
  if (command == CheckCommand::CheckAll) {
    if (list.unchecked.empty()) return;
    list.unchecked.clear();
    for (std::uint8_t& mark : list.marks) mark &= static_cast<std::uint8_t>(~kUncheckedMark);
    list.leftOutMade = false;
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
  orderRows(list);
  SendMessageW(list.window, LVM_SETITEMCOUNT, shownRowCount(list), 0);
  fitSelection(list.selection, shownRowCount(list));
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
    // Heard, not handled: the dialog may look at them too.
    case LVN_ITEMCHANGED:
      noteItemChanged(list.selection, list.window, reinterpret_cast<const NMLISTVIEW&>(sent));
      return false;
    case LVN_ODSTATECHANGED:
      noteRangeChanged(list.selection, reinterpret_cast<const NMLVODSTATECHANGE&>(sent));
      return false;
    default:
      return false;
  }
}

}  // namespace orvalis::ui
