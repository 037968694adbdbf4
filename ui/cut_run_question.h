// The question the window asks about a run that was cut short, at its start and whenever Run
// meets one: a task dialog titled Orvalis naming the run, with one button for each way out.
//
// TaskDialogIndirect is looked up at run time (it needs Common Controls 6, which the manifest
// asks for); where it is missing, or the run's records cannot be read to name it, the older
// message box is asked instead, its キャンセル being このままにする.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <optional>

#include "engine/journal/run_facts.h"

namespace orvalis::ui {

enum class CutRunChoice {
  Undo,     // 元に戻す
  Resume,   // 残りをリネームする
  Keep,     // このままにする
  NoChoice, // closed without a choice (Escape, the close box): asked again next time
};

// The task dialog's command buttons, for a caller driving it with TDM_CLICK_BUTTON.
inline constexpr int kCutRunUndoButton = 100;
inline constexpr int kCutRunResumeButton = 101;
inline constexpr int kCutRunKeepButton = 102;

CutRunChoice askAboutCutRun(HWND owner, const std::optional<journal::RunFacts>& run);

// The same with the task dialog given, as the system's lookup found it (nullptr: none).
using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
CutRunChoice askAboutCutRun(HWND owner, const std::optional<journal::RunFacts>& run,
                            TaskDialogIndirectFunction taskDialogIndirect);

}  // namespace orvalis::ui
