#include "ui/folder_picker.h"

#include <shlobj.h>
#include <shobjidl.h>
#include <shlwapi.h>

#include <optional>
#include <string>

#include "ui/control_text.h"
#include "ui/main_window_state.h"

namespace orvalis::ui {
namespace {

constexpr size_t kLongestFolder = 259;
const wchar_t kFolderTooLong[] = L"選んだフォルダのパスが長すぎるため、使えません。";
const wchar_t kPickerMissing[] = L"フォルダを選ぶ画面を開けませんでした。";

void warn(HWND mainWindow, const wchar_t* text) {
  MessageBoxW(mainWindow, text, L"Orvalis", MB_OK | MB_ICONEXCLAMATION);
}

// Releases a COM interface when it goes out of scope.
template <typename Interface>
struct Released {
  Interface* pointer = nullptr;
  ~Released() {
    if (pointer != nullptr) pointer->Release();
  }
};

// The picker opens where the typed folder is, when it names one; otherwise where it last was.
void startAtTypedFolder(IFileOpenDialog* picker) {
  const std::wstring typed = controlText(folderBox);
  if (typed.empty() || !PathIsDirectoryW(typed.c_str())) return;
  Released<IShellItem> folder;
  if (FAILED(SHCreateItemFromParsingName(typed.c_str(), nullptr, IID_PPV_ARGS(&folder.pointer)))) {
    return;
  }
  picker->SetFolder(folder.pointer);
}

// The chosen folder's file-system path; empty when cancelled or not a file-system folder, none
// when the picker cannot be made.
std::optional<std::wstring> chosenFolder(HWND mainWindow) {
  Released<IFileOpenDialog> picker;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&picker.pointer)))) {
    return std::nullopt;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  picker.pointer->GetOptions(&options);
  picker.pointer->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST |
                              FOS_NOCHANGEDIR);
  startAtTypedFolder(picker.pointer);
  if (picker.pointer->Show(mainWindow) != S_OK) return std::wstring();
  Released<IShellItem> item;
  if (FAILED(picker.pointer->GetResult(&item.pointer))) return std::wstring();
  PWSTR path = nullptr;
  if (FAILED(item.pointer->GetDisplayName(SIGDN_FILESYSPATH, &path))) return std::wstring();
  std::wstring folder = path;
  CoTaskMemFree(path);
  return folder;
}

}  // namespace

void browseForFolder(HWND mainWindow) {
  const std::optional<std::wstring> folder = chosenFolder(mainWindow);
  if (!folder) {
    warn(mainWindow, kPickerMissing);
    return;
  }
  if (folder->empty()) return;
  if (folder->size() > kLongestFolder) {
    warn(mainWindow, kFolderTooLong);
    return;
  }
  SetWindowTextW(folderBox, folder->c_str());
}

}  // namespace orvalis::ui
