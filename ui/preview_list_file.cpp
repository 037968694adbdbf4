/*
 * Carries names between the preview list and a list file on disk, each way behind a system file
 * dialog. Writing gathers the shown rows in a NameListWriter, writes its bytes in one go, then
 * tells in boxes what failed or was left out. Reading parses the chosen file with the list's
 * textServices and gives the result to the caller, leaving the PreviewList as it was.
 */
#include "ui/preview_list_file.h"

#include <commdlg.h>

#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/name_list/name_list_writer.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_list_file.h"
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
  // The buffer has a fixed size, so it is cut at the first null; otherwise the padding would stay
  // in the path and hide its extension from separatorForListFile.
  file.resize(wcsnlen(file.c_str(), file.size()));
  return file;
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
  // A cancel leaves fileProblem empty, which tells it from an unreadable file, though both return
  // nullopt.
  if (!GetOpenFileNameW(&choice) || !list.textServices) return std::nullopt;
  file.resize(wcsnlen(file.c_str(), file.size()));
  win32::ListFileReader reader;
  const ListFileResult opened = reader.open(file);
  if (opened == ListFileResult::TooLarge) {
    NameListReading refused;
    refused.problem = ListProblem::TooLarge;
    return refused;
  }
  std::optional<NameListReading> read;
  if (opened == ListFileResult::Done) read = readNameList(reader, ListEncodingChoice::Detect, *list.textServices);
  // read is empty when the file did not open, so that is tested before its problem is looked at.
  // Any other problem is returned inside the reading.
  if (!read || read->problem == ListProblem::Unreadable) {
    fileProblem = Text(messages::kListUnreadable) + u"\n" + fromWide(file);
    return std::nullopt;
  }
  return read;
}

void exportShownRows(const PreviewList& list, HWND dialog) {
  const std::wstring path = chosenFile(dialog);
  if (path.empty()) return;
  NameListWriter writer(separatorForListFile(fromWide(path)));
  std::vector<Text> unwritable;
  // With no plan shown the file is still written, from a writer given no rows.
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
      // A row a.txt in the subfolder sub becomes sub\a.txt; directly in the opened folder it stays
      // a.txt.
      const Text old = folder.empty() ? row.name : Text(folder) + u"\\" + row.name;
      const TypedName* typed = typedNameOf(list, row);
      // A row the writer turns down is skipped, not fatal: its full path is kept for the warning
      // after the write.
      if (!writer.add(old, typed != nullptr ? typed->name : row.newName)) unwritable.push_back(plan.path(row));
    }
  }
  // The save dialog asked before a file is replaced.
  if (win32::writeWholeFile(path, writer.bytes(), true) != ListFileResult::Done) {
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
