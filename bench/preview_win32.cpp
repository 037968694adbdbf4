// Times the preview of orvalis.exe as a user gets it, under Wine: a copy of the program in a
// fresh folder, its fields set through their control ids, the system menu's preview command
// posted, and the clock stopped once the preview is up with its first rows made, its summary
// written and its list drawn. Then keystrokes into the replacement field, each timed from the end
// of the preview's 150 ms pause after it to the list drawn again with the new rows, while another
// thread asks the preview for an answer every few milliseconds and keeps the longest wait. Then
// half the rows unticked (the first half selected, Space pressed in the list, the key's own
// handling timed) and keystrokes again, each plan leaving those files out, in the plan's order;
// then every row ticked again (すべてチェック). Then a click on the header of 新しい名前, timed
// until the list is drawn sorted, and keystrokes again, each plan now sorted by that column as it
// comes; then the first half of the sorted rows unticked and keystrokes once more, sorted. The
// peak memory is the program's own, as the system counts it.
//   preview_win32 ORVALIS_EXE PROGRAM_FOLDER TREE SEARCH REPLACE
// Prints: seconds=<s> rows=<n> keystroke_ms=<median> keystroke_max_ms=<ms> unchecked=<n>
//         space_ms=<ms> unchecked_keystroke_ms=<median> unchecked_keystroke_max_ms=<ms>
//         sort_ms=<ms> sorted_keystroke_ms=<median> sorted_keystroke_max_ms=<ms>
//         sorted_unchecked_keystroke_ms=<median> sorted_unchecked_keystroke_max_ms=<ms>
//         unanswered_max_ms=<ms> peak_mib=<MiB> summary=<text, UTF-8>
#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr DWORD kDeadline = 600000;

struct Search {
  DWORD processId;
  HWND owner;
  const wchar_t* caption;
  HWND found;
};

BOOL CALLBACK findDialog(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<Search*>(parameter);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  wchar_t caption[64] = {}, className[16] = {};
  GetWindowTextW(window, caption, 64);
  GetClassNameW(window, className, 16);
  if (processId != search->processId || !IsWindowVisible(window) || std::wstring(className) != L"#32770" ||
      std::wstring(caption) != search->caption || (search->owner && GetWindow(window, GW_OWNER) != search->owner)) {
    return TRUE;
  }
  search->found = window;
  return FALSE;
}

HWND waitForDialog(DWORD processId, HWND owner, const wchar_t* caption) {
  const ULONGLONG deadline = GetTickCount64() + kDeadline;
  while (GetTickCount64() < deadline) {
    Search search{processId, owner, caption, nullptr};
    EnumWindows(findDialog, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    Sleep(1);
  }
  return nullptr;
}

std::string utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size - 1 : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
  return out;
}

constexpr int kKeystrokes = 7;
constexpr int kCheckAll = 0x0130;  // the list's context menu: すべてチェック
constexpr int kNewNameColumn = 2;
constexpr double kPauseMs = 150;  // the preview waits this long after a change before it plans

// The preview marks on itself whether its rows are those of its fields as they stand.
bool upToDate(HWND preview) { return GetPropW(preview, L"OrvalisPreviewUpToDate") == reinterpret_cast<HANDLE>(1); }

bool waitUntilUpToDate(HWND preview) {
  const ULONGLONG deadline = GetTickCount64() + kDeadline;
  while (!upToDate(preview)) {
    if (GetTickCount64() > deadline || !IsWindow(preview)) return false;
    Sleep(0);
  }
  return true;
}

double millisecondsSince(const LARGE_INTEGER& start) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return double(now.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// The list drawn as it now stands, and everything sent to the preview before handled.
void drawn(HWND preview) {
  RedrawWindow(GetDlgItem(preview, 1101), nullptr, nullptr, RDW_UPDATENOW);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(preview, WM_NULL, 0, 0, SMTO_NORMAL, kDeadline, &ignored);
}

void setText(HWND window, int id, const wchar_t* text) {
  SendMessageW(GetDlgItem(window, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// A click on a column's header, where a user would click it: its middle.
void clickHeader(HWND list, int column) {
  const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  int x = 0;
  for (int before = 0; before < column; ++before) x += static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, before, 0));
  x += static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0)) / 2;
  RECT client{};
  GetClientRect(header, &client);
  const LPARAM at = MAKELPARAM(x, client.bottom / 2);
  PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(header, WM_LBUTTONUP, 0, at);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(header, WM_NULL, 0, 0, SMTO_NORMAL, kDeadline, &ignored);
}

struct Keystrokes {
  double median = -1;
  double slowest = -1;
};

// Each key changes every new name: each plan is a whole new one.
Keystrokes typeInto(HWND preview, wchar_t first) {
  const HWND field = GetDlgItem(preview, 1111);
  std::vector<double> keystrokes;
  for (int key = 0; key < kKeystrokes; ++key) {
    LARGE_INTEGER typed;
    QueryPerformanceCounter(&typed);
    SendMessageW(field, WM_CHAR, first + key, 1);
    if (!waitUntilUpToDate(preview)) break;
    drawn(preview);
    keystrokes.push_back(millisecondsSince(typed) - kPauseMs);
  }
  std::sort(keystrokes.begin(), keystrokes.end());
  if (keystrokes.empty()) return {};
  return {keystrokes[keystrokes.size() / 2], keystrokes.back()};
}

// Selects the first half of the rows, through an LVITEMW in the program's memory, and presses
// Space in the list: they are unticked. Returns how many rows are unticked once the plan that
// leaves them out is shown; spaceMs is how long the list took to answer the key.
long untickHalf(HWND preview, HWND list, DWORD processId, double& spaceMs) {
  const long rows = static_cast<long>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
  if (process == nullptr) return -1;
  void* remote = VirtualAllocEx(process, nullptr, sizeof(LVITEMW), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  long unticked = -1;
  if (remote != nullptr) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(remote));
    for (long row = 0; row < rows / 2; ++row) {
      item.state = LVIS_SELECTED | (row == 0 ? LVIS_FOCUSED : 0);
      WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
      SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote));
    }
    LARGE_INTEGER pressed;
    QueryPerformanceCounter(&pressed);
    SendMessageW(list, WM_KEYDOWN, VK_SPACE, 1);
    spaceMs = millisecondsSince(pressed);
    SendMessageW(list, WM_KEYUP, VK_SPACE, 0xC0000001);
    waitUntilUpToDate(preview);
    drawn(preview);
    item.state = 0;
    WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(remote));
    unticked = 0;
    for (long row = 0; row < rows; ++row) {
      unticked += ((SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) >> 12) == 1;
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return unticked;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: preview_win32 ORVALIS_EXE PROGRAM_FOLDER TREE SEARCH REPLACE\n");
    return 2;
  }
  const std::wstring program = std::wstring(argv[2]) + L"\\orvalis.exe";
  CreateDirectoryW(argv[2], nullptr);
  if (!CopyFileW(argv[1], program.c_str(), FALSE)) return 3;

  STARTUPINFOW startup{sizeof startup};
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + program + L"\"";
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, argv[2],
                      &startup, &process)) {
    return 4;
  }
  int status = 5;
  const HWND main = waitForDialog(process.dwProcessId, nullptr, L"Orvalis");
  if (main != nullptr) {
    WaitForInputIdle(process.hProcess, kDeadline);
    setText(main, 1001, argv[3]);
    setText(main, 1006, argv[4]);
    setText(main, 1007, argv[5]);

    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    PostMessageW(main, WM_SYSCOMMAND, 0x0110, 0);
    const HWND preview = waitForDialog(process.dwProcessId, main, L"リネームの設定とプレビュー");
    if (preview != nullptr) {
      const HWND list = GetDlgItem(preview, 1101);
      // Its first rows made on its planner's thread, its first page of them drawn.
      waitUntilUpToDate(preview);
      drawn(preview);
      QueryPerformanceCounter(&end);

      std::atomic<bool> typing{true};
      double unanswered = 0;
      std::thread watch([&] {
        while (typing) {
          LARGE_INTEGER asked;
          QueryPerformanceCounter(&asked);
          DWORD_PTR ignored = 0;
          SendMessageTimeoutW(preview, WM_NULL, 0, 0, SMTO_NORMAL, kDeadline, &ignored);
          unanswered = std::max(unanswered, millisecondsSince(asked));
          Sleep(2);
        }
      });
      const Keystrokes plain = typeInto(preview, L'a');
      double spaceMs = -1, sortedSpaceMs = -1;
      const long unchecked = untickHalf(preview, list, process.dwProcessId, spaceMs);
      const Keystrokes unticked = typeInto(preview, L'a' + kKeystrokes);
      // すべてチェック, as the list's context menu sends it.
      DWORD_PTR ignored = 0;
      SendMessageTimeoutW(preview, WM_COMMAND, MAKEWPARAM(kCheckAll, 0), 0, SMTO_NORMAL, kDeadline, &ignored);
      waitUntilUpToDate(preview);
      LARGE_INTEGER clicked;
      QueryPerformanceCounter(&clicked);
      clickHeader(list, kNewNameColumn);
      drawn(preview);
      const double sortMs = millisecondsSince(clicked);
      const Keystrokes sorted = typeInto(preview, L'a' + 2 * kKeystrokes);
      untickHalf(preview, list, process.dwProcessId, sortedSpaceMs);
      const Keystrokes sortedUnticked = typeInto(preview, L'A');  // letters still: 'a' + 21 on would reach '{'
      typing = false;
      watch.join();
      wchar_t summary[256] = {};
      GetWindowTextW(GetDlgItem(preview, 1102), summary, 256);
      const LRESULT rows = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
      PROCESS_MEMORY_COUNTERS memory{sizeof memory};
      GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);
      std::printf("seconds=%.3f rows=%ld keystroke_ms=%.1f keystroke_max_ms=%.1f unchecked=%ld space_ms=%.1f "
                  "unchecked_keystroke_ms=%.1f unchecked_keystroke_max_ms=%.1f sort_ms=%.1f "
                  "sorted_keystroke_ms=%.1f sorted_keystroke_max_ms=%.1f sorted_unchecked_keystroke_ms=%.1f "
                  "sorted_unchecked_keystroke_max_ms=%.1f unanswered_max_ms=%.1f peak_mib=%.1f summary=%s\n",
                  double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart), static_cast<long>(rows),
                  plain.median, plain.slowest, unchecked, spaceMs, unticked.median, unticked.slowest, sortMs,
                  sorted.median, sorted.slowest, sortedUnticked.median, sortedUnticked.slowest, unanswered,
                  memory.PeakWorkingSetSize / 1048576.0, utf8(summary).c_str());
      PostMessageW(preview, WM_COMMAND, IDCANCEL, 0);
      status = 0;
    }
  }
  // Closed as a user closes it; ended if it does not go in time.
  const ULONGLONG deadline = GetTickCount64() + 60000;
  while (WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT && GetTickCount64() < deadline) {
    if (main != nullptr && IsWindowEnabled(main)) PostMessageW(main, WM_CLOSE, 0, 0);
  }
  if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process.hProcess, 1);
    status = 6;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status;
}
