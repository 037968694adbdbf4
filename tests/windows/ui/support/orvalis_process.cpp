/*
 * Starts a copied program, finds its windows from outside and works them with window messages.
 * start launches the copy and polls until visibleDialogOf finds the main window; control then
 * looks identifiers up in that window, so start must have succeeded before fields are read or set.
 * Dialogs over it are not stored but searched for anew, told apart by the controls they hold.
 * Actions that may lead to a modal box are posted and followed by a polling wait, while reads are
 * sent because they need the answer. process_ keeps the handles until the destructor closes them.
 */
#include "orvalis_process.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>

#include "support/child_process.h"

namespace orvalis::e2e {
namespace {

constexpr DWORD kWindowDeadline = 20000;
constexpr DWORD kPollInterval = 20;
// Wine's message boxes, like Windows', keep the message in a static control with this id and
// the icon in one with this id.
constexpr int kMessageBoxTextId = 0xFFFF;
constexpr int kMessageBoxIconId = 0x0440;
// A control only the main window has, and one only the progress dialog has.
constexpr int kFolderBoxId = 1001;
constexpr int kProgressBarId = 1201;
constexpr int kPreviewListId = 1101;

std::wstring className(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// Which of the program's dialogs a search is after: the main window (the first that has the
// folder box), the progress dialog, the preview, or any other (a message box or the preset-name
// dialog). The preview stays open under the boxes it leads to, so it must never pass for one.
enum class DialogKind { Main, Progress, Preview, Other };

// Carried through EnumWindows as its LPARAM: the first three fields say what to look for, and
// findDialog fills in found, which stays null when nothing matches.
struct DialogSearch {
  DWORD processId;
  HWND except;
  DialogKind kind;
  HWND found;
};

// Tells dialogs apart by a control each one holds, not by caption. A dialog with none of the three
// marker controls counts as Other, so a new kind of dialog would be taken for a message box until
// it gets a marker here.
DialogKind kindOf(HWND dialog) {
  if (GetDlgItem(dialog, kFolderBoxId) != nullptr) return DialogKind::Main;
  if (GetDlgItem(dialog, kProgressBarId) != nullptr) return DialogKind::Progress;
  if (GetDlgItem(dialog, kPreviewListId) != nullptr) return DialogKind::Preview;
  return DialogKind::Other;
}

// Called for each top-level window; TRUE goes on to the next, FALSE ends the search at the first
// match. The process check comes first, so the later checks run on the program's own windows
// alone.
BOOL CALLBACK findDialog(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<DialogSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || window == search->except) return TRUE;
  if (!IsWindowVisible(window) || className(window) != L"#32770") return TRUE;
  if (kindOf(window) != search->kind) return TRUE;
  search->found = window;
  return FALSE;
}

// With the default kind this finds message boxes and the like, never the progress dialog or the
// preview. A null except excludes nothing, which start needs while the main window is still
// unknown.
HWND visibleDialogOf(DWORD processId, HWND except, DialogKind kind = DialogKind::Other) {
  DialogSearch search{processId, except, kind, nullptr};
  EnumWindows(findDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring builtProgram() { return hostPathToWindows(ORVALIS_EXE); }

}  // namespace

// WM_GETTEXT is sent because GetWindowTextW does not fetch the text of a control in another
// process; the system carries the buffer across for this message. A null window gives an empty
// string.
std::wstring windowText(HWND window) {
  wchar_t text[1024] = {};
  SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
  return text;
}

MessageBoxSeen readAndDismiss(HWND box) { return readAndAnswer(box, IDOK); }

// Everything is read before the button is pressed, since the box and its controls are gone
// afterwards.
MessageBoxSeen readAndAnswer(HWND box, int button) {
  MessageBoxSeen seen;
  seen.caption = windowText(box);
  seen.text = windowText(GetDlgItem(box, kMessageBoxTextId));
  const HWND icon = GetDlgItem(box, kMessageBoxIconId);
  seen.hasIcon = icon != nullptr && SendMessageW(icon, STM_GETICON, 0, 0) != 0;
  for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
    const HWND shown = GetDlgItem(box, id);
    if (shown == nullptr || !IsWindowVisible(shown)) continue;
    seen.buttons.push_back(id);
    // A message box marks its default button by the style alone, not by DM_SETDEFID.
    if ((GetWindowLongW(shown, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) seen.defaultButton = id;
  }
  // Posted, so the wait below keeps its own deadline even if the answer sets off long work or
  // another box. The command goes to the box itself, whether or not it shows such a button;
  // seen.buttons tells which ones it had.
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
  const ULONGLONG deadline = GetTickCount64() + kWindowDeadline;
  while (IsWindow(box) && GetTickCount64() < deadline) Sleep(kPollInterval);
  if (IsWindow(box)) ADD_FAILURE() << "the message box did not close";
  return seen;
}

std::wstring hostPathToWindows(const std::string& hostPath) {
  // Widens byte by byte, which suits ASCII paths. "/tmp/a" becomes "Z:\tmp\a", while "C:\a" does
  // not start with a slash and an empty path has nothing to map, so both come back unchanged.
  std::wstring path(hostPath.begin(), hostPath.end());
  if (path.empty() || path[0] != L'/') return path;
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  return L"Z:" + path;
}

OrvalisProcess::OrvalisProcess(const std::wstring& programFolder)
    : programFolder_(programFolder), program_(programFolder + L"\\orvalis.exe") {
  // TRUE makes the copy fail if the file already exists, so each object needs a folder without an
  // orvalis.exe. EXPECT rather than ASSERT, because a constructor cannot use the return that
  // ASSERT makes.
  EXPECT_TRUE(CopyFileW(builtProgram().c_str(), program_.c_str(), TRUE))
      << "cannot copy the program, error " << GetLastError();
}

OrvalisProcess::~OrvalisProcess() {
  // Null when start was never called or could not create the process: there is nothing to end or
  // close.
  if (process_.hProcess == nullptr) return;
  // A wait of zero only asks whether the process still runs. TerminateProcess returns before the
  // process has gone, hence the second wait, after which its files are normally free to be
  // deleted.
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.hProcess, 255);
    WaitForSingleObject(process_.hProcess, 5000);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

std::wstring OrvalisProcess::settingsFile() const { return programFolder_ + L"\\orvalis.ini"; }

void OrvalisProcess::writeSettings(const std::vector<std::wstring>& lines) const {
  // The byte order mark makes the profile functions read the file as UTF-16 instead of the ANSI
  // code page.
  std::wstring content = L"\xFEFF";
  for (const std::wstring& line : lines) content += line + L"\r\n";
  const HANDLE file = CreateFileW(settingsFile().c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // Leaves the function on failure, so WriteFile never gets an invalid handle.
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, content.data(), static_cast<DWORD>(content.size() * sizeof(wchar_t)), &written,
            nullptr);
  CloseHandle(file);
}

std::wstring OrvalisProcess::setting(const std::wstring& key) const {
  return setting(L"SystemSetting", key);
}

std::wstring OrvalisProcess::setting(const std::wstring& section, const std::wstring& key) const {
  wchar_t value[1024] = {};
  // A missing file, section or key all give "<missing>", while a key with no value gives an empty
  // string. The full path matters: a bare file name would be looked up in the Windows folder.
  GetPrivateProfileStringW(section.c_str(), key.c_str(), L"<missing>", value, 1024,
                           settingsFile().c_str());
  return value;
}

bool OrvalisProcess::start() { return start(L""); }

bool OrvalisProcess::start(const std::wstring& arguments) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // The quotes keep a folder name with spaces from splitting the program's name in two.
  std::wstring commandLine = L"\"" + program_ + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  if (!orvalis::testing::startChildProcess(program_, commandLine, false, 0, programFolder_.c_str(), startup,
                                  process_)) {
    ADD_FAILURE() << "cannot start the program, error " << GetLastError();
    // Cleared so that the destructor, waitForExit and kill see a null handle and do nothing.
    process_ = PROCESS_INFORMATION{};
    return false;
  }
  const ULONGLONG deadline = GetTickCount64() + kWindowDeadline;
  while (GetTickCount64() < deadline) {
    mainWindow_ = visibleDialogOf(process_.dwProcessId, nullptr, DialogKind::Main);
    if (mainWindow_ != nullptr) {
      // The window can be visible before its start-up work is over; waiting here lets callers use
      // its controls at once.
      waitUntilIdle();
      return true;
    }
    // Serves as the pause between two looks and as the check for an early end: it returns at once
    // if the program exits, so a crash at start does not cost the whole 20 seconds.
    if (WaitForSingleObject(process_.hProcess, kPollInterval) == WAIT_OBJECT_0) break;
  }
  ADD_FAILURE() << "the main window did not appear";
  return false;
}

HWND OrvalisProcess::control(int id) const { return GetDlgItem(mainWindow_, id); }

void OrvalisProcess::setText(int id, const std::wstring& text) const {
  SendMessageW(control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring OrvalisProcess::text(int id) const { return windowText(control(id)); }

// Sent, so it returns after the click's handler has run. A handler that opened a modal box would
// hold the test here; press is for those.
void OrvalisProcess::tick(int id) const { SendMessageW(control(id), BM_CLICK, 0, 0); }

bool OrvalisProcess::isTicked(int id) const {
  return SendMessageW(control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void OrvalisProcess::press(int id) const { PostMessageW(control(id), BM_CLICK, 0, 0); }

std::vector<std::wstring> OrvalisProcess::listEntries(int id) const {
  std::vector<std::wstring> entries;
  const HWND box = control(id);
  const LRESULT count = SendMessageW(box, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessageW(box, CB_GETLBTEXTLEN, i, 0);
    // CB_GETLBTEXT writes a terminating zero as well, so "abc" (length 3) needs 4 characters and
    // is then cut back to 3. A negative length is CB_ERR, for which no room is made.
    std::wstring entry(length < 0 ? 0 : length + 1, L'\0');
    SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(entry.empty() ? 0 : length);
    entries.push_back(entry);
  }
  return entries;
}

void OrvalisProcess::choose(int id, int index) const {
  const HWND box = control(id);
  SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
  // Setting the selection by message sends the program no notification; the Enter key that closes
  // the open list does.
  SendMessageW(box, CB_SETCURSEL, index, 0);
  pressKey(id, VK_RETURN);
  // The box tells the window of the choice before it closes its list; a sent message could be
  // answered before the posted key is even read.
  const ULONGLONG deadline = GetTickCount64() + kWindowDeadline;
  while (SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) && GetTickCount64() < deadline) {
    Sleep(kPollInterval);
  }
  EXPECT_FALSE(SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0)) << "the list did not close";
  waitUntilIdle();
}

void OrvalisProcess::click(int id, int index) const {
  const HWND box = control(id);
  SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
  // The open list is a window of its own, on the desktop, of the class ComboLBox.
  HWND list = nullptr;
  // Other programs may have such lists too, so the walk goes through all of them and keeps one
  // that is visible and belongs to this process.
  for (HWND candidate = FindWindowExW(nullptr, nullptr, L"ComboLBox", nullptr); candidate != nullptr;
       candidate = FindWindowExW(nullptr, candidate, L"ComboLBox", nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(candidate, &owner);
    if (owner == process_.dwProcessId && IsWindowVisible(candidate)) list = candidate;
  }
  ASSERT_NE(list, nullptr) << "the list did not open";
  const LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
  const LRESULT height = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
  // A point inside the entry's row, in the list's client coordinates: with index 5, top entry 2
  // and rows 16 high, y is (5 - 2) * 16 + 8 = 56. The entry must be within the part of the list
  // that shows without scrolling.
  const LPARAM at = MAKELPARAM(5, static_cast<int>((index - top) * height + height / 2));
  PostMessageW(list, WM_MOUSEMOVE, 0, at);
  PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(list, WM_LBUTTONUP, 0, at);
  const ULONGLONG deadline = GetTickCount64() + kWindowDeadline;
  while (SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) && GetTickCount64() < deadline) {
    Sleep(kPollInterval);
  }
  EXPECT_FALSE(SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0)) << "the list did not close";
  waitUntilIdle();
}

void OrvalisProcess::pressKey(int id, WORD virtualKey) const {
  HWND target = control(id);
  // An editable combo box takes keys in its inner Edit window. A control without such a child gets
  // the key itself.
  if (const HWND edit = FindWindowExW(target, nullptr, L"Edit", nullptr)) target = edit;
  const UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  // The low word is the repeat count and the scan code starts at bit 16; the key-up also sets bits
  // 30 and 31 (was down, now released). Escape, scan code 1, gives 0x00010001 and then 0xC0010001.
  PostMessageW(target, WM_KEYDOWN, virtualKey, 1 | (scanCode << 16));
  PostMessageW(target, WM_KEYUP, virtualKey, 1 | (scanCode << 16) | 0xC0000000u);
}

void OrvalisProcess::typeText(int id, const std::wstring& text) const {
  HWND target = control(id);
  if (const HWND edit = FindWindowExW(target, nullptr, L"Edit", nullptr)) target = edit;
  // Returns before the characters are handled; waitForText can follow to see them arrive.
  for (const wchar_t c : text) PostMessageW(target, WM_CHAR, c, 1);
}

bool OrvalisProcess::waitForText(int id, const std::wstring& expected) const {
  const ULONGLONG deadline = GetTickCount64() + kWindowDeadline;
  std::wstring seen = text(id);
  while (seen != expected && GetTickCount64() < deadline) {
    Sleep(kPollInterval);
    seen = text(id);
  }
  EXPECT_EQ(seen, expected) << "control " << id << " did not come to show the text";
  return seen == expected;
}

void OrvalisProcess::drop(const std::vector<std::wstring>& paths) const {
  std::wstring names;
  // Each path ends with a zero and one more zero ends the list. "C:\a" and "C:\b" make 5 + 5 + 1 =
  // 11 characters, 22 bytes after the 20-byte header.
  for (const std::wstring& path : paths) names += path + L'\0';
  names += L'\0';
  DROPFILES header{};
  // The offset from the start of the block to the first path.
  header.pFiles = sizeof header;
  header.fWide = TRUE;
  std::vector<BYTE> block(sizeof header + names.size() * sizeof(wchar_t));
  memcpy(block.data(), &header, sizeof header);
  memcpy(block.data() + sizeof header, names.data(), names.size() * sizeof(wchar_t));
  // An HDROP made with GlobalAlloc here means nothing in the program's process (under Wine it
  // crashes there), so the block is written into the program's memory. A fixed global memory
  // handle is the block's address, which is what DragQueryFileW locks and reads.
  void* remote = VirtualAllocEx(process_.hProcess, nullptr, block.size(), MEM_COMMIT | MEM_RESERVE,
                                PAGE_READWRITE);
  ASSERT_NE(remote, nullptr);
  ASSERT_TRUE(WriteProcessMemory(process_.hProcess, remote, block.data(), block.size(), nullptr));
  // Sent, not posted: the drop shows no message box, and a sent message returns only once the
  // window has handled it.
  DWORD_PTR ignored = 0;
  EXPECT_TRUE(SendMessageTimeoutW(mainWindow_, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0,
                                  SMTO_NORMAL, kWindowDeadline, &ignored));
}

std::optional<MessageBoxSeen> OrvalisProcess::dismissMessageBox() { return answerMessageBox(IDOK); }

std::optional<MessageBoxSeen> OrvalisProcess::answerMessageBox(int button) {
  const ULONGLONG deadline = GetTickCount64() + kWindowDeadline;
  HWND box = nullptr;
  while (box == nullptr && GetTickCount64() < deadline) {
    box = visibleDialogOf(process_.dwProcessId, mainWindow_);
    // Stops early if the program has ended, since no box can come any more.
    if (box == nullptr && WaitForSingleObject(process_.hProcess, kPollInterval) == WAIT_OBJECT_0) {
      break;
    }
  }
  if (box == nullptr) {
    ADD_FAILURE() << "no message box appeared";
    return std::nullopt;
  }
  return readAndAnswer(box, button);
}

void OrvalisProcess::waitUntilIdle() const {
  // Once the program waits for input again and answers a sent message, whatever it was doing
  // when asked (a run up to its next message box, say) has been done.
  WaitForInputIdle(process_.hProcess, kWindowDeadline);
  DWORD_PTR ignored = 0;
  // Neither wait reports a time-out, so with a program that stays busy this returns without a
  // failure after up to two deadlines.
  SendMessageTimeoutW(mainWindow_, WM_NULL, 0, 0, SMTO_NORMAL, kWindowDeadline, &ignored);
}

HWND OrvalisProcess::waitForDialog() const {
  const ULONGLONG deadline = GetTickCount64() + kWindowDeadline;
  while (GetTickCount64() < deadline) {
    if (const HWND dialog = visibleDialogOf(process_.dwProcessId, mainWindow_)) return dialog;
    if (WaitForSingleObject(process_.hProcess, kPollInterval) == WAIT_OBJECT_0) break;
  }
  ADD_FAILURE() << "no dialog appeared";
  return nullptr;
}

bool OrvalisProcess::messageBoxOpen() const {
  return visibleDialogOf(process_.dwProcessId, mainWindow_) != nullptr;
}

void OrvalisProcess::close(CloseWay way) const {
  switch (way) {
    case CloseWay::ExitButton:
      press(IDCANCEL);
      break;
    case CloseWay::EscapeKey:
      // To a control with the keyboard focus, as the key itself would go; the dialog manager
      // turns it into IDCANCEL.
      pressKey(1006, VK_ESCAPE);
      break;
    case CloseWay::CaptionCloseBox:
      PostMessageW(mainWindow_, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
  }
}

std::optional<DWORD> OrvalisProcess::waitForExit(DWORD milliseconds) {
  if (process_.hProcess == nullptr) return std::nullopt;
  // A process that was killed or has already ended satisfies the wait at once, and its exit code
  // can still be read because the handle stays open; after kill that code is 255.
  if (WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "the program did not end in time";
    TerminateProcess(process_.hProcess, 255);
    WaitForSingleObject(process_.hProcess, 5000);
    return std::nullopt;
  }
  DWORD code = 0;
  GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

RECT OrvalisProcess::windowRect() const {
  RECT rect{};
  GetWindowRect(mainWindow_, &rect);
  return rect;
}

HWND OrvalisProcess::progressDialog() const {
  return visibleDialogOf(process_.dwProcessId, mainWindow_, DialogKind::Progress);
}

HWND OrvalisProcess::waitForProgressDialog() const {
  const ULONGLONG deadline = GetTickCount64() + kWindowDeadline;
  while (GetTickCount64() < deadline) {
    if (const HWND dialog = progressDialog()) return dialog;
    if (WaitForSingleObject(process_.hProcess, kPollInterval) == WAIT_OBJECT_0) break;
  }
  ADD_FAILURE() << "the progress dialog did not appear";
  return nullptr;
}

// Leaves the handles open for waitForExit and the destructor.
void OrvalisProcess::kill() {
  if (process_.hProcess == nullptr) return;
  TerminateProcess(process_.hProcess, 255);
  EXPECT_EQ(WaitForSingleObject(process_.hProcess, kWindowDeadline), WAIT_OBJECT_0)
      << "the program did not end";
}

std::wstring OrvalisProcess::journalFile() const { return programFolder_ + L"\\orvalis.journal"; }

}  // namespace orvalis::e2e
