/*
 * Turns preview rows into the tab-separated lines of a command-line plan, and runs the
 * command-line program to get its own lines, so that a test can compare the two. planLines works
 * only on the rows it is given, while dryRun starts a process, waits for it and reads its output
 * back from a temporary file. Both give lines without line ends, in the order of their source.
 */
#include "dry_run.h"

#include <gtest/gtest.h>

#include "orvalis_process.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace orvalis::e2e {

// The rows as orvalis-cli --dry-run writes the same plan, line for line.
std::wstring folderOf(const std::wstring& root, const PreviewRow& row) {
  return row[3].empty() ? root : root + L"\\" + row[3];
}

// A row whose status is none of the five adds no line, so the result can be shorter than rows.
// With root C:\p, a 変更 row of a.jpg, b.jpg and folder sub gives C:\p\sub\a.jpg, a tab, then
// C:\p\sub\b.jpg.
std::vector<std::wstring> planLines(const std::vector<PreviewRow>& rows, const std::wstring& root) {
  std::vector<std::wstring> lines;
  for (const PreviewRow& row : rows) {
    const std::wstring folder = folderOf(root, row);
    const std::wstring from = folder + L"\\" + row[1], to = folder + L"\\" + row[2];
    if (row[0] == L"変更") lines.push_back(from + L"\t" + to);
    if (row[0] == L"スキップ") lines.push_back(L"skipped\t" + from + L"\t" + to);
    if (row[0] == L"存在する名前") lines.push_back(L"refused\ttaken\t" + from + L"\t" + to);
    if (row[0] == L"同じ名前") lines.push_back(L"refused\tsame\t" + from + L"\t" + to);
    if (row[0] == L"一覧できない") lines.push_back(L"refused\tunlistable\t" + folder);
  }
  return lines;
}

// orvalis-cli.exe --dry-run's plan lines for the same request, read from its redirected
// standard output (UTF-8). The arguments hold no quotation mark and end in no backslash, so
// quoting each one is enough.
DryRun dryRun(const std::vector<std::wstring>& arguments) {
  DryRun result;
  orvalis::testing::TempFolder capture;
  const std::wstring outFile = capture.at(L"out.txt");
  // The handle must be inheritable, or the child could not write through it.
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  const HANDLE out = CreateFileW(outFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(out, INVALID_HANDLE_VALUE);
  const std::wstring cli = hostPathToWindows(ORVALIS_CLI_PATH);
  std::wstring commandLine = L"\"" + cli + L"\" --dry-run";
  for (const std::wstring& argument : arguments) commandLine += L" \"" + argument + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = out;
  PROCESS_INFORMATION process{};
  const bool started =
      orvalis::testing::startChildProcess(cli, commandLine, true, 0, nullptr, startup, process);
  EXPECT_TRUE(started) << "cannot start orvalis-cli.exe, error " << GetLastError();
  // The child writes through its own inherited handle, so this one can go before the wait.
  CloseHandle(out);
  if (started) {
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "orvalis-cli.exe did not end in time";
      TerminateProcess(process.hProcess, 99);
      // Termination is asynchronous; without this wait the exit code could still read as
      // STILL_ACTIVE.
      WaitForSingleObject(process.hProcess, 10000);
    }
    GetExitCodeProcess(process.hProcess, &result.exitStatus);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  const std::string text = orvalis::testing::readFile(outFile);
  // UTF-16 never needs more units than UTF-8 has bytes, so this size is enough; the resize then
  // cuts it to the units written.
  std::wstring wide(text.size(), L'\0');
  wide.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                  static_cast<int>(wide.size())));
  for (std::size_t start = 0; start < wide.size();) {
    std::size_t end = wide.find(L'\n', start);
    // A last line without a newline still counts.
    if (end == std::wstring::npos) end = wide.size();
    std::wstring line = wide.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    // A refused job also says why on standard error, in a line that is no plan line.
    if (line.find(L'\t') != std::wstring::npos) result.lines.push_back(line);
    start = end + 1;
  }
  // Output without one plan line fails the test and is shown; no output at all passes here.
  EXPECT_FALSE(result.lines.empty() && !text.empty()) << "orvalis-cli.exe wrote: " << text;
  return result;
}

}  // namespace orvalis::e2e
