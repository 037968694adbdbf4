// What the main window keeps of its journal between jobs: whether 元に戻す has anything to act
// on, and whether the newest run was cut short (the process ended in the middle of it).
//
// Read when the window starts and again after every job, never while one is running.
#pragma once

#include <string>

namespace orvalis::ui {

struct JournalState {
  bool canUndo = false;
  bool newestCutShort = false;
};

JournalState readJournalState(const std::wstring& journalPath);

}  // namespace orvalis::ui
