/*
 * Builds folders of numbered photos, follows a running job through the text of its progress
 * dialog, and reads the journal file as tab-separated lines. Waiting polls the dialog's status
 * line and parses each reading, while the questions about runs are answered from the split
 * journal. Nothing is kept between calls: each one reads the window or the file afresh, so two
 * calls during a run can give different figures.
 */
#include "long_job.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace orvalis::e2e {
namespace {

constexpr DWORD kDeadline = 60000;
constexpr DWORD kPollInterval = 10;

}  // namespace

std::vector<std::wstring> addPhotos(const TestFolder& root, int count) {
  root.addFolder(L"photos");
  for (int i = 1; i <= count; ++i) {
    wchar_t name[32];
    // The zero padding makes name order the same as number order, up to 9999 files.
    swprintf(name, 32, L"photos\\IMG_%04d.jpg", i);
    root.addFile(name);
  }
  return root.names(L"photos");
}

int countStartingWith(const std::vector<std::wstring>& names, const std::wstring& prefix) {
  int count = 0;
  for (const std::wstring& name : names) count += name.starts_with(prefix) ? 1 : 0;
  return count;
}

std::wstring statusOf(HWND progress) { return windowText(GetDlgItem(progress, kProgressStatus)); }

std::optional<Renaming> renamingFigures(const std::wstring& status) {
  // Counts are shown grouped ("2,500"); read them without their commas.
  std::wstring digits;
  for (wchar_t c : status) {
    if (c != L',') digits.push_back(c);
  }
  int done = 0, toDo = 0;
  wchar_t rest[8] = {};
  // All three fields must match, so a status line of another form gives no figures. The width 7
  // leaves room in rest for the terminating null.
  if (swscanf(digits.c_str(), L"リネーム中: %d / 全 %d %7ls", &done, &toDo, rest) != 3) return std::nullopt;
  if (std::wstring(rest) != L"件") return std::nullopt;
  return Renaming{done, toDo};
}

std::wstring groupedCount(int count) {
  std::wstring digits = std::to_wstring(count);
  // Works from the right, so an insertion never shifts the places still to come: 1234567 becomes
  // 1234,567 and then 1,234,567. Three digits or fewer start at 0 or below and get no comma.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, L",");
  return digits;
}

std::optional<Renaming> waitUntilRenamedMoreThan(HWND progress, int done) {
  const ULONGLONG deadline = GetTickCount64() + kDeadline;
  std::wstring status;
  while (IsWindow(progress) && GetTickCount64() < deadline) {
    status = statusOf(progress);
    const std::optional<Renaming> figures = renamingFigures(status);
    if (figures && figures->done > done) return figures;
    Sleep(kPollInterval);
  }
  ADD_FAILURE() << "the progress dialog never said more than " << done
                << " files were renamed; it last said: " << ::testing::PrintToString(status);
  return std::nullopt;
}

// Posted rather than sent, so this returns before the dialog has handled the click.
void pressStop(HWND progress) { PostMessageW(GetDlgItem(progress, IDCANCEL), BM_CLICK, 0, 0); }

std::vector<std::string> journalLines(const std::wstring& journal) {
  std::vector<std::string> lines;
  // Shared for writing too: the program may still hold it open.
  const HANDLE file = CreateFileW(journal.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return lines;
  std::string content;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
  CloseHandle(file);
  size_t start = 0;
  // A last line without a newline is kept too, and a final newline adds no empty line.
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    lines.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string newestRunEnd(const std::wstring& journal) {
  std::string end = "<no end>";
  bool inRun = false;
  for (const std::string& line : journalLines(journal)) {
    if (line.starts_with("run\t")) {
      inRun = true;
      end = "<no end>";
    } else if (line.starts_with("undo\t") || line.starts_with("resume\t")) {
      // An end line after this belongs to the undo or resume, so the run's own end stays as found.
      inRun = false;
    } else if (inRun && line.starts_with("end\t")) {
      // Its outcome and count; the entry's length and the checksum follow.
      const std::size_t outcome = line.find('\t');
      const std::size_t count = line.find('\t', outcome + 1);
      // In "end\tstopped\t12\t..." the tabs are at 3, 11 and 14, so the first 14 characters are
      // kept.
      end = line.substr(0, line.find('\t', count + 1));
    }
  }
  return end;
}

int runCount(const std::wstring& journal) {
  int count = 0;
  for (const std::string& line : journalLines(journal)) count += line.starts_with("run\t") ? 1 : 0;
  return count;
}

std::wstring localMinuteNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  wchar_t text[32];
  swprintf(text, 32, L"%04u/%02u/%02u %02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute);
  return text;
}

std::wstring stoppedWhileRenaming(int renamed) {
  return L"リネームを中止しました。\n" + groupedCount(renamed) +
         L" 件のファイル名を変更しました。\n「元に戻す」で元の名前に戻せます。";
}

}  // namespace orvalis::e2e
