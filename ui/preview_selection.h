// The rows selected in the workbench's list, kept by the program as the list tells of each change
// (LVN_ITEMCHANGED for one row or for all, LVN_ODSTATECHANGED for a range): Space and a paste
// walk them here, where asking an owner-data list for one selected row after another costs a round
// trip each (seconds for 50,000 selected rows under Wine).
//
// What the list never tells of: the rows past its count, which LVM_SETITEMCOUNT lets go of
// (fitSelection follows it). Should the kept rows and the list's own count of them ever differ,
// the list is asked row by row, as before: a selection is never guessed.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <vector>

namespace orvalis::ui {

struct ListSelection {
  std::vector<bool> rows;  // by place in the list
  std::size_t count = 0;
};

void noteItemChanged(ListSelection& selection, HWND list, const NMLISTVIEW& change);
void noteRangeChanged(ListSelection& selection, const NMLVODSTATECHANGE& change);
// Once the list holds rows rows.
void fitSelection(ListSelection& selection, std::size_t rows);
// The places of the selected rows, first to last.
std::vector<int> selectedPlaces(const ListSelection& selection, HWND list);

}  // namespace orvalis::ui
