// The two programs as a user gets them: run from the folder the package unpacks to (made by the
// fixture that checks the zip), not from the build tree. The main program keeps its settings
// beside itself and nowhere else; both carry the project version in their version resource, and
// orvalis-cli.exe prints it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

using orvalis::testing::namesIn;
using orvalis::testing::readFile;
using orvalis::testing::TempFolder;

constexpr DWORD kDeadline = 20000;
constexpr DWORD kPollInterval = 20;

// The build gives a host path; Wine's Z: drive is the host's root.
std::wstring packageFolder() {
  const std::string built = ORVALIS_PACKAGE_FOLDER;
  std::wstring path(built.begin(), built.end());
  if (path.starts_with(L"/")) {
    std::replace(path.begin(), path.end(), L'/', L'\\');
    path = L"Z:" + path;
  }
  return path;
}

std::wstring inPackage(const std::wstring& name) { return packageFolder() + L"\\" + name; }

std::wstring widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Printed as text in a failure message, where gtest would print the bytes.
std::string narrow(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(size > 0 ? size - 1 : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
  return bytes;
}

bool exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A process this test started, ended through its own handle if it is still running at the end.
class Child {
 public:
  explicit Child(const PROCESS_INFORMATION& process) : process_(process) {}
  ~Child() {
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 255);
      WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  DWORD id() const { return process_.dwProcessId; }
  HANDLE handle() const { return process_.hProcess; }
  // The exit code, or nothing (and a failure) when it does not end in time.
  std::optional<DWORD> waitForExit() const {
    if (WaitForSingleObject(process_.hProcess, kDeadline) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "the program did not end in time";
      return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION process_;
};

std::optional<PROCESS_INFORMATION> start(const std::wstring& program, const std::wstring& arguments,
                                         const std::wstring& workingFolder,
                                         const STARTUPINFOW& startup, bool inheritHandles) {
  std::wstring commandLine = L"\"" + program + L"\"" + arguments;
  STARTUPINFOW info = startup;
  info.cb = sizeof info;
  PROCESS_INFORMATION process{};
  if (!orvalis::testing::startChildProcess(program, commandLine, inheritHandles, 0, workingFolder.c_str(),
                                  info, process)) {
    ADD_FAILURE() << "cannot start the program, error " << GetLastError();
    return std::nullopt;
  }
  return process;
}

struct WindowSearch {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK findMainWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t caption[64] = {};
  GetWindowTextW(window, caption, 64);
  if (owner != search->processId || !IsWindowVisible(window) || std::wstring(caption) != L"Orvalis") {
    return TRUE;
  }
  search->found = window;
  return FALSE;
}

HWND waitForMainWindow(const Child& program) {
  const ULONGLONG deadline = GetTickCount64() + kDeadline;
  while (GetTickCount64() < deadline) {
    WindowSearch search{program.id(), nullptr};
    EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    if (WaitForSingleObject(program.handle(), kPollInterval) == WAIT_OBJECT_0) break;
  }
  return nullptr;
}

// Where a settings file would land if the program named it without a folder: the profile API
// puts such files in the Windows folder.
std::vector<std::wstring> windowsFolderSettingsFiles() {
  wchar_t windows[MAX_PATH] = {};
  wchar_t system[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  GetSystemDirectoryW(system, MAX_PATH);
  return {std::wstring(windows) + L"\\orvalis.ini", std::wstring(system) + L"\\orvalis.ini"};
}

TEST(Package, MainProgramStartedFromTheUnpackedFolderKeepsItsSettingsBesideItselfOnly) {
  const std::vector<std::wstring> expectedBefore{L"LICENSE.txt", L"README-ja.txt",
                                                 L"orvalis-cli.exe", L"orvalis.exe"};
  ASSERT_EQ(namesIn(packageFolder()), expectedBefore);
  for (const std::wstring& elsewhere : windowsFolderSettingsFiles()) {
    ASSERT_FALSE(exists(elsewhere)) << "already there before the start: " << narrow(elsewhere);
  }
  // Started from another folder, as a shortcut or Explorer may do: the settings must still go
  // beside the program, not into the working folder.
  TempFolder workingFolder;

  {
    const auto started = start(inPackage(L"orvalis.exe"), L"", workingFolder.path(), {}, FALSE);
    ASSERT_TRUE(started);
    Child program(*started);
    const HWND window = waitForMainWindow(program);
    ASSERT_NE(window, nullptr) << "the main window did not appear";
    WaitForInputIdle(program.handle(), kDeadline);
    // The caption's close box, which goes through the same close handler as every way out.
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  }

  std::vector<std::wstring> expectedAfter = expectedBefore;
  expectedAfter.push_back(L"orvalis.ini");
  std::sort(expectedAfter.begin(), expectedAfter.end());
  EXPECT_EQ(namesIn(packageFolder()), expectedAfter);
  wchar_t left[32] = {};
  GetPrivateProfileStringW(L"SystemSetting", L"x", L"<missing>", left, 32,
                           inPackage(L"orvalis.ini").c_str());
  EXPECT_NE(std::wstring(left), L"<missing>") << "the settings file holds no window position";
  EXPECT_TRUE(namesIn(workingFolder.path()).empty());
  for (const std::wstring& elsewhere : windowsFolderSettingsFiles()) {
    EXPECT_FALSE(exists(elsewhere)) << "a settings file appeared at " << narrow(elsewhere);
    DeleteFileW(elsewhere.c_str());
  }
  DeleteFileW(inPackage(L"orvalis.ini").c_str());
}

// One program's version resource, read as Explorer's file properties read it.
class VersionResource {
 public:
  explicit VersionResource(const std::wstring& program) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    if (size == 0) return;
    data_.resize(size);
    if (!GetFileVersionInfoW(program.c_str(), 0, size, data_.data())) data_.clear();
  }
  bool present() const { return !data_.empty(); }

  const VS_FIXEDFILEINFO* fixed() const {
    return static_cast<const VS_FIXEDFILEINFO*>(query(L"\\"));
  }
  std::vector<WORD> translations() const {
    UINT length = 0;
    const void* value = query(L"\\VarFileInfo\\Translation", &length);
    if (value == nullptr) return {};
    const WORD* words = static_cast<const WORD*>(value);
    return std::vector<WORD>(words, words + length / sizeof(WORD));
  }
  std::wstring text(const std::wstring& name) const {
    UINT length = 0;
    const void* value = query(L"\\StringFileInfo\\041104B0\\" + name, &length);
    if (value == nullptr) return L"<missing>";
    return std::wstring(static_cast<const wchar_t*>(value));
  }

 private:
  const void* query(const std::wstring& path, UINT* length = nullptr) const {
    void* value = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(data_.data(), path.c_str(), &value, &size)) return nullptr;
    if (length) *length = size;
    return value;
  }

  std::vector<BYTE> data_;
};

TEST(Package, BothProgramsCarryTheProjectVersionInAJapaneseVersionResource) {
  const std::wstring version = widen(ORVALIS_PROJECT_VERSION);
  const DWORD high = MAKELONG(ORVALIS_PROJECT_VERSION_MINOR, ORVALIS_PROJECT_VERSION_MAJOR);
  const DWORD low = MAKELONG(0, ORVALIS_PROJECT_VERSION_PATCH);
  struct Program {
    std::wstring file;
    std::wstring description;
  };
  const Program programs[] = {
      {L"orvalis.exe", L"Orvalis ファイル名の一括置換"},
      {L"orvalis-cli.exe", L"Orvalis ファイル名の一括置換 (コマンドライン版)"},
  };
  for (const Program& program : programs) {
    SCOPED_TRACE(narrow(program.file));
    const VersionResource resource(inPackage(program.file));
    ASSERT_TRUE(resource.present()) << "no version resource";

    const VS_FIXEDFILEINFO* fixed = resource.fixed();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    // Japanese, Unicode: the one string block, and the translation that points to it.
    EXPECT_EQ(resource.translations(), (std::vector<WORD>{0x0411, 0x04B0}));
    EXPECT_EQ(narrow(resource.text(L"FileVersion")), narrow(version));
    EXPECT_EQ(narrow(resource.text(L"ProductVersion")), narrow(version));
    EXPECT_EQ(narrow(resource.text(L"ProductName")), "Orvalis");
    EXPECT_EQ(narrow(resource.text(L"FileDescription")), narrow(program.description));
    EXPECT_EQ(narrow(resource.text(L"OriginalFilename")), narrow(program.file));
    EXPECT_EQ(narrow(resource.text(L"LegalCopyright")),
              "Copyright (c) 2026 The Orvalis authors (MIT License)");
  }
}

TEST(Package, CliPrintsItsNameAndTheProjectVersion) {
  TempFolder capture;
  const std::wstring outFile = capture.at(L"out.txt");
  const std::wstring errFile = capture.at(L"err.txt");
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE out = CreateFileW(outFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  const HANDLE err = CreateFileW(errFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  ASSERT_NE(err, INVALID_HANDLE_VALUE);
  STARTUPINFOW startup{};
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  const auto started =
      start(inPackage(L"orvalis-cli.exe"), L" --version", capture.path(), startup, TRUE);
  CloseHandle(out);
  CloseHandle(err);
  ASSERT_TRUE(started);
  std::optional<DWORD> exitCode;
  {
    Child cli(*started);
    exitCode = cli.waitForExit();
  }
  EXPECT_EQ(exitCode, std::optional<DWORD>(0));
  // Redirected, it writes UTF-8 with Windows line ends.
  EXPECT_EQ(readFile(outFile), "orvalis-cli " ORVALIS_PROJECT_VERSION "\r\n");
  EXPECT_EQ(readFile(errFile), "");
}

}  // namespace
