/*
 * Gathers paths that arrive in separate calls into one selection and starts the preview on it.
 * Both receive functions append to waiting and start a timer, whose handler holds the paths until
 * they may be taken; take then sorts them, fills the folder box and remembers the files in chosen,
 * which chosenFilesFor gives out. Both variables are shared without a lock, so the calls belong on
 * the window's thread.
 */
#include "ui/sent_files.h"

#include <shlwapi.h>

#include <utility>

#include "engine/count_text.h"
#include "platform/win32/wide_text.h"
#include "ui/control_text.h"
#include "ui/jobs.h"
#include "ui/main_window_state.h"
#include "ui/preview_command.h"
#include "ui/start_folder.h"

namespace orvalis::ui {
namespace {

constexpr UINT_PTR kSentFilesTimer = 0x5E17;
constexpr UINT kTimerInterval = 200;  // ms
constexpr DWORD kGatherFor = 1000;    // ms without a new path
// Paths named in one warning; the rest are counted.
constexpr size_t kNamedPaths = 10;

struct Waiting {
  std::vector<std::wstring> paths;
  DWORD lastArrival = 0;
  bool dropped = false;  // no second to wait
};
Waiting waiting;

struct Chosen {
  std::wstring folder;  // as put into the folder box
  std::vector<Text> files;
};
Chosen chosen;

// Setting a timer under an id already in use replaces it, so repeated arrivals keep a single
// timer.
void startWaiting(HWND mainWindow) { SetTimer(mainWindow, kSentFilesTimer, kTimerInterval, nullptr); }

void warnOf(HWND mainWindow, const wchar_t* sentence, const std::vector<std::wstring>& paths) {
  if (paths.empty()) return;
  std::wstring text = sentence;
  for (size_t i = 0; i < paths.size() && i < kNamedPaths; ++i) text += L"\n" + paths[i];
  // With 12 paths, ten are named and the last line counts 2.
  if (paths.size() > kNamedPaths) {
    text += L"\n" + toWide(u"ほか " + countText(paths.size() - kNamedPaths) + u" 件");
  }
  MessageBoxW(mainWindow, text.c_str(), L"Orvalis", MB_OK | MB_ICONWARNING);
}

void take(HWND mainWindow, const std::vector<std::wstring>& paths) {
  const SentFiles sent = sentFilesFrom(paths);
  if (sent.files.empty()) {
    // A folder (or a path of nothing) means what it always has: the folder box shows it.
    chosen = Chosen{};
    if (paths.empty()) return;
    // Only the first path counts here. The quotes keep a path with blanks whole, as an unquoted
    // one is read only to its first blank.
    const std::wstring folder = startFolderFrom(L"\"" + paths.front() + L"\"");
    if (!folder.empty()) SetWindowTextW(folderBox, folder.c_str());
    return;
  }
  warnOf(mainWindow, L"次のフォルダは対象にしません。一緒に選んだファイルだけが対象です。", sent.folders);
  warnOf(mainWindow, L"次のファイルは見つかりません。ほかの選んだファイルだけが対象です。", sent.gone);
  warnOf(mainWindow, L"次のファイルはほかのファイルと同じドライブにないため対象にしません。", sent.elsewhere);
  chosen.folder = sent.folder;
  chosen.files.clear();
  for (const std::wstring& file : sent.files) chosen.files.push_back(fromWide(file));
  SetWindowTextW(folderBox, sent.folder.c_str());
  if (sent.several) {
    subfoldersOn = 1;
    setCheck(subfoldersBox, 1);
  }
  previewFromFields(mainWindow);
}

}  // namespace

void receivePaths(HWND mainWindow, const std::wstring& arguments) {
  for (std::wstring& path : pathsOf(arguments)) waiting.paths.push_back(std::move(path));
  waiting.lastArrival = GetTickCount();
  if (IsIconic(mainWindow)) ShowWindow(mainWindow, SW_RESTORE);
  SetForegroundWindow(mainWindow);
  startWaiting(mainWindow);
}

void receiveDroppedPaths(HWND mainWindow, std::vector<std::wstring> paths) {
  for (std::wstring& path : paths) waiting.paths.push_back(std::move(path));
  waiting.dropped = true;
  startWaiting(mainWindow);
}

bool onSentFilesTimer(HWND mainWindow, WPARAM timer) {
  if (timer != kSentFilesTimer) return false;
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is 512
  // ms, so the paths wait on.
  if (!waiting.dropped && GetTickCount() - waiting.lastArrival < kGatherFor) return true;
  // A job, or a dialog that keeps the window disabled (a message box, the workbench): later.
  if (jobInProgress() || !IsWindowEnabled(mainWindow)) return true;
  // Stopped and emptied before take, whose message boxes dispatch messages while open: paths
  // arriving then start a new timer and form the next selection.
  KillTimer(mainWindow, kSentFilesTimer);
  const std::vector<std::wstring> paths = std::move(waiting.paths);
  waiting = Waiting{};
  take(mainWindow, paths);
  return true;
}

std::vector<Text> chosenFilesFor(const std::wstring& folderBoxText) {
  if (chosen.files.empty()) return {};
  // A mismatch forgets the selection for good; putting the old folder back later does not revive
  // it.
  if (folderBoxText != chosen.folder) {
    chosen = Chosen{};
    return {};
  }
  return chosen.files;
}

}  // namespace orvalis::ui
