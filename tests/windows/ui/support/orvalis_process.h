// Drives the shipped orvalis.exe as a user does, from another process: a copy of the program in
// a fresh folder (so its orvalis.ini is fresh and beside it), its main dialog found by process id,
// fields set and buttons pressed through the control identifiers, every message box read and
// dismissed, and the window closed the way a user closes it.
//
// Every wait has a deadline; a deadline missed is a test failure, never a hang. A program still
// running when the object goes is ended through its own process handle. Buttons that may open a
// message box are pressed with posted messages, so the driver never blocks on the program.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace orvalis::e2e {

// A path the host gives (ORVALIS_ARTIFACTS, the build tree) as Wine sees it: /a/b is Z:\a\b.
// A path that is already a Windows path is returned as it is.
std::wstring hostPathToWindows(const std::string& hostPath);

struct MessageBoxSeen {
  std::wstring caption;
  std::wstring text;
  bool hasIcon = false;  // the exclamation icon of a warning; the completion box has none
  std::vector<int> buttons;  // of IDOK, IDCANCEL, IDYES, IDNO, the ones it has, in that order
  int defaultButton = 0;     // the one Enter presses
};

// A window's text (up to 1023 characters).
std::wstring windowText(HWND window);

// Reads an open message box and presses its OK button; a test failure if it does not close.
MessageBoxSeen readAndDismiss(HWND box);
// The same with the button given (IDYES, IDNO, IDCANCEL, ...).
MessageBoxSeen readAndAnswer(HWND box, int button);

enum class CloseWay { ExitButton, EscapeKey, CaptionCloseBox };

class OrvalisProcess {
 public:
  // Copies the built program into programFolder; start() runs that copy.
  explicit OrvalisProcess(const std::wstring& programFolder);
  ~OrvalisProcess();
  OrvalisProcess(const OrvalisProcess&) = delete;
  OrvalisProcess& operator=(const OrvalisProcess&) = delete;

  // The settings file beside the copy; writeSettings puts one there before the start (UTF-16LE,
  // as the program itself writes it), given as INI lines.
  std::wstring settingsFile() const;
  void writeSettings(const std::vector<std::wstring>& lines) const;
  // A key of the SystemSetting section as the file holds it, or "<missing>".
  std::wstring setting(const std::wstring& key) const;
  std::wstring setting(const std::wstring& section, const std::wstring& key) const;

  // Starts the program and waits for its main window; false (and a failure) if it never comes.
  bool start();
  // The same with arguments after the program's name on its command line.
  bool start(const std::wstring& arguments);
  // The copy of the program that start() runs.
  const std::wstring& programPath() const { return program_; }
  HWND mainWindow() const { return mainWindow_; }
  HWND control(int id) const;

  void setText(int id, const std::wstring& text) const;
  std::wstring text(int id) const;
  // Clicks a check box and returns once the window has handled the click.
  void tick(int id) const;
  bool isTicked(int id) const;
  // Presses a push button without waiting for what it does.
  void press(int id) const;
  // The drop-down list of a combo box, top first.
  std::vector<std::wstring> listEntries(int id) const;
  // Chooses entry index of a combo box's list as the user does: opens the list, moves to the
  // entry and closes the list on it with Enter; returns once the window has handled it.
  void choose(int id, int index) const;
  // The same with the mouse: opens the list and clicks the entry in it.
  void click(int id, int index) const;

  // Posts a key press to a control (to the edit part of a combo box), as the keyboard would
  // deliver it; the dialog manager and the control see it as they see a typed key.
  void pressKey(int id, WORD virtualKey) const;
  // Types text into a control (the edit part of a combo box) as the keyboard would, one posted
  // WM_CHAR for each character.
  void typeText(int id, const std::wstring& text) const;
  // Waits until a control's text is the one given; false (and a failure) if it never becomes so.
  bool waitForText(int id, const std::wstring& expected) const;

  // Drops the items on the main window as the shell does: a WM_DROPFILES message whose HDROP
  // (a DROPFILES block followed by the wide paths) lives in the program's own memory, and
  // returns once the window has handled it.
  void drop(const std::vector<std::wstring>& paths) const;

  // Waits for the program's next message box, reads it and presses its OK button. The progress
  // dialog is no message box: these never take it for one.
  std::optional<MessageBoxSeen> dismissMessageBox();
  // The same, pressing the button given.
  std::optional<MessageBoxSeen> answerMessageBox(int button);
  // Waits until the program is idle and has answered a message sent to it.
  void waitUntilIdle() const;
  bool messageBoxOpen() const;
  // Waits for a dialog of the program other than the main window and the progress dialog (a
  // message box, the preset-name dialog, the folder picker) and returns it without touching it;
  // none (and a failure) if none comes.
  HWND waitForDialog() const;

  void close(CloseWay way) const;
  // Waits for the program to end and returns its exit code; on time-out ends it and fails.
  std::optional<DWORD> waitForExit(DWORD milliseconds = 20000);
  // Window rectangle of the main window in screen coordinates.
  RECT windowRect() const;

  // Waits for the progress dialog of a job; none (and a failure) if it does not appear.
  HWND waitForProgressDialog() const;
  // The progress dialog if it is shown now.
  HWND progressDialog() const;
  // Ends the program at once, through its own process handle, and waits until it has gone.
  void kill();
  HANDLE processHandle() const { return process_.hProcess; }
  // The run journal beside the copy.
  std::wstring journalFile() const;

 private:
  std::wstring programFolder_;
  std::wstring program_;
  PROCESS_INFORMATION process_{};
  HWND mainWindow_ = nullptr;
};

}  // namespace orvalis::e2e
