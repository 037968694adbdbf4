// The main window's side of a job (a run, an undo, the resume of a cut run): one at a time, on
// the worker of run_worker.h, while the window keeps answering.
//
// What the worker posts is gathered while the job runs and shown once it has ended, after the
// progress dialog has gone, as message boxes owned by the main window in the order the engine
// said them: the same boxes a run showed when it ran on the window's own thread. Only then does
// a run that reached its completion message put its folder on top of the history. The one
// question a run can ask (go on without a journal?) is asked when it comes.
//
// A job lasting half a second opens the progress dialog. Asking for a second job, by any
// command, while one is in progress does nothing.
#pragma once

#include <windows.h>

#include <string>

#include "engine/rename_request.h"

namespace orvalis::ui {

// From the job's start until its last message box has been closed.
bool jobInProgress();
// Whether 元に戻す has something to act on, as the journal said when last read.
bool undoAvailable();

// When the window has been shown: reads the journal and, when its newest run was cut short,
// asks once what to do with it.
void onShown(HWND window);

// folder: the text of the folder box the request was made from, for the history.
void startRun(HWND window, const std::wstring& folder, RenameRequest request);
void startUndo(HWND window);
// Plans the request as a run would check it and, unless validation refused it or a stop cut it
// short, shows the plan (preview_command.h) once the job has ended.
void startPreview(HWND window, RenameRequest request);

// The worker's messages (see run_worker.h) and the progress timer.
void onNotice(LPARAM notice);
void onProgress(UINT message, WPARAM wParam, LPARAM lParam);
void onQuestion(HWND window, LPARAM question);
void onRunFinished(HWND window, LPARAM end);
void onTimer(HWND window, WPARAM timer);

// 中止: the job stops at the next file. Harmless when repeated or when nothing runs.
void onStop(HWND window);
// The close handler asks first: true when a job is in progress, which is then stopped, and the
// window is closed (through WM_CLOSE again) once the job's boxes have been shown.
bool closeAfterJob(HWND window);
// The session ends: a running job is stopped and waited for, so that its journal is complete
// before the process may be ended. Nothing is shown or saved after this.
void onEndSession(HWND window);

}  // namespace orvalis::ui
