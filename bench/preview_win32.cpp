// Times the preview of orvalis.exe as a user gets it, under Wine: a copy of the program in a
// fresh folder, its fields set through their control ids, the system menu's preview command
// posted, and the clock stopped once the preview is up with its summary written and its list
// drawn. The peak memory is the program's own, as the system counts it.
//   preview_win32 ORVALIS_EXE PROGRAM_FOLDER TREE SEARCH REPLACE
// Prints: seconds=<s> rows=<n> peak_mib=<MiB> summary=<text, UTF-8>
#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <cstdio>
#include <string>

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

void setText(HWND window, int id, const wchar_t* text) {
  SendMessageW(GetDlgItem(window, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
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
    const HWND preview = waitForDialog(process.dwProcessId, main, L"プレビュー");
    if (preview != nullptr) {
      const HWND list = GetDlgItem(preview, 1101);
      // Its first page of rows drawn, and everything sent to it before handled.
      RedrawWindow(list, nullptr, nullptr, RDW_UPDATENOW);
      DWORD_PTR ignored = 0;
      SendMessageTimeoutW(preview, WM_NULL, 0, 0, SMTO_NORMAL, kDeadline, &ignored);
      QueryPerformanceCounter(&end);
      wchar_t summary[256] = {};
      GetWindowTextW(GetDlgItem(preview, 1102), summary, 256);
      const LRESULT rows = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
      PROCESS_MEMORY_COUNTERS memory{sizeof memory};
      GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);
      std::printf("seconds=%.3f rows=%ld peak_mib=%.1f summary=%s\n",
                  double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart), static_cast<long>(rows),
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
