/*
 * Asks what to do with a run that was cut short and returns the answer as a CutRunChoice, leaving
 * the caller to act on it. The shorter overload looks up the task dialog and passes it to the
 * longer one, which fills in the dialog and maps the pressed button to a choice. Every way that
 * can fail ends in the plain message box.
 */
#include "ui/cut_run_question.h"

#include <commctrl.h>

#include <string>

#include "engine/local_time.h"
#include "engine/messages.h"
#include "platform/win32/wide_text.h"

namespace orvalis::ui {
namespace {

// A library loaded here is not freed, so the returned pointer stays valid; a missing export also
// gives nullptr.
TaskDialogIndirectFunction findTaskDialogIndirect() {
  HMODULE controls = GetModuleHandleW(L"comctl32.dll");
  if (controls == nullptr) controls = LoadLibraryW(L"comctl32.dll");
  if (controls == nullptr) return nullptr;
  return reinterpret_cast<TaskDialogIndirectFunction>(
      reinterpret_cast<void*>(GetProcAddress(controls, "TaskDialogIndirect")));
}

CutRunChoice askWithMessageBox(HWND owner) {
  const int answer = MessageBoxW(owner, toWide(messages::kCutShortQuestion).c_str(), L"Orvalis",
                                 MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDYES) return CutRunChoice::Undo;
  if (answer == IDNO) return CutRunChoice::Resume;
  // Cancel, Escape and a failed box (0) all end here, so this path never gives NoChoice.
  return CutRunChoice::Keep;
}

}  // namespace

CutRunChoice askAboutCutRun(HWND owner, const std::optional<journal::RunFacts>& run) {
  return askAboutCutRun(owner, run, findTaskDialogIndirect());
}

CutRunChoice askAboutCutRun(HWND owner, const std::optional<journal::RunFacts>& run,
                            TaskDialogIndirectFunction taskDialogIndirect) {
  // The run is dereferenced below, so an empty one has to leave here.
  if (taskDialogIndirect == nullptr || !run) return askWithMessageBox(owner);

  // These strings must outlive the dialog call: the button array and config hold only pointers
  // into them.
  const std::wstring content = toWide(
      messages::cutShortRunQuestionMessage(localMinuteText(run->time), run->folder, run->planned, run->made));
  const std::wstring undo = toWide(messages::kUndoButton);
  const std::wstring resume = toWide(messages::kResumeButton);
  const std::wstring keep = toWide(messages::kKeepButton);
  const TASKDIALOG_BUTTON buttons[] = {
      {kCutRunUndoButton, undo.c_str()},
      {kCutRunResumeButton, resume.c_str()},
      {kCutRunKeepButton, keep.c_str()},
  };
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner;
  config.hInstance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
  // Escape and the close box close it without a choice.
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
  config.pszWindowTitle = L"Orvalis";
  config.pszContent = content.c_str();
  config.cButtons = ARRAYSIZE(buttons);
  config.pButtons = buttons;
  // Enter leaves it as it is, the one choice that changes no name.
  config.nDefaultButton = kCutRunKeepButton;
  int pressed = 0;
  if (FAILED(taskDialogIndirect(&config, &pressed, nullptr, nullptr))) return askWithMessageBox(owner);
  switch (pressed) {
    case kCutRunUndoButton: return CutRunChoice::Undo;
    case kCutRunResumeButton: return CutRunChoice::Resume;
    case kCutRunKeepButton: return CutRunChoice::Keep;
    // Escape and the close box report IDCANCEL (2), which matches none of 100 to 102.
    default: return CutRunChoice::NoChoice;
  }
}

}  // namespace orvalis::ui
