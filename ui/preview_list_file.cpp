#include "ui/preview_list_file.h"

#include <commdlg.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/name_list/name_list_writer.h"
#include "platform/win32/path_form.h"
#include "platform/win32/wide_text.h"
#include "ui/preview_text.h"

namespace orvalis::ui {
namespace {

void tell(HWND dialog, TextView text, UINT icon) {
  MessageBoxW(dialog, toWide(text).c_str(), L"Orvalis", MB_OK | icon);
}

// The path the user chose; empty when cancelled.
std::wstring chosenFile(HWND dialog) {
  std::wstring file(MAX_PATH * 4, L'\0');
  OPENFILENAMEW choice{};
  choice.lStructSize = sizeof choice;
  choice.hwndOwner = dialog;
  choice.lpstrFilter = L"CSV (*.csv)\0*.csv\0タブ区切り (*.tsv;*.txt)\0*.tsv;*.txt\0すべてのファイル (*.*)\0*.*\0";
  choice.lpstrFile = file.data();
  choice.nMaxFile = static_cast<DWORD>(file.size());
  choice.lpstrTitle = L"一覧を書き出す";
  choice.lpstrDefExt = L"csv";
  choice.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (!GetSaveFileNameW(&choice)) return {};
  file.resize(wcsnlen(file.c_str(), file.size()));
  return file;
}

bool writeAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// The save dialog asked before a file is replaced: it is written beside and put in the old one's
// place in one step, so a failed write leaves the old list as it was.
bool writeListFile(const std::wstring& path, std::string_view bytes) {
  const std::wstring target = win32::pathForApi(path);
  if (target.empty()) return false;
  const std::wstring beside = target + L".orvalis-new";
  const HANDLE file = CreateFileW(beside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool written = writeAll(file, bytes);
  const bool closed = CloseHandle(file) != 0;
  if (!written || !closed ||
      !MoveFileExW(beside.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(beside.c_str());
    return false;
  }
  return true;
}

enum class FileRead { Done, TooLarge, Failed };

// The whole file, refused unread past a list's bound.
FileRead readWholeFile(const std::wstring& path, std::string& bytes) {
  const std::wstring apiPath = win32::pathForApi(path);
  if (apiPath.empty()) return FileRead::Failed;
  const HANDLE file = CreateFileW(apiPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FileRead::Failed;
  LARGE_INTEGER size{};
  bool read = GetFileSizeEx(file, &size) && GetFileType(file) == FILE_TYPE_DISK;
  const bool tooLarge = read && static_cast<std::uint64_t>(size.QuadPart) > kLongestList;
  if (read && !tooLarge) {
    bytes.assign(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
      DWORD got = 0;
      if (!ReadFile(file, bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled), &got, nullptr) || got == 0) {
        read = false;
        break;
      }
      filled += got;
    }
  }
  CloseHandle(file);
  if (tooLarge) return FileRead::TooLarge;
  return read ? FileRead::Done : FileRead::Failed;
}

}  // namespace

std::optional<NameListReading> readChosenList(const PreviewList& list, HWND dialog, Text& fileProblem) {
  fileProblem.clear();
  std::wstring file(MAX_PATH * 4, L'\0');
  OPENFILENAMEW choice{};
  choice.lStructSize = sizeof choice;
  choice.hwndOwner = dialog;
  choice.lpstrFilter = L"一覧 (*.csv;*.tsv;*.txt)\0*.csv;*.tsv;*.txt\0すべてのファイル (*.*)\0*.*\0";
  choice.lpstrFile = file.data();
  choice.nMaxFile = static_cast<DWORD>(file.size());
  choice.lpstrTitle = L"一覧を読み込む";
  choice.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (!GetOpenFileNameW(&choice) || !list.textServices) return std::nullopt;
  file.resize(wcsnlen(file.c_str(), file.size()));
  std::string bytes;
  const FileRead read = readWholeFile(file, bytes);
  if (read == FileRead::TooLarge) {
    NameListReading refused;
    refused.problem = ListProblem::TooLarge;
    return refused;
  }
  if (read == FileRead::Failed) {
    fileProblem = u"一覧のファイルを読めません。\n" + fromWide(file);
    return std::nullopt;
  }
  return readNameList(bytes, ListEncodingChoice::Detect, *list.textServices);
}

void exportShownRows(const PreviewList& list, HWND dialog) {
  const std::wstring path = chosenFile(dialog);
  if (path.empty()) return;
  NameListWriter writer(separatorForListFile(fromWide(path)));
  std::vector<Text> unwritable;
  if (list.shown) {
    const RenamePlan& plan = list.shown->plan;
    const int count = static_cast<int>(shownRowCount(list));
    for (int place = 0; place < count; ++place) {
      // A refused row of the list read stands for no file of the plan.
      const PlanRow* shown = planRowAt(list, place);
      if (shown == nullptr) continue;
      const PlanRow& row = *shown;
      if (row.kind == PlanRowKind::RefusedUnlistable) continue;  // a folder, no file to name
      const TextView folder = relativeFolder(list.root, plan.folders()[row.folder]);
      const Text old = folder.empty() ? row.name : Text(folder) + u"\\" + row.name;
      const TypedName* typed = typedNameOf(list, row);
      if (!writer.add(old, typed != nullptr ? typed->name : row.newName)) unwritable.push_back(plan.path(row));
    }
  }
  if (!writeListFile(path, writer.bytes())) {
    tell(dialog, u"一覧のファイルを書けません。\n" + fromWide(path), MB_ICONWARNING);
    return;
  }
  if (!unwritable.empty()) {
    tell(dialog, messages::pathListMessage(u"名前を扱えないため、一覧に書かなかったファイルがあります。", unwritable),
         MB_ICONWARNING);
  }
  if (!writer.formulaLike().empty()) {
    tell(dialog, messages::listFormulaWarningMessage(writer.formulaLike()), MB_ICONINFORMATION);
  }
}

}  // namespace orvalis::ui
