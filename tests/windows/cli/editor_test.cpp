// The editor orvalis-cli --edit opens on Windows: which command it starts for VISUAL, EDITOR and
// neither, and, with neither set, that the system's Notepad is what starts.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>

#include "cli/editor_win32.h"

namespace orvalis::cli {
namespace {

// The table cases hand editorCommand literal values and compare the application and command line
// it returns with literal strings. The last test feeds real system and temporary paths through
// editorCommand into startEditor, then asks the running process which image it was loaded from.
constexpr wchar_t kSystem[] = L"C:\\windows\\system32";
const Text kList = u"C:\\temp\\orvalis-list-1.tsv";

// An empty string stands for a variable that is not set.
struct EditorCase {
  const char* label;
  const wchar_t* visual;
  const wchar_t* editor;
  const wchar_t* comSpec;
  const wchar_t* application;
  const wchar_t* commandLine;
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the row's raw
// bytes.
void PrintTo(const EditorCase& row, std::ostream* out) { *out << row.label; }

class ChoosingTheEditor : public ::testing::TestWithParam<EditorCase> {};

TEST_P(ChoosingTheEditor, GivesTheCommandToStart) {
  const EditorCase& row = GetParam();
  const EditorCommand command = editorCommand(row.visual, row.editor, row.comSpec, kSystem, kList);
  EXPECT_EQ(command.application, row.application);
  EXPECT_EQ(command.commandLine, row.commandLine);
}

// With /s, cmd.exe strips only the first and last quote after /c, so "code -w
// "C:\temp\orvalis-list-1.tsv"" runs as code -w "C:\temp\orvalis-list-1.tsv". The inner quotes
// survive, which keeps paths with spaces whole.
const EditorCase kEditorCases[] = {
    {"NotepadOfTheSystemWhenNeitherIsSet", L"", L"", L"C:\\windows\\system32\\cmd.exe",
     L"C:\\windows\\system32\\notepad.exe", L"notepad.exe \"C:\\temp\\orvalis-list-1.tsv\""},
    {"VisualBeforeEditorThroughTheShell", L"code -w", L"vim", L"D:\\shell\\cmd.exe", L"D:\\shell\\cmd.exe",
     L"cmd.exe /d /s /c \"code -w \"C:\\temp\\orvalis-list-1.tsv\"\""},
    {"EditorWhenVisualIsNotSet", L"", L"\"C:\\Program Files\\ed\\ed.exe\" -n", L"C:\\windows\\system32\\cmd.exe",
     L"C:\\windows\\system32\\cmd.exe",
     L"cmd.exe /d /s /c \"\"C:\\Program Files\\ed\\ed.exe\" -n \"C:\\temp\\orvalis-list-1.tsv\"\""},
    {"TheSystemsShellWhenComSpecIsNotSet", L"", L"vim", L"", L"C:\\windows\\system32\\cmd.exe",
     L"cmd.exe /d /s /c \"vim \"C:\\temp\\orvalis-list-1.tsv\"\""},
};

// Labels become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Editors, ChoosingTheEditor, ::testing::ValuesIn(kEditorCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Windows paths may differ in case yet name the same file.
std::wstring lowered(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
  return text;
}

TEST(StartingTheEditor, WithNeitherVisualNorEditorSetStartsTheSystemsNotepad) {
  wchar_t system[MAX_PATH] = {};
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  wchar_t folder[MAX_PATH] = {};
  ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
  wchar_t list[MAX_PATH] = {};
  // Passing 0 makes the call create the file under a unique name, so it must be deleted below.
  ASSERT_NE(GetTempFileNameW(folder, L"orv", 0, list), 0u);
  const HANDLE process = startEditor(editorCommand(L"", L"", L"", system, Text(list, list + wcslen(list))));
  ASSERT_NE(process, nullptr);
  wchar_t image[MAX_PATH] = {};
  DWORD length = MAX_PATH;
  // Asked while the process still runs, but asserted only after the cleanup, since a failed ASSERT
  // returns at once.
  const bool named = QueryFullProcessImageNameW(process, 0, image, &length) != 0;
  // Ended through its own handle: the one process the test started, whatever it is doing.
  TerminateProcess(process, 0);
  // TerminateProcess only begins the ending; this waits for it to complete.
  EXPECT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
  CloseHandle(process);
  DeleteFileW(list);
  ASSERT_TRUE(named);
  EXPECT_EQ(lowered(image), lowered(std::wstring(system) + L"\\notepad.exe"));
}

}  // namespace
}  // namespace orvalis::cli
