/*
 * Finds the preview dialog that a main window owns and works it from another process, with window
 * messages, real keyboard input and pixels read from the screen. requestPreview posts the command,
 * PreviewWindow::waitFor polls until the dialog is there, and the other methods act on the handle
 * it found. Methods that change a field send their message and then wait for a window property
 * that tells when the rows have caught up. List view structures pass through a RemoteBlock,
 * because a pointer into the test's memory means nothing in the program. The polling loops stop at
 * kDeadline and record a test failure.
 */
#include "preview_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "orvalis_process.h"

namespace orvalis::e2e {
namespace {

// In milliseconds, and counted afresh for each sent message and each polling loop, so a method
// that makes several waits can take a multiple of it.
constexpr DWORD kDeadline = 20000;
constexpr DWORD kPollInterval = 20;
// Travels as the wParam of WM_SYSCOMMAND, whose four low bits Windows keeps for itself. 0x0110
// leaves them zero and stays below the system's own SC_ codes, which start at 0xF000.
constexpr UINT kPreviewCommand = 0x0110;
constexpr int kListId = 1101, kSummaryId = 1102;
// rows() reads exactly this many cells per row, so it must follow the list when a column is added
// or removed.
constexpr int kColumns = 4;

struct OwnedDialogSearch {
  HWND owner;
  HWND found;
};

// #32770 is the window class of standard dialogs. A class name too long for the buffer arrives cut
// to 15 characters and still cannot equal it.
bool isVisibleDialog(HWND window) {
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  return std::wstring(className) == L"#32770" && IsWindowVisible(window);
}

// EnumWindows goes on while this returns TRUE and stops at the first match. The title is needed
// besides the owner, because other dialogs can belong to the same main window.
BOOL CALLBACK findPreview(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<OwnedDialogSearch*>(parameter);
  if (GetWindow(window, GW_OWNER) != search->owner || !isVisibleDialog(window) ||
      windowText(window) != L"リネームの設定とプレビュー") {
    return TRUE;
  }
  search->found = window;
  return FALSE;
}

HWND previewOf(HWND mainWindow) {
  OwnedDialogSearch search{mainWindow, nullptr};
  // The result is not looked at: EnumWindows also returns FALSE when the callback stops it, which
  // here means success. A null found says that no preview is open.
  EnumWindows(findPreview, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A block of the program's memory: a list view structure followed by the text buffer it points
// to, written before the message and read back after it.
class RemoteBlock {
 public:
  // Memory is taken in the process that owns the window. The structures written there are laid out
  // as the test compiles them, so test and program must have the same pointer size.
  RemoteBlock(HWND window, std::size_t bytes) : bytes_(bytes) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process_ != nullptr) {
      address_ = static_cast<BYTE*>(
          VirtualAllocEx(process_, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    }
    EXPECT_NE(address_, nullptr) << "cannot reach the program's memory, error " << GetLastError();
  }
  ~RemoteBlock() {
    // MEM_RELEASE demands a size of 0 and frees the whole reservation. It needs the process
    // handle, so the handle is closed after it.
    if (address_ != nullptr) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_ != nullptr) CloseHandle(process_);
  }
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;

  // To be asked before any other member is used: after a failed constructor address_ is null, and
  // at() would give a meaningless address.
  bool ok() const { return address_ != nullptr; }
  BYTE* at(std::size_t offset) const { return address_ + offset; }
  // Writes from the start of the block, where the structure lies. Nothing compares the size with
  // the block's, so the caller has to have asked for enough.
  void write(const void* data, std::size_t size) const {
    WriteProcessMemory(process_, address_, data, size, nullptr);
  }
  void read(void* data, std::size_t size) const { ReadProcessMemory(process_, address_, data, size, nullptr); }
  std::wstring readText(std::size_t offset, std::size_t characters) const {
    std::wstring text(characters, L'\0');
    ReadProcessMemory(process_, address_ + offset, text.data(), characters * sizeof(wchar_t), nullptr);
    // Cuts the text at its first null. If there is none among the characters read, all of them are
    // kept, so a full buffer does not run past its end.
    text.resize(wcsnlen(text.c_str(), characters));
    return text;
  }

 private:
  std::size_t bytes_;
  HANDLE process_ = nullptr;
  BYTE* address_ = nullptr;
};

// Sends a message that fills in a structure holding a text pointer; returns the text.
template <typename Structure>
std::wstring askForText(HWND window, UINT message, WPARAM wParam, Structure structure, int capacity) {
  // One allocation holds both parts: the structure at offset 0 and the text right behind it at
  // sizeof(Structure). Capacity counts characters, so 64 of them add 128 bytes.
  RemoteBlock block(window, sizeof(Structure) + capacity * sizeof(wchar_t));
  if (!block.ok()) return L"<unreadable>";
  // The address is one in the program, valid only there. It has to be set before the structure is
  // written across.
  structure.pszText = reinterpret_cast<wchar_t*>(block.at(sizeof(Structure)));
  structure.cchTextMax = capacity;
  block.write(&structure, sizeof structure);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, message, wParam, reinterpret_cast<LPARAM>(block.at(0)), SMTO_NORMAL, kDeadline,
                      &ignored);
  return block.readText(sizeof(Structure), capacity);
}

}  // namespace

// Posted, so it returns before the program has acted on it; waitFor then picks up the dialog.
void requestPreview(HWND mainWindow) { PostMessageW(mainWindow, WM_SYSCOMMAND, kPreviewCommand, 0); }

// Gives an empty result both when no dialog appears and when its rows do not settle. The second
// case adds no message here, since waitUntilUpToDate has already recorded the failure.
std::optional<PreviewWindow> PreviewWindow::waitFor(HWND mainWindow) {
  const ULONGLONG deadline = GetTickCount64() + kDeadline;
  while (GetTickCount64() < deadline) {
    if (const HWND dialog = previewOf(mainWindow)) {
      // Once it answers, its initialisation (the list's rows, the summary) is done.
      DWORD_PTR ignored = 0;
      SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_NORMAL, kDeadline, &ignored);
      const PreviewWindow preview(dialog);
      // Its first rows are made on its planner's thread, after it has opened.
      if (!preview.waitUntilUpToDate()) return std::nullopt;
      return preview;
    }
    Sleep(kPollInterval);
  }
  ADD_FAILURE() << "no preview appeared";
  return std::nullopt;
}

bool PreviewWindow::waitUntilUpToDate() const {
  const ULONGLONG deadline = GetTickCount64() + kDeadline;
  while (GetTickCount64() < deadline && IsWindow(dialog_)) {
    // The property belongs to the dialog's window, so it can be read from this process without a
    // message. Only the value 1 counts as up to date; a missing property reads as null and keeps
    // the loop waiting.
    if (GetPropW(dialog_, L"OrvalisPreviewUpToDate") == reinterpret_cast<HANDLE>(1)) return true;
    Sleep(kPollInterval);
  }
  // A preview that has closed (実行 ran) has no rows to wait for.
  if (!IsWindow(dialog_)) return true;
  ADD_FAILURE() << "the preview's rows did not follow its fields in time";
  return false;
}

bool PreviewWindow::waitForRowCount(int count) const {
  // The count is reached before the rows are necessarily final, which is why waitUntilUpToDate
  // still follows. Both must succeed for a true result.
  const ULONGLONG deadline = GetTickCount64() + kDeadline;
  while (GetTickCount64() < deadline && rowCount() != count) Sleep(kPollInterval);
  EXPECT_EQ(rowCount(), count) << "the preview's rows did not come in time";
  return rowCount() == count && waitUntilUpToDate();
}

// Replaces the whole text of the field. WM_SETTEXT is a message whose string Windows carries
// across processes itself, so no RemoteBlock is needed. It is sent rather than posted, so that the
// wait starts after the control has taken the text.
bool PreviewWindow::type(int id, const std::wstring& text) const {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(GetDlgItem(dialog_, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL,
                      kDeadline, &ignored);
  return waitUntilUpToDate();
}

bool PreviewWindow::tick(int id) const {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(GetDlgItem(dialog_, id), BM_CLICK, 0, 0, SMTO_NORMAL, kDeadline, &ignored);
  return waitUntilUpToDate();
}

// A list's selection set by its message says nothing to the dialog: the notification a click
// sends follows it.
bool PreviewWindow::choose(int id, int index) const {
  const HWND box = GetDlgItem(dialog_, id);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(box, CB_SETCURSEL, index, 0, SMTO_NORMAL, kDeadline, &ignored);
  SendMessageTimeoutW(dialog_, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box), SMTO_NORMAL,
                      kDeadline, &ignored);
  return waitUntilUpToDate();
}

// Sent, so the button's handler runs before this returns. A button that opens a modal dialog would
// hold the call until that closes or kDeadline passes; chooseFileThrough posts its click for that
// reason. A button that closes the preview is fine, as waitUntilUpToDate accepts a window that has
// gone.
bool PreviewWindow::press(int id) const {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(GetDlgItem(dialog_, id), BM_CLICK, 0, 0, SMTO_NORMAL, kDeadline, &ignored);
  return waitUntilUpToDate();
}

// Finds the middle of a header cell by adding up the widths before it. With widths 100 and 80,
// column 1 is clicked at x = 100 + 80 / 2 = 140.
void PreviewWindow::clickColumnHeader(int column) const {
  const HWND header = reinterpret_cast<HWND>(SendMessageW(list(), LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  int x = 0;
  for (int before = 0; before < column; ++before) {
    x += static_cast<int>(SendMessageW(list(), LVM_GETCOLUMNWIDTH, before, 0));
  }
  x += static_cast<int>(SendMessageW(list(), LVM_GETCOLUMNWIDTH, column, 0)) / 2;
  RECT client{};
  GetClientRect(header, &client);
  const LPARAM at = MAKELPARAM(x, client.bottom / 2);
  PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(header, WM_LBUTTONUP, 0, at);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(header, WM_NULL, 0, 0, SMTO_NORMAL, kDeadline, &ignored);
  SendMessageTimeoutW(dialog_, WM_NULL, 0, 0, SMTO_NORMAL, kDeadline, &ignored);
}

std::wstring PreviewWindow::fieldText(int id) const { return windowText(GetDlgItem(dialog_, id)); }

void PreviewWindow::selectRows(const std::vector<int>& places) const {
  RemoteBlock block(list(), sizeof(LVITEMW));
  ASSERT_TRUE(block.ok());
  DWORD_PTR ignored = 0;
  // Both bits are in the mask, so each call sets or clears selection and focus together for its
  // row. The block can be reused because each message is sent and waited for before the next
  // write.
  const auto set = [&](int place, UINT state) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = state;
    block.write(&item, sizeof item);
    SendMessageTimeoutW(list(), LVM_SETITEMSTATE, static_cast<WPARAM>(place), reinterpret_cast<LPARAM>(block.at(0)),
                        SMTO_NORMAL, kDeadline, &ignored);
  };
  set(-1, 0);
  // The call before this one used index -1, which stands for every row, to clear the old
  // selection. Now the first place gets the focus too: {2, 5} leaves row 2 selected and focused
  // and row 5 only selected. An empty list leaves nothing selected.
  for (std::size_t i = 0; i < places.size(); ++i) set(places[i], LVIS_SELECTED | (i == 0 ? LVIS_FOCUSED : 0));
}

void PreviewWindow::selectAllRows() const {
  RemoteBlock block(list(), sizeof(LVITEMW));
  ASSERT_TRUE(block.ok());
  LVITEMW item{};
  // The focus bit is left out of the mask, so the focused row stays as it is while index -1
  // selects every row.
  item.stateMask = LVIS_SELECTED;
  item.state = LVIS_SELECTED;
  block.write(&item, sizeof item);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(list(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(block.at(0)),
                      SMTO_NORMAL, kDeadline, &ignored);
}

void PreviewWindow::clickRow(int row, WPARAM keys) const {
  RemoteBlock block(list(), sizeof(RECT));
  ASSERT_TRUE(block.ok());
  // LVM_GETITEMRECT uses the rectangle both ways: left carries the part wanted on the way in, and
  // the answer overwrites it. That is why the structure is written first and read back afterwards.
  RECT bounds{LVIR_BOUNDS, 0, 0, 0};
  block.write(&bounds, sizeof bounds);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(list(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(block.at(0)),
                      SMTO_NORMAL, kDeadline, &ignored);
  block.read(&bounds, sizeof bounds);
  // A point 40 pixels into the row and halfway down it: a row from 100 to 120 is clicked at y =
  // 110.
  const LPARAM at = MAKELPARAM(bounds.left + 40, (bounds.top + bounds.bottom) / 2);
  // Posted, because a list view can wait inside its press handler for the release, which a sent
  // press would hold back. The keys are only flags in the message, such as MK_CONTROL; the
  // keyboard state itself does not change.
  PostMessageW(list(), WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
  PostMessageW(list(), WM_LBUTTONUP, keys, at);
  SendMessageTimeoutW(list(), WM_NULL, 0, 0, SMTO_NORMAL, kDeadline, &ignored);
}

HWND PreviewWindow::openNameEdit(int row, EditOpening way) const {
  // F2 carries no row of its own and acts on the focused one, so the row is selected and focused
  // first.
  selectRows({row});
  if (way == EditOpening::F2) {
    PostMessageW(list(), WM_KEYDOWN, VK_F2, 1);
    PostMessageW(list(), WM_KEYUP, VK_F2, 1);
  } else {
    RemoteBlock block(list(), sizeof(RECT));
    if (!block.ok()) return nullptr;
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    block.write(&bounds, sizeof bounds);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(list(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(block.at(0)),
                        SMTO_NORMAL, kDeadline, &ignored);
    block.read(&bounds, sizeof bounds);
    const LPARAM at = MAKELPARAM(bounds.left + 40, (bounds.top + bounds.bottom) / 2);
    PostMessageW(list(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(list(), WM_LBUTTONUP, 0, at);
    // Windows makes double clicks out of real mouse input, not out of posted messages. The second
    // press therefore has to be posted as WM_LBUTTONDBLCLK, after a complete first click.
    PostMessageW(list(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(list(), WM_LBUTTONUP, 0, at);
  }
  const ULONGLONG deadline = GetTickCount64() + kDeadline;
  for (;;) {
    // The edit is looked for as a direct child of the list and must be visible. The look comes
    // before the deadline test, so at least one is made.
    const HWND edit = FindWindowExW(list(), nullptr, L"Edit", nullptr);
    if (edit != nullptr && IsWindowVisible(edit)) return edit;
    if (GetTickCount64() >= deadline) break;
    Sleep(kPollInterval);
  }
  ADD_FAILURE() << "no edit opened over the row";
  return nullptr;
}

// The text is set whichever key ends the edit; the key alone decides what becomes of it. True
// means that the edit has gone, not that the name was accepted.
bool PreviewWindow::endNameEdit(HWND edit, const std::wstring& name, WPARAM key) const {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()), SMTO_NORMAL, kDeadline, &ignored);
  PostMessageW(edit, WM_KEYDOWN, key, 1);
  PostMessageW(edit, WM_KEYUP, key, 1);
  const ULONGLONG deadline = GetTickCount64() + kDeadline;
  while (IsWindow(edit) && GetTickCount64() < deadline) Sleep(kPollInterval);
  EXPECT_FALSE(IsWindow(edit)) << "the edit stayed open";
  // The edit can vanish while its handler is still running. An answer from the dialog shows that
  // its thread takes messages again.
  SendMessageTimeoutW(dialog_, WM_NULL, 0, 0, SMTO_NORMAL, kDeadline, &ignored);
  return !IsWindow(edit);
}

// Posted, so the keys pass through the program's message loop, and nothing is waited for.
// pressInList instead sends them straight to the list's window procedure and waits for the rows.
void PreviewWindow::pressListKey(WPARAM key) const {
  PostMessageW(list(), WM_KEYDOWN, key, 1);
  PostMessageW(list(), WM_KEYUP, key, 1);
}

// Uses real input, because posted key messages do not change the modifier state that GetKeyState
// reports. Real input goes to whatever window has the keyboard, so the foreground window and the
// focus are both checked before a key is sent.
bool PreviewWindow::typeOnList(WORD modifier, WORD key) const {
  // The focus moved by the dialog's own thread, as a click on the list would move it.
  PostMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(list()), TRUE);
  const DWORD thread = GetWindowThreadProcessId(dialog_, nullptr);
  const ULONGLONG deadline = GetTickCount64() + kDeadline;
  for (;;) {
    // Asked for again on every round, since Windows may refuse to change the foreground window.
    SetForegroundWindow(dialog_);
    GUITHREADINFO focus{};
    focus.cbSize = sizeof focus;
    if (GetForegroundWindow() == dialog_ && GetGUIThreadInfo(thread, &focus) && focus.hwndFocus == list()) break;
    if (GetTickCount64() >= deadline) {
      ADD_FAILURE() << "the list did not come to have the keyboard in time";
      return false;
    }
    Sleep(kPollInterval);
  }
  INPUT keys[4] = {};
  // The first two entries are presses and the last two releases: Ctrl with A becomes Ctrl down, A
  // down, A up, Ctrl up. Ending with the modifier's release keeps it from staying down for later
  // input.
  const WORD order[4] = {modifier, key, key, modifier};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = order[i];
    keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
  }
  // SendInput returns the number of events it queued. True therefore means that the keys are on
  // their way, not that the list has handled them.
  const bool sent = SendInput(4, keys, sizeof(INPUT)) == 4;
  EXPECT_TRUE(sent) << "SendInput failed: " << GetLastError();
  return sent;
}

void PreviewWindow::putOnClipboard(const std::wstring& text) const {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // Counts the closing null, which CF_UNICODETEXT needs: "ab" takes 3 characters, 6 bytes.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
  ASSERT_NE(data, nullptr);
  std::memcpy(GlobalLock(data), text.c_str(), bytes);
  GlobalUnlock(data);
  // Once the clipboard takes the block, the system owns it, so it is not freed here.
  SetClipboardData(CF_UNICODETEXT, data);
  CloseClipboard();
}

bool PreviewWindow::waitForCell(int row, int column, const std::wstring& text) const {
  const ULONGLONG deadline = GetTickCount64() + kDeadline;
  while (GetTickCount64() < deadline && cell(row, column) != text) Sleep(kPollInterval);
  EXPECT_EQ(cell(row, column), text) << "the cell did not come to show it in time";
  return cell(row, column) == text;
}

namespace {

struct TitledSearch {
  HWND owner;
  // Points at the caller's string, which must outlive the enumeration.
  const std::wstring* title;
  HWND found;
};

BOOL CALLBACK findTitledDialog(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<TitledSearch*>(parameter);
  if (GetWindow(window, GW_OWNER) != search->owner || !isVisibleDialog(window) || windowText(window) != *search->title) {
    return TRUE;
  }
  search->found = window;
  return FALSE;
}

// The file name box: the edit of the dialog's file name combo box (cmb13) in the Explorer-style
// dialog, the edit edt1 in the older one.
HWND fileNameBox(HWND dialog) {
  if (const HWND combo = GetDlgItem(dialog, 0x47c); combo != nullptr) {
    // FindWindowExW looks at direct children only. Without an edit there, the combo box itself
    // takes the text.
    if (const HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr); edit != nullptr) return edit;
    return combo;
  }
  return GetDlgItem(dialog, 0x480);
}

}  // namespace

bool PreviewWindow::chooseFileThrough(int button, const std::wstring& title, const std::wstring& path) const {
  // Posted: the click does not come back until the file dialog it opens has closed.
  PostMessageW(GetDlgItem(dialog_, button), BM_CLICK, 0, 0);
  TitledSearch search{dialog_, &title, nullptr};
  const ULONGLONG deadline = GetTickCount64() + kDeadline;
  while (GetTickCount64() < deadline) {
    // The callback writes only on a match, so a handle from the round before would otherwise
    // remain after its dialog had gone.
    search.found = nullptr;
    EnumWindows(findTitledDialog, reinterpret_cast<LPARAM>(&search));
    // A dialog can be visible before its controls exist, so the search goes on until the name box
    // is there as well.
    if (search.found != nullptr && fileNameBox(search.found) != nullptr) break;
    Sleep(kPollInterval);
  }
  if (search.found == nullptr) {
    ADD_FAILURE() << "no file dialog came";
    return false;
  }
  const HWND box = fileNameBox(search.found);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()), SMTO_NORMAL, kDeadline, &ignored);
  // The wait below still runs on the deadline set before the search, so opening and closing share
  // one limit. A path the dialog refuses leaves it open and ends as a failure.
  PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(search.found, IDOK)));
  while (IsWindow(search.found) && GetTickCount64() < deadline) Sleep(kPollInterval);
  EXPECT_FALSE(IsWindow(search.found)) << "the file dialog stayed open";
  return !IsWindow(search.found);
}

// Overwrites the clipboard that the whole desktop shares. It returns without waiting for the rows,
// so a test follows it with a wait such as waitForRowCount.
void PreviewWindow::paste(const std::wstring& text) const {
  putOnClipboard(text);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(list(), WM_PASTE, 0, 0, SMTO_NORMAL, kDeadline, &ignored);
}

bool PreviewWindow::isOpen(HWND mainWindow) { return previewOf(mainWindow) != nullptr; }

HWND PreviewWindow::list() const { return GetDlgItem(dialog_, kListId); }

std::wstring PreviewWindow::summary() const { return windowText(GetDlgItem(dialog_, kSummaryId)); }

bool PreviewWindow::runEnabled() const { return IsWindowEnabled(GetDlgItem(dialog_, IDOK)) != FALSE; }

int PreviewWindow::checkState(int row) const {
  const auto state = static_cast<UINT>(SendMessageW(list(), LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
  // The state image index lies in bits 12 to 15, so 0x2000 gives 2. In a list with check boxes 1
  // is unticked, 2 is ticked and 0 means that the row has no box.
  return static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12);
}

bool PreviewWindow::pressInList(UINT key) const {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(list(), WM_KEYDOWN, key, 1, SMTO_NORMAL, kDeadline, &ignored);
  // This lParam has a repeat count of 1 and the two top bits set, which mark a key that was down
  // and is now released.
  SendMessageTimeoutW(list(), WM_KEYUP, key, 0xC0000001, SMTO_NORMAL, kDeadline, &ignored);
  return waitUntilUpToDate();
}

bool PreviewWindow::command(int id) const {
  DWORD_PTR ignored = 0;
  // A zero high word and a zero lParam are what a menu choice looks like, so the command arrives
  // without a menu being opened.
  SendMessageTimeoutW(dialog_, WM_COMMAND, MAKEWPARAM(id, 0), 0, SMTO_NORMAL, kDeadline, &ignored);
  return waitUntilUpToDate();
}

int PreviewWindow::rowCount() const { return static_cast<int>(SendMessageW(list(), LVM_GETITEMCOUNT, 0, 0)); }

std::vector<std::wstring> PreviewWindow::columnTitles() const {
  std::vector<std::wstring> titles;
  for (int column = 0;; ++column) {
    LVCOLUMNW header{};
    header.mask = LVCF_TEXT;
    // A column past the last one leaves the buffer as it was: empty.
    const std::wstring title = askForText(list(), LVM_GETCOLUMNW, column, header, 64);
    // The limit is tested before the title is stored, so at most 16 come back. It also ends the
    // loop when askForText keeps returning "<unreadable>", which is never empty. An untitled
    // column ends the list early.
    if (title.empty() || column >= 16) break;
    titles.push_back(title);
  }
  return titles;
}

std::wstring PreviewWindow::cell(int row, int column, int capacity) const {
  LVITEMW item{};
  // Column 0 is the item itself and higher numbers are its subitems. The row goes in wParam, not
  // in the structure.
  item.iSubItem = column;
  return askForText(list(), LVM_GETITEMTEXTW, row, item, capacity);
}

std::vector<PreviewRow> PreviewWindow::rows() const {
  std::vector<PreviewRow> rows;
  for (int row = 0, count = rowCount(); row < count; ++row) {
    PreviewRow cells;
    // Room for 32767 characters and the null, so that a long path is not cut. Each cell allocates
    // and frees its own block in the program, so 100 rows cost 400 such round trips.
    for (int column = 0; column < kColumns; ++column) cells.push_back(cell(row, column, 32768));
    rows.push_back(cells);
  }
  return rows;
}

// Measures what the screen shows, so the row must be scrolled into view and no other window may
// cover it. Without a usable rectangle the result keeps its initial values.
RowInk PreviewWindow::rowInk(int row) const {
  RowInk ink;
  RemoteBlock block(list(), sizeof(RECT));
  if (!block.ok()) return ink;
  RECT bounds{LVIR_BOUNDS, 0, 0, 0};
  block.write(&bounds, sizeof bounds);
  DWORD_PTR ignored = 0;
  // Everything asked of the list before is drawn first.
  RedrawWindow(list(), nullptr, nullptr, RDW_UPDATENOW);
  SendMessageTimeoutW(list(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(block.at(0)), SMTO_NORMAL, kDeadline,
                      &ignored);
  block.read(&bounds, sizeof bounds);
  // Leaves out the first column, then clips to the visible width: bounds from 0 to 500, a first
  // column of 60 and a client width of 400 leave 340 pixels.
  bounds.left += static_cast<LONG>(SendMessageW(list(), LVM_GETCOLUMNWIDTH, 0, 0));
  RECT client{};
  GetClientRect(list(), &client);
  bounds.right = std::min(bounds.right, client.right);
  // Two points, because the rectangle is converted as its two corners.
  MapWindowPoints(list(), nullptr, reinterpret_cast<POINT*>(&bounds), 2);
  const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  if (width <= 0 || height <= 0) return ink;
  // The screen, not the window: another process's window cannot be asked to draw into our DC.
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, bounds.left, bounds.top, SRCCOPY);
  // GetDIBits requires that the bitmap is not selected into a device context.
  SelectObject(memory, previous);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<RGBQUAD> pixels(static_cast<std::size_t>(width) * height);
  if (GetDIBits(memory, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS) == height) {
    for (const RGBQUAD& pixel : pixels) {
      // Brightness is the plain mean of the three channels: (200, 30, 40) gives 90.
      ink.darkest = std::min(ink.darkest, (pixel.rgbRed + pixel.rgbGreen + pixel.rgbBlue) / 3);
      // Red has to exceed the stronger of the other two by more than 80. (200, 30, 40) passes, as
      // 200 > 120, while white and greys never do.
      if (pixel.rgbRed > std::max(pixel.rgbGreen, pixel.rgbBlue) + 80) ink.red = true;
    }
  }
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ink;
}

// Polls because drawing lags behind the list's data. The first measurement comes before any sleep,
// and the text in what completes the failure message.
bool PreviewWindow::waitForRowInk(int row, bool (*drawn)(const RowInk&), const char* what) const {
  const ULONGLONG deadline = GetTickCount64() + kDeadline;
  RowInk ink = rowInk(row);
  while (!drawn(ink) && GetTickCount64() < deadline) {
    Sleep(kPollInterval);
    ink = rowInk(row);
  }
  EXPECT_TRUE(drawn(ink)) << "row " << row << " not drawn " << what << ": darkest " << ink.darkest << (ink.red ? ", red" : "");
  return drawn(ink);
}

int PreviewWindow::rowImage(int row) const {
  RemoteBlock block(list(), sizeof(LVITEMW));
  if (!block.ok()) return -100;
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  // A value the list does not use: images count from 0, and I_IMAGECALLBACK and I_IMAGENONE are -1
  // and -2. Reading -100 back shows that no image was filled in.
  item.iImage = -100;
  block.write(&item, sizeof item);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(list(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(block.at(0)), SMTO_NORMAL, kDeadline, &ignored);
  block.read(&item, sizeof item);
  return item.iImage;
}

// Answers for this moment, without waiting. It goes by process rather than by owner, so any
// visible dialog of the program besides the main window and the preview counts.
bool PreviewWindow::boxOpenOverIt() const {
  struct Search {
    DWORD processId;
    HWND mainWindow, preview;
    bool found;
  } search{0, GetWindow(dialog_, GW_OWNER), dialog_, false};
  GetWindowThreadProcessId(dialog_, &search.processId);
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto* s = reinterpret_cast<Search*>(parameter);
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        if (processId != s->processId || window == s->mainWindow || window == s->preview ||
            !isVisibleDialog(window)) {
          return TRUE;
        }
        s->found = true;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::optional<std::wstring> PreviewWindow::dismissItsBox() const {
  const ULONGLONG deadline = GetTickCount64() + kDeadline;
  while (GetTickCount64() < deadline) {
    OwnedDialogSearch search{dialog_, nullptr};
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
          auto* s = reinterpret_cast<OwnedDialogSearch*>(parameter);
          // Only dialogs owned by the preview itself match, a narrower test than in boxOpenOverIt.
          // The title is not checked, so the first such dialog is read and dismissed.
          if (GetWindow(window, GW_OWNER) != s->owner || !isVisibleDialog(window)) return TRUE;
          s->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return readAndDismiss(search.found).text;
    Sleep(kPollInterval);
  }
  ADD_FAILURE() << "no message box over the preview";
  return std::nullopt;
}

// Every way out is posted, so work that the program does before closing cannot block the call. The
// wait for the window to go follows.
bool PreviewWindow::leave(PreviewExit way) const {
  const UINT scanEscape = MapVirtualKeyW(VK_ESCAPE, MAPVK_VK_TO_VSC);
  const UINT scanEnter = MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC);
  switch (way) {
    case PreviewExit::RunButton:
      PostMessageW(GetDlgItem(dialog_, IDOK), BM_CLICK, 0, 0);
      break;
    case PreviewExit::CloseButton:
      PostMessageW(GetDlgItem(dialog_, IDCANCEL), BM_CLICK, 0, 0);
      break;
    // To the list, which has the keyboard focus, as the key itself would go.
    case PreviewExit::EscapeKey:
      // The lParam carries a repeat count of 1 and the scan code from bit 16; the release adds the
      // two top bits. With scan code 1 for Escape that makes 0x00010001, then 0xC0010001.
      PostMessageW(list(), WM_KEYDOWN, VK_ESCAPE, 1 | (scanEscape << 16));
      PostMessageW(list(), WM_KEYUP, VK_ESCAPE, 1 | (scanEscape << 16) | 0xC0000000u);
      break;
    case PreviewExit::EnterKey:
      PostMessageW(list(), WM_KEYDOWN, VK_RETURN, 1 | (scanEnter << 16));
      PostMessageW(list(), WM_KEYUP, VK_RETURN, 1 | (scanEnter << 16) | 0xC0000000u);
      break;
    case PreviewExit::CaptionCloseBox:
      PostMessageW(dialog_, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
  }
  const ULONGLONG deadline = GetTickCount64() + kDeadline;
  while (IsWindow(dialog_) && GetTickCount64() < deadline) Sleep(kPollInterval);
  EXPECT_FALSE(IsWindow(dialog_)) << "the preview did not close (" << exitName(way) << ")";
  return !IsWindow(dialog_);
}

const char* exitName(PreviewExit way) {
  switch (way) {
    case PreviewExit::RunButton: return "run button";
    case PreviewExit::CloseButton: return "close button";
    case PreviewExit::EscapeKey: return "Escape";
    case PreviewExit::EnterKey: return "Enter";
    case PreviewExit::CaptionCloseBox: return "caption close box";
  }
  // Reached only by a value outside the enumeration. With no default case, a compiler can warn
  // when a new way out has no name here.
  return "?";
}

}  // namespace orvalis::e2e
