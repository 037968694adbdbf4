// The main window's private messages. In a dialog WM_USER + n is taken (WM_USER + 1 is
// DM_SETDEFID), so they are WM_APP + n, each number once.
#pragma once

#include <windows.h>

namespace orvalis::ui {

// Posted by the worker (run_worker.h). Heap payloads pass to the window, which deletes them.
inline constexpr UINT kMessageNotice = WM_APP + 1;    // lParam: PostedNotice*
inline constexpr UINT kMessageChecking = WM_APP + 2;  // wParam: files checked so far
inline constexpr UINT kMessageRenaming = WM_APP + 3;  // wParam: files done, lParam: of how many
inline constexpr UINT kMessageQuestion = WM_APP + 4;  // lParam: PostedQuestion*; answer with RunWorker::answer()
inline constexpr UINT kMessageJobEnded = WM_APP + 5;  // RunWorker::takeEnd() has the end; the last message of a job

// Posted by the window to itself as it initialises, so that it arrives once it is shown.
inline constexpr UINT kMessageShown = WM_APP + 6;

}  // namespace orvalis::ui
