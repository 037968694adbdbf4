/*
 * Reads a window's system menu and icon widths from inside the process that owns them.
 * readThroughReader loads the reader DLL both here and there, works out where the wanted function
 * lies in the program, copies a readout block over, runs the function on a remote thread and
 * copies the block back. The public functions fill in the window beforehand and turn the returned
 * block into the test's own types.
 */
#include "system_menu_reader.h"

#include <gtest/gtest.h>
#include <psapi.h>

#include <algorithm>

#include "system_menu_readout.h"

namespace orvalis::e2e {
namespace {

constexpr DWORD kDeadline = 20000;

std::wstring fileNameOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Where a module the program has loaded starts in the program: none when it has not.
HMODULE remoteModule(HANDLE process, const std::wstring& name) {
  HMODULE modules[512];
  DWORD needed = 0;
  if (!EnumProcessModules(process, modules, sizeof modules, &needed)) return nullptr;
  // needed is the size for all the modules, which can be more than the array holds, so the count
  // is capped at its 512 entries.
  const DWORD count = std::min<DWORD>(needed / sizeof(HMODULE), 512);
  for (DWORD i = 0; i < count; ++i) {
    wchar_t base[MAX_PATH] = {};
    GetModuleBaseNameW(process, modules[i], base, MAX_PATH);
    if (lstrcmpiW(base, name.c_str()) == 0) return modules[i];
  }
  return nullptr;
}

// A function's address in the program: the same offset into the same module as here.
LPTHREAD_START_ROUTINE remoteFunction(HANDLE process, HMODULE local, const std::wstring& moduleName,
                                      const char* function) {
  const HMODULE remote = remoteModule(process, moduleName);
  const FARPROC here = GetProcAddress(local, function);
  if (remote == nullptr || here == nullptr) return nullptr;
  // With the module at 0x10000000 here and the function at 0x10001230, the offset is 0x1230; if
  // the program has the module at 0x20000000, the result is 0x20001230. This holds only while both
  // processes load the same build of the module.
  const auto offset = reinterpret_cast<const BYTE*>(here) - reinterpret_cast<const BYTE*>(local);
  return reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<BYTE*>(remote) + offset);
}

// Runs the function on a new thread in the program and waits for it. Success needs a nonzero exit
// code as well as an end in time: a thread still running reports STILL_ACTIVE, which is nonzero
// too.
bool runRemote(HANDLE process, LPTHREAD_START_ROUTINE function, void* parameter) {
  if (function == nullptr) return false;
  const HANDLE thread = CreateRemoteThread(process, nullptr, 0, function, parameter, 0, nullptr);
  if (thread == nullptr) return false;
  const bool ended = WaitForSingleObject(thread, kDeadline) == WAIT_OBJECT_0;
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  return ended && code != 0;
}

// Memory in the program, freed when it goes.
class RemoteBlock {
 public:
  RemoteBlock(HANDLE process, size_t size)
      : process_(process),
        address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}
  ~RemoteBlock() {
    // MEM_RELEASE demands a size of 0 and gives back the whole reservation.
    if (address_ != nullptr) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  }
  // A copy would free the same remote address twice.
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;
  void* address() const { return address_; }

 private:
  HANDLE process_;
  void* address_;
};

// Makes the program load the DLL by running LoadLibraryW there, with the path copied into its
// memory. A module of the same file name counts as already loaded, so a second read does not load
// it again.
bool loadInto(HANDLE process, const std::wstring& dll) {
  const std::wstring name = fileNameOf(dll);
  if (remoteModule(process, name) != nullptr) return true;
  const size_t bytes = (dll.size() + 1) * sizeof(wchar_t);
  RemoteBlock path(process, bytes);
  if (path.address() == nullptr || !WriteProcessMemory(process, path.address(), dll.c_str(), bytes, nullptr)) {
    return false;
  }
  // LoadLibraryW takes one pointer and so can serve as a thread's start routine.
  const LPTHREAD_START_ROUTINE load =
      remoteFunction(process, GetModuleHandleW(L"kernel32.dll"), L"kernel32.dll", "LoadLibraryW");
  runRemote(process, load, path.address());  // its exit code holds only half the module's address
  // Whether the load worked is judged by the module now being listed.
  return remoteModule(process, name) != nullptr;
}

// Loads the reader into the program, hands it the readout (its window filled in), runs the
// function named and takes the readout back; false after a failure saying what could not be read.
template <typename Readout>
bool readThroughReader(HANDLE process, const std::wstring& readerDll, const char* function, Readout& readout,
                       const char* what) {
  const HMODULE local = LoadLibraryW(readerDll.c_str());
  if (local == nullptr || !loadInto(process, readerDll)) {
    ADD_FAILURE() << "cannot load the reader into the program";
    if (local != nullptr) FreeLibrary(local);
    return false;
  }
  const LPTHREAD_START_ROUTINE reader = remoteFunction(process, local, fileNameOf(readerDll), function);
  // The local copy served only to find the function's offset; reader is an address in the program
  // and stays valid.
  FreeLibrary(local);

  // The readout crosses as plain bytes in both directions, so it has to hold its texts inline and
  // no pointers.
  RemoteBlock block(process, sizeof readout);
  if (block.address() == nullptr ||
      !WriteProcessMemory(process, block.address(), &readout, sizeof readout, nullptr) ||
      !runRemote(process, reader, block.address()) ||
      !ReadProcessMemory(process, block.address(), &readout, sizeof readout, nullptr)) {
    ADD_FAILURE() << "cannot read the program's " << what;
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::vector<MenuItem>> readSystemMenu(HANDLE process, HWND window,
                                                    const std::wstring& readerDll) {
  SystemMenuReadout readout{};
  readout.window = window;
  if (!readThroughReader(process, readerDll, "readSystemMenu", readout, "system menu")) return std::nullopt;
  // A negative count is the reader's answer for no menu, unlike 0, which gives an empty list.
  if (readout.count < 0) {
    ADD_FAILURE() << "the window has no system menu";
    return std::nullopt;
  }
  std::vector<MenuItem> items;
  for (int i = 0; i < readout.count; ++i) {
    const MenuItemReadout& item = readout.items[i];
    items.push_back({(item.type & MFT_SEPARATOR) != 0, item.id, (item.state & MFS_GRAYED) != 0,
                     item.text, (item.state & MFS_CHECKED) != 0});
  }
  return items;
}

std::optional<IconWidths> readWindowIcons(HANDLE process, HWND window, const std::wstring& readerDll) {
  WindowIconsReadout readout{};
  readout.window = window;
  if (!readThroughReader(process, readerDll, "readWindowIcons", readout, "icons")) return std::nullopt;
  return IconWidths{readout.largeWidth, readout.smallWidth, readout.systemLarge,
                    readout.systemSmall};
}

}  // namespace orvalis::e2e
