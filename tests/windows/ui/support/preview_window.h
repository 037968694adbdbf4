// The preview of a running orvalis.exe, read and driven from another process as a user reads and
// drives it: its summary, its list's columns and cells, whether 実行 can be pressed, and each way
// of leaving it.
//
// The list is asked for its cells with the list view's own messages; their LVITEMW and text
// buffer live in the program's memory, since a pointer of ours means nothing there. Every wait has
// a deadline; a deadline missed is a test failure.
#pragma once

#include <windows.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvalis::e2e {

using PreviewRow = std::vector<std::wstring>;  // 状態, 元の名前, 新しい名前, フォルダ (日付: PreviewWindow::cell)

// What a row of the list shows on the screen right of its first column (the status word and its
// icon left out): how dark its darkest pixel is (0 black to 255 white) and whether some pixel is
// red, as a row drawn in red is.
struct RowInk {
  int darkest = 255;
  bool red = false;
};

// Text drawn black is darker than this; text drawn grey (COLOR_GRAYTEXT) is not, and a row with
// no text at all is lighter than kNoInk.
inline constexpr int kGreyInk = 100;
inline constexpr int kNoInk = 240;
inline bool drawnBlack(const RowInk& ink) { return ink.darkest < kGreyInk && !ink.red; }
inline bool drawnGrey(const RowInk& ink) { return ink.darkest >= kGreyInk && ink.darkest < kNoInk && !ink.red; }
inline bool drawnRed(const RowInk& ink) { return ink.red; }

enum class PreviewExit { RunButton, CloseButton, EscapeKey, EnterKey, CaptionCloseBox };

// Asks the main window for the preview through its system menu's command.
void requestPreview(HWND mainWindow);

class PreviewWindow {
 public:
  // The program's open preview, owned by its main window; nullopt (and a failure) when none
  // comes in time.
  static std::optional<PreviewWindow> waitFor(HWND mainWindow);
  // Whether the program has a preview open now.
  static bool isOpen(HWND mainWindow);

  HWND handle() const { return dialog_; }
  HWND list() const;
  std::wstring summary() const;
  bool runEnabled() const;
  int rowCount() const;
  std::vector<std::wstring> columnTitles() const;
  // One cell, read through a buffer of the given size (the list cuts a longer text there).
  std::wstring cell(int row, int column, int capacity = 1024) const;
  std::vector<PreviewRow> rows() const;
  // The row as drawn now, read from the screen.
  RowInk rowInk(int row) const;
  // Waits until the screen shows the row as drawn that way (the system puts what a program drew
  // on the screen a little later); false (and a failure naming the last ink seen) when it does
  // not in time.
  bool waitForRowInk(int row, bool (*drawn)(const RowInk&), const char* what) const;
  // The image the list gives the row's first column: 0 the warning icon, below 0 none.
  int rowImage(int row) const;
  // Waits until the rows shown are those of the rule as the fields now stand (the preview marks
  // it on itself), or until it has closed; false (and a failure) when neither comes in time.
  bool waitUntilUpToDate() const;
  // Waits until the list holds that many rows, for a change that comes from a key posted.
  bool waitForRowCount(int count) const;
  // Changes one of the rule's fields as a user would, and waits for the rows that follow.
  bool type(int id, const std::wstring& text) const;
  bool tick(int id) const;
  bool choose(int id, int index) const;
  // Clicks the middle of a column's header, as a user sorts by it, and waits until the click has
  // been handled.
  void clickColumnHeader(int column) const;
  // Clicks a button and waits for the rows that follow, or for the preview to close.
  bool press(int id) const;
  std::wstring fieldText(int id) const;

  // The rows at these places selected, the first of them focused, and no other.
  void selectRows(const std::vector<int>& places) const;
  // Every row selected at once (one LVM_SETITEMSTATE for all of them).
  void selectAllRows() const;
  // A click on a row's original name, as the mouse sends it, with the keys held that keys names
  // (MK_SHIFT, MK_CONTROL); waits until the list has handled it.
  void clickRow(int row, WPARAM keys = 0) const;
  // Opens the edit over a row's 新しい名前 as a user does (F2 on the row focused, or a double
  // click on it), waiting until it is there; nothing (and a failure) when none comes in time.
  enum class EditOpening { F2, DoubleClick };
  HWND openNameEdit(int row, EditOpening way) const;
  // Types the name into the open edit and ends it with that key (VK_RETURN or VK_ESCAPE), posted
  // through the dialog's own loop as a keystroke is; waits until the edit has gone.
  bool endNameEdit(HWND edit, const std::wstring& name, WPARAM key) const;
  // A key posted to the list, as the keyboard sends it.
  void pressListKey(WPARAM key) const;
  // Waits until the cell shows that text; false (and a failure) when it does not in time.
  bool waitForCell(int row, int column, const std::wstring& text) const;
  // The text put on the clipboard and WM_PASTE sent to the list.
  void paste(const std::wstring& text) const;
  void putOnClipboard(const std::wstring& text) const;
  // The key typed on the list with the modifier held, through the keyboard's own input
  // (SendInput), once the list has the focus and its dialog is in front; false (and a failure)
  // when it does not come to have the keyboard in time.
  bool typeOnList(WORD modifier, WORD key) const;
  // Clicks a button that opens the system's file dialog with that title, types the path into
  // the dialog's file name box and presses its OK, as a user does; waits until the dialog has
  // gone. False (and a failure) when none comes or it stays.
  bool chooseFileThrough(int button, const std::wstring& title, const std::wstring& path) const;
  // The row's check box as the list reads it (LVM_GETITEMSTATE): its state image, 2 ticked,
  // 1 not.
  int checkState(int row) const;
  // A key pressed in the list, and the rows that follow it.
  bool pressInList(UINT key) const;
  // A command of the dialog (a context menu's item), and the rows that follow it.
  bool command(int id) const;
  // Whether another dialog of the program, a message box say, is open over the preview.
  bool boxOpenOverIt() const;
  // The message box the preview itself owns, once it comes, read and closed with OK; nothing
  // (and a failure) when none comes in time.
  std::optional<std::wstring> dismissItsBox() const;

  // Leaves the preview that way and waits until it has gone; false (and a failure) if it stays.
  bool leave(PreviewExit way) const;

 private:
  explicit PreviewWindow(HWND dialog) : dialog_(dialog) {}
  HWND dialog_;
};

const char* exitName(PreviewExit way);
inline void PrintTo(PreviewExit way, std::ostream* out) { *out << exitName(way); }

}  // namespace orvalis::e2e
