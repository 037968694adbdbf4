// The files Explorer sent, as the main window takes them: from its own command line, from a second
// start's (single_instance.h), or dropped on it. Files become the job's selection, those files
// only: their nearest common folder goes into the folder box (with subfolders on when they lie in
// several folders), each folder, missing path and file of another drive among them is named in
// a warning, and the workbench opens on them. A folder alone means what it always has.
//
// Explorer starts one process for each file of a selection, so paths that come within a second of
// each other are one selection: the window takes them once a second has passed without more, and
// while a job runs or a dialog is open on it they wait until it has ended.
//
// The selection stays the job's while the folder box shows its folder: another folder typed,
// browsed for, dropped or chosen from the history ends it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "engine/text.h"

namespace orvalis::ui {

// A command line's paths, from the start or a second start; taken a second after the last.
void receivePaths(HWND mainWindow, const std::wstring& arguments);
// Dropped paths: taken as soon as the window is free.
void receiveDroppedPaths(HWND mainWindow, std::vector<std::wstring> paths);

// The main window's WM_TIMER for the waiting paths: true when it was theirs.
bool onSentFilesTimer(HWND mainWindow, WPARAM timer);

// The chosen files while the folder box shows folderBoxText; none otherwise.
std::vector<Text> chosenFilesFor(const std::wstring& folderBoxText);

}  // namespace orvalis::ui
