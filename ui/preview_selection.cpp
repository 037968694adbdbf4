/*
 * Keeps a copy of which list rows are selected, updated from the list's change notices and read
 * back as row numbers. Single-row and range notices both end in setRows, which holds count equal
 * to the true entries in rows. selectedPlaces trusts the copy only while that count equals the
 * list's own.
 */
#include "ui/preview_selection.h"

#include <algorithm>

namespace orvalis::ui {
namespace {

// Both ends are included. count moves only when a row really changes, so a row told of twice is
// counted once.
void setRows(ListSelection& selection, std::size_t from, std::size_t to, bool on) {
  if (to >= selection.rows.size()) selection.rows.resize(to + 1, false);
  for (std::size_t row = from; row <= to; ++row) {
    if (selection.rows[row] == on) continue;
    selection.rows[row] = on;
    if (on) {
      ++selection.count;
    } else {
      --selection.count;
    }
  }
}

}  // namespace

void noteItemChanged(ListSelection& selection, HWND list, const NMLISTVIEW& change) {
  if (!(change.uChanged & LVIF_STATE)) return;
  if (change.iItem >= 0) {
    const bool on = (change.uNewState & LVIS_SELECTED) != 0;
    const auto row = static_cast<std::size_t>(change.iItem);
    // A row past the kept ones already counts as unselected, so clearing it need not grow the
    // vector.
    if (on || row < selection.rows.size()) setRows(selection, row, row, on);
    return;
  }
  // Every row at once. What the state asked for holds only the bits that were set, so a change
  // of every row's focus alone says nothing of the selection: the list's count tells.
  const auto rows = static_cast<std::size_t>(std::max<LRESULT>(0, SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)));
  if (change.uNewState & LVIS_SELECTED) {
    selection.rows.assign(rows, true);
    selection.count = rows;
  } else if (SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) == 0) {
    selection.rows.assign(rows, false);
    selection.count = 0;
  }
}

void noteRangeChanged(ListSelection& selection, const NMLVODSTATECHANGE& change) {
  // The XOR leaves the selected bit only when it differs between the two states, so a range that
  // changed in some other state is passed over.
  if (((change.uNewState ^ change.uOldState) & LVIS_SELECTED) == 0 || change.iFrom < 0 || change.iTo < change.iFrom) {
    return;
  }
  setRows(selection, static_cast<std::size_t>(change.iFrom), static_cast<std::size_t>(change.iTo),
          (change.uNewState & LVIS_SELECTED) != 0);
}

void fitSelection(ListSelection& selection, std::size_t rows) {
  if (selection.rows.size() <= rows) return;
  // The dropped rows are counted before the resize loses them: with 10 rows kept, 7 wanted and
  // rows 7 and 9 selected, count falls by 2.
  selection.count -= static_cast<std::size_t>(std::count(selection.rows.begin() + static_cast<std::ptrdiff_t>(rows),
                                                          selection.rows.end(), true));
  selection.rows.resize(rows);
}

std::vector<int> selectedPlaces(const ListSelection& selection, HWND list) {
  std::vector<int> places;
  if (static_cast<LRESULT>(selection.count) == SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0)) {
    places.reserve(selection.count);
    for (std::size_t row = 0; row < selection.rows.size(); ++row) {
      if (selection.rows[row]) places.push_back(static_cast<int>(row));
    }
    return places;
  }
  // The search starts after the index given, so -1 lets row 0 be found.
  for (int index = -1;;) {
    index = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(index), LVNI_SELECTED));
    if (index < 0) break;
    places.push_back(index);
  }
  return places;
}

}  // namespace orvalis::ui
