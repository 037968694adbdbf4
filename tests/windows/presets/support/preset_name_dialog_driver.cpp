/*
 * Finds the program's dialog and message boxes from outside, by polling the top-level windows
 * until one fits or the deadline passes. A call to open or openFrom has to come first, since it
 * stores the handle that the other steps work on. Presses that may close the dialog or bring up a
 * box are posted and do not wait for their effect, so a test follows them with
 * dismissOwnedMessageBox or waitUntilClosed. A window that does not come or go in time is recorded
 * as a test failure, and the caller gets false or no value.
 */
#include "preset_name_dialog_driver.h"

#include <gtest/gtest.h>

namespace orvalis::e2e {
namespace {

// In milliseconds, and for each wait by itself, so a helper that waits for several things can take
// longer in all.
constexpr DWORD kDeadline = 20000;
constexpr DWORD kPollInterval = 20;
constexpr int kSaveButton = 3;
const std::wstring kCaption = L"プリセット名";

struct WindowSearch {
  DWORD processId;
  HWND owner;            // when set, only windows it owns
  const wchar_t* caption;  // when set, only windows with this caption
  HWND found;
};

// Returning TRUE goes on to the next window and FALSE ends the search, so the first window that
// passes all the tests is the one kept.
BOOL CALLBACK findWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != search->processId || !IsWindowVisible(window)) return TRUE;
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  // Dialogs and message boxes share this class, so it takes the caption or the owner to tell them
  // apart.
  if (std::wstring(className) != L"#32770") return TRUE;
  if (search->owner != nullptr && GetWindow(window, GW_OWNER) != search->owner) return TRUE;
  if (search->caption != nullptr && windowText(window) != search->caption) return TRUE;
  search->found = window;
  return FALSE;
}

HWND waitForDialog(DWORD processId, HWND owner, const wchar_t* caption) {
  const ULONGLONG deadline = GetTickCount64() + kDeadline;
  while (GetTickCount64() < deadline) {
    // Made anew for each round. The answer is read from found, because EnumWindows also returns
    // FALSE when the callback stops it on a match.
    WindowSearch search{processId, owner, caption, nullptr};
    EnumWindows(findWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    Sleep(kPollInterval);
  }
  return nullptr;
}

bool waitUntilGone(HWND window) {
  const ULONGLONG deadline = GetTickCount64() + kDeadline;
  while (IsWindow(window) && GetTickCount64() < deadline) Sleep(kPollInterval);
  // Asks once more instead of going by the clock, so a window that went just at the deadline
  // counts as gone.
  return !IsWindow(window);
}

DWORD processOf(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process;
}

}  // namespace

bool PresetNameDialog::open() {
  program_.press(kSaveButton);
  dialog_ = waitForDialog(processOf(program_.mainWindow()), nullptr, kCaption.c_str());
  if (dialog_ == nullptr) ADD_FAILURE() << "the preset-name dialog did not appear";
  return dialog_ != nullptr;
}

bool PresetNameDialog::openFrom(HWND button) {
  PostMessageW(button, BM_CLICK, 0, 0);
  dialog_ = waitForDialog(processOf(program_.mainWindow()), nullptr, kCaption.c_str());
  if (dialog_ == nullptr) ADD_FAILURE() << "the preset-name dialog did not appear";
  return dialog_ != nullptr;
}

bool PresetNameDialog::isOpen() const { return IsWindow(dialog_) && IsWindowVisible(dialog_); }

// GetFocus would see only the test's own thread, so the dialog's thread is asked. The call needs
// cbSize set, and if it fails the zeroed struct gives null.
HWND PresetNameDialog::focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(dialog_, nullptr), &info);
  return info.hwndFocus;
}

void PresetNameDialog::type(const std::wstring& name) const {
  // A sent WM_SETTEXT is not held to an edit control's typing limit, so an overlong name reaches
  // the field whole.
  SendMessageW(nameField(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

std::wstring PresetNameDialog::typed() const { return windowText(nameField()); }

void PresetNameDialog::pressOk() const { PostMessageW(GetDlgItem(dialog_, IDOK), BM_CLICK, 0, 0); }

void PresetNameDialog::pressEnter() const {
  PostMessageW(nameField(), WM_KEYDOWN, VK_RETURN, 0x001C0001);
  PostMessageW(nameField(), WM_KEYUP, VK_RETURN, 0xC01C0001);
}

void PresetNameDialog::leave(DialogWayOut way) const {
  switch (way) {
    case DialogWayOut::CancelButton:
      PostMessageW(GetDlgItem(dialog_, IDCANCEL), BM_CLICK, 0, 0);
      break;
    case DialogWayOut::EscapeInNameField:
      PostMessageW(nameField(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
      PostMessageW(nameField(), WM_KEYUP, VK_ESCAPE, 0xC0010001);
      break;
    case DialogWayOut::EscapeToProcedure: {
      // A sent message bypasses the modal loop's dialog manager, so the procedure sees the key.
      DWORD_PTR ignored = 0;
      // The time limit keeps a dialog that does not answer from hanging the test.
      SendMessageTimeoutW(dialog_, WM_KEYDOWN, VK_ESCAPE, 0x00010001, SMTO_NORMAL, kDeadline,
                          &ignored);
      break;
    }
    case DialogWayOut::CaptionCloseBox:
      PostMessageW(dialog_, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
  }
}

std::optional<MessageBoxSeen> PresetNameDialog::dismissOwnedMessageBox() const {
  return dismissMessageBoxOwnedBy(dialog_);
}

bool PresetNameDialog::waitUntilClosed() const {
  // The order matters: while the dialog is open its own loop answers sent messages, so an idle
  // check made first could end too early.
  if (!waitUntilGone(dialog_)) {
    ADD_FAILURE() << "the preset-name dialog did not close";
    return false;
  }
  // The Save command goes on after the dialog; the window answers a sent message only once it
  // is back in its message loop.
  program_.waitUntilIdle();
  return true;
}

std::optional<MessageBoxSeen> dismissMessageBoxOwnedBy(HWND owner) {
  // The process is taken from the owner, which must still exist. No caption is asked for, so a box
  // with any title will do.
  const HWND box = waitForDialog(processOf(owner), owner, nullptr);
  if (box == nullptr) {
    ADD_FAILURE() << "no message box owned by the window appeared";
    return std::nullopt;
  }
  return readAndDismiss(box);
}

bool savePresetAs(const OrvalisProcess& program, const std::wstring& name) {
  PresetNameDialog dialog(program);
  if (!dialog.open()) return false;
  dialog.type(name);
  dialog.pressOk();
  return dialog.waitUntilClosed();
}

}  // namespace orvalis::e2e
