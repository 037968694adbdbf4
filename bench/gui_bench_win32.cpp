// Times a run of orvalis.exe as a user gets it, under Wine, against the bare loop of the same
// MoveFileExW calls (bench/move_loop_win32.cpp's loop, here in-process so that neither side
// pays a process start): the loop renames FLOOR_TREE, then the program, started from its copy
// in a fresh folder, renames TREE (a twin of FLOOR_TREE) from its fields set by control id and
// its Run button, the clock stopping when the completion box appears. Meanwhile a thread sends
// the main window WM_NULL every 10 ms and keeps the longest wait for an answer. The peak memory
// is the program's own, as the system counts it.
//   gui_bench_win32 PROGRAM TREE FLOOR_TREE SEARCH REPLACE [--subfolders]
// Prints: floor_seconds=<s> seconds=<s> ratio=<x> unanswered_ms=<ms> peak_mib=<MiB>
//         renamed=<files> floor_renamed=<files>
#include <windows.h>

#include <psapi.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr DWORD kDeadline = 1800000;  // the largest tree takes minutes under Wine
constexpr int kFolderBox = 1001, kExtension = 1004, kSubfolders = 1005, kSearch = 1006,
              kReplacement = 1007;
constexpr int kMessageBoxText = 0xFFFF;

double seconds() {
  static const LONGLONG frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency);
}

// The floor: one listing per folder and one move per matching file, nothing else.
void moveLoop(const std::wstring& root, const std::wstring& search, const std::wstring& replacement,
              bool subfolders) {
  std::vector<std::wstring> folders{root};
  std::vector<std::pair<std::wstring, std::wstring>> moves;
  while (!folders.empty()) {
    const std::wstring folder = std::move(folders.back());
    folders.pop_back();
    WIN32_FIND_DATAW found;
    const HANDLE listing = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) continue;
    moves.clear();
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        if (subfolders) folders.push_back(folder + L"\\" + name);
        continue;
      }
      const size_t at = name.find(search);
      if (at == std::wstring::npos) continue;
      std::wstring newName = name;
      newName.replace(at, search.size(), replacement);
      moves.emplace_back(folder + L"\\" + name, folder + L"\\" + newName);
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    for (const auto& [from, to] : moves) MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH);
  }
}

long countHolding(const std::wstring& folder, const std::wstring& text) {
  long count = 0;
  WIN32_FIND_DATAW found;
  const HANDLE listing = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (listing == INVALID_HANDLE_VALUE) return 0;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      count += countHolding(folder + L"\\" + name, text);
    } else if (name.find(text) != std::wstring::npos) {
      ++count;
    }
  } while (FindNextFileW(listing, &found));
  FindClose(listing);
  return count;
}

struct Search {
  DWORD processId;
  int control;  // a control the dialog must have
  HWND found;
};

BOOL CALLBACK findDialog(HWND window, LPARAM parameter) {
  auto* search = static_cast<Search*>(reinterpret_cast<void*>(parameter));
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (processId != search->processId || !IsWindowVisible(window) || std::wstring(className) != L"#32770" ||
      GetDlgItem(window, search->control) == nullptr) {
    return TRUE;
  }
  search->found = window;
  return FALSE;
}

HWND dialogWith(DWORD processId, int control) {
  Search search{processId, control, nullptr};
  EnumWindows(findDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND waitForDialogWith(DWORD processId, int control, DWORD pause) {
  const ULONGLONG deadline = GetTickCount64() + kDeadline;
  while (GetTickCount64() < deadline) {
    if (const HWND found = dialogWith(processId, control)) return found;
    Sleep(pause);
  }
  return nullptr;
}

std::wstring textOf(HWND window) {
  wchar_t text[512] = {};
  SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  return text;
}

void setText(HWND window, int id, const std::wstring& text) {
  SendMessageW(GetDlgItem(window, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The longest wait for an answer, as the system's check for a hung window would see it.
class AnswerWatch {
 public:
  explicit AnswerWatch(HWND window) : window_(window), thread_([this] { watch(); }) {}
  double stop() {
    stopping_ = true;
    thread_.join();
    return longest_;
  }

 private:
  void watch() {
    while (!stopping_) {
      const double sent = seconds();
      DWORD_PTR ignored = 0;
      SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored);
      const double waited = seconds() - sent;
      if (waited > longest_) longest_ = waited;
      Sleep(10);
    }
  }
  HWND window_;
  std::atomic<bool> stopping_{false};
  double longest_ = 0;
  std::thread thread_;
};

int fail(const char* what) {
  std::fprintf(stderr, "gui_bench_win32: %s\n", what);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 6 && argc != 7) return fail("usage: gui_bench_win32 PROGRAM TREE FLOOR_TREE SEARCH REPLACE [--subfolders]");
  const std::wstring program = argv[1], tree = argv[2], floorTree = argv[3], search = argv[4],
                     replacement = argv[5];
  const bool subfolders = argc == 7 && std::wstring(argv[6]) == L"--subfolders";

  const double floorStart = seconds();
  moveLoop(floorTree, search, replacement, subfolders);
  const double floorSeconds = seconds() - floorStart;

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + program + L"\"";
  const std::wstring folder = program.substr(0, program.find_last_of(L'\\'));
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &process)) {
    return fail("cannot start the program");
  }
  const HWND window = waitForDialogWith(process.dwProcessId, kFolderBox, 10);
  if (window == nullptr) return fail("the main window did not appear");
  WaitForInputIdle(process.hProcess, 10000);
  setText(window, kFolderBox, tree);
  setText(window, kExtension, L"");
  setText(window, kSearch, search);
  setText(window, kReplacement, replacement);
  const bool ticked = SendMessageW(GetDlgItem(window, kSubfolders), BM_GETCHECK, 0, 0) == BST_CHECKED;
  if (ticked != subfolders) SendMessageW(GetDlgItem(window, kSubfolders), BM_CLICK, 0, 0);

  AnswerWatch watch(window);
  const double start = seconds();
  PostMessageW(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
  const HWND box = waitForDialogWith(process.dwProcessId, kMessageBoxText, 5);
  const double runSeconds = seconds() - start;
  const double unanswered = watch.stop();
  if (box == nullptr) return fail("no message box came");
  const std::wstring message = textOf(GetDlgItem(box, kMessageBoxText));

  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  PostMessageW(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 255);
    return fail("the program did not end");
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (message != L"リネームが完了しました。") return fail("the run did not complete");

  std::printf("floor_seconds=%.3f seconds=%.3f ratio=%.2f unanswered_ms=%.0f peak_mib=%.1f renamed=%ld floor_renamed=%ld\n",
              floorSeconds, runSeconds, runSeconds / floorSeconds, unanswered * 1000,
              static_cast<double>(memory.PeakWorkingSetSize) / (1024 * 1024), countHolding(tree, replacement),
              countHolding(floorTree, replacement));
  return 0;
}
