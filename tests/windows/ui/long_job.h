// What the tests of jobs that last share: a folder of many photos, the progress dialog read
// from the outside, and the program's journal read as text.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "orvalis_process.h"
#include "test_folder.h"

namespace orvalis::e2e {

constexpr int kFolder = 1001, kSearch = 1006, kReplacement = 1007, kRun = 1;
constexpr int kProgressBar = 1201, kProgressStatus = 1202;
constexpr UINT kUndoCommand = 0x0120;

// Under Wine every rename scans the folder, so a few thousand files take seconds: long enough
// for the progress dialog and for stopping in the middle.
constexpr int kManyPhotos = 3000;

// IMG_0001.jpg ... in the folder photos of root; the names, sorted, as they are now.
std::vector<std::wstring> addPhotos(const TestFolder& root, int count);
// How many names in the folder begin with prefix.
int countStartingWith(const std::vector<std::wstring>& names, const std::wstring& prefix);

// The progress dialog's status line, and its figures while renaming ("リネーム中: n / 全 N 件").
std::wstring statusOf(HWND progress);
struct Renaming {
  int done;
  int toDo;
};
std::optional<Renaming> renamingFigures(const std::wstring& status);
// Waits until the dialog says more than done files have been renamed; none (and a failure)
// if it never does, or the dialog goes first.
std::optional<Renaming> waitUntilRenamedMoreThan(HWND progress, int done);

// Presses the dialog's 中止 as a click does.
void pressStop(HWND progress);

// The journal's lines (UTF-8, as written); empty when there is none.
std::vector<std::string> journalLines(const std::wstring& journal);
// The outcome and count of the end line of the journal's newest run ("end\tstopped\t12"), or
// "<no end>".
std::string newestRunEnd(const std::wstring& journal);
int runCount(const std::wstring& journal);

// A count as the program shows it: "2,500".
std::wstring groupedCount(int count);

// The local time now as undo's question writes a run's time: "2026/12/22 16:40".
std::wstring localMinuteNow();

// The text of the box a run stopped while renaming shows.
std::wstring stoppedWhileRenaming(int renamed);

}  // namespace orvalis::e2e
