// The progress dialog (template IDD_PROGRESS, caption 処理中) of a job that lasts, modal to the
// main window, and the same progress on the main window's taskbar button where the platform
// has one (ITaskbarList3; Wine has none, and nothing is shown there then).
//
// The dialog never ends by itself: 中止, Escape and its close box only call the stop handler it
// was given, and the job, once it has stopped at the next file, ends the dialog with
// endProgressDialog(). So the main window stays blocked until the job has really ended.
#pragma once

#include <windows.h>

#include <cstddef>

namespace orvalis::ui {

enum class ProgressWork { Renaming, Undoing };

// Runs the dialog modally; returns once endProgressDialog() has been called. onStop runs on
// every press of 中止 (a second press is harmless).
void runProgressDialog(HWND mainWindow, ProgressWork work, void (*onStop)(HWND mainWindow));
// Ends the dialog if it is open; true when it was.
bool endProgressDialog();

// The latest figures, kept while no dialog is open so that it opens showing them.
void showChecking(std::size_t filesChecked);
void showRenaming(std::size_t filesDone, std::size_t filesToDo);
// Forgets the figures of the job that ended.
void resetProgress();

}  // namespace orvalis::ui
