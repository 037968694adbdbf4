/*
 * Keeps no state of its own: whether the shortcut is ours is read from the link on disk each time.
 * The toggle asks that first; yes deletes the link, any other answer saves a new one over whatever
 * is there. Links are read and written through the shell's COM objects, so the calling thread
 * needs COM initialised; without it a target reads as empty and making a shortcut fails.
 */
#include "ui/send_to.h"

#include <shlobj.h>
#include <shobjidl.h>
#include <shlwapi.h>

#include <string>

namespace orvalis::ui {
namespace {

const wchar_t kNotMade[] = L"「送る」フォルダにショートカットを作れませんでした。";
const wchar_t kNotRemoved[] = L"「送る」フォルダのショートカットを削除できませんでした。";

// Owns one COM reference and releases it on every return path; a pointer left null by a failed
// call is skipped. Copying one would release the same reference twice.
template <typename Interface>
struct Released {
  Interface* pointer = nullptr;
  ~Released() {
    if (pointer != nullptr) pointer->Release();
  }
};

// Orvalis.lnk in the user's Send To folder; empty when the system names no such folder.
std::wstring shortcutPath() {
  PWSTR folder = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_SendTo, 0, nullptr, &folder))) return {};
  std::wstring path = std::wstring(folder) + L"\\Orvalis.lnk";
  CoTaskMemFree(folder);
  return path;
}

// Ignores case but compares text only, so a short and a long spelling of one file count as
// different.
bool samePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The target of the shortcut at path; empty when it cannot be read as one.
std::wstring targetOf(const std::wstring& path) {
  Released<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&link.pointer)))) {
    return {};
  }
  Released<IPersistFile> file;
  if (FAILED(link.pointer->QueryInterface(IID_PPV_ARGS(&file.pointer)))) return {};
  if (FAILED(file.pointer->Load(path.c_str(), STGM_READ))) return {};
  std::wstring target(32768, L'\0');
  // GetPath answers S_FALSE, a success code, when the link holds no path, so a FAILED test would
  // let that through.
  if (link.pointer->GetPath(target.data(), static_cast<int>(target.size()), nullptr,
                            SLGP_RAWPATH) != S_OK) {
    return {};
  }
  target.resize(wcslen(target.c_str()));
  return target;
}

bool makeShortcut(const std::wstring& path, const std::wstring& program) {
  Released<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&link.pointer)))) {
    return false;
  }
  link.pointer->SetPath(program.c_str());
  link.pointer->SetDescription(L"Orvalis でファイル名を一括置換する");
  link.pointer->SetIconLocation(program.c_str(), 0);
  Released<IPersistFile> file;
  if (FAILED(link.pointer->QueryInterface(IID_PPV_ARGS(&file.pointer)))) return false;
  return SUCCEEDED(file.pointer->Save(path.c_str(), TRUE));
}

void warn(HWND mainWindow, const wchar_t* text) {
  MessageBoxW(mainWindow, text, L"Orvalis", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

std::wstring programPath() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A buffer too small gives a length equal to its size, so only a smaller length means a whole
    // path; otherwise the buffer doubles: 260, 520, 1040.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

bool sendToShortcutIsOurs() {
  const std::wstring path = shortcutPath();
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;
  }
  const std::wstring target = targetOf(path);
  // Either side is empty when it cannot be read; the first test keeps two empty texts from passing
  // as a match.
  return !target.empty() && samePath(target, programPath());
}

void toggleSendToShortcut(HWND mainWindow) {
  const std::wstring path = shortcutPath();
  if (sendToShortcutIsOurs()) {
    if (!DeleteFileW(path.c_str())) warn(mainWindow, kNotRemoved);
    return;
  }
  const std::wstring program = programPath();
  if (path.empty() || program.empty() || !makeShortcut(path, program)) warn(mainWindow, kNotMade);
}

}  // namespace orvalis::ui
