// Drives the program's modal preset-name dialog from the test process: Save pressed on the main
// window, the dialog found among the program's windows by its caption, its name field typed,
// every way out of it taken as a user takes it, and the message box it owns read and dismissed.
//
// Every wait has a deadline. Buttons are pressed with posted messages, since the program blocks
// inside the dialog (and inside the dialog's message box) until the user answers.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "orvalis_process.h"

namespace orvalis::e2e {

enum class DialogWayOut {
  CancelButton,
  EscapeInNameField,   // through the dialog manager, which turns it into Cancel
  EscapeToProcedure,   // WM_KEYDOWN reaching the dialog's procedure itself
  CaptionCloseBox,
};

class PresetNameDialog {
 public:
  explicit PresetNameDialog(const OrvalisProcess& program) : program_(program) {}

  // Presses Save and waits for the dialog; false (and a failure) if it does not appear.
  bool open();
  // The same from another window's button (the workbench's 保存...).
  bool openFrom(HWND button);
  HWND window() const { return dialog_; }
  bool isOpen() const;
  // The control that has the keyboard focus in the program's thread.
  HWND focus() const;
  HWND nameField() const { return GetDlgItem(dialog_, kNameField); }

  void type(const std::wstring& name) const;
  std::wstring typed() const;
  void pressOk() const;
  // Enter in the name field, which the dialog manager turns into the default button, OK.
  void pressEnter() const;
  void leave(DialogWayOut way) const;

  // Waits for the program's next message box owned by the dialog, reads it and presses OK.
  std::optional<MessageBoxSeen> dismissOwnedMessageBox() const;
  // Waits until the dialog has gone and the command that opened it has finished.
  bool waitUntilClosed() const;

  static constexpr int kNameField = 1006;

 private:
  const OrvalisProcess& program_;
  HWND dialog_ = nullptr;
};

// Waits for the program's next message box owned by the window (the dialog or the main
// window), reads it and presses OK; none (and a failure) if it does not appear.
std::optional<MessageBoxSeen> dismissMessageBoxOwnedBy(HWND owner);

// Save with a name through OK, as far as the dialog closing; false (and a failure) otherwise.
bool savePresetAs(const OrvalisProcess& program, const std::wstring& name);

}  // namespace orvalis::e2e
