// Closing the shipped program over a settings file it cannot save, or one an older program
// wrote in the ANSI code page: a close that cannot save says so once and loses nothing that was
// there, and whatever a close saves comes back on the next start.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "orvalis_process.h"
#include "support/temp_folder.h"
#include "test_folder.h"

namespace orvalis::e2e {
namespace {

using Names = std::vector<std::wstring>;

constexpr int kFolder = 1001, kPreset = 1002, kExtension = 1004, kSearch = 1006;
constexpr DWORD kDeadline = 20000;
const std::wstring kNotSaved = L"設定を保存できませんでした。";
// Neither the emoji nor "ü" is in code page 932.
const std::wstring kTyped = L"写真🎉ü";

struct OwnedBoxSearch {
  HWND owner;
  HWND found;
};

BOOL CALLBACK findOwnedBox(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<OwnedBoxSearch*>(parameter);
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (GetWindow(window, GW_OWNER) != search->owner || !IsWindowVisible(window) ||
      std::wstring(className) != L"#32770") {
    return TRUE;
  }
  search->found = window;
  return FALSE;
}

// Waits for a message box owned by the window, reads it and presses OK.
std::optional<MessageBoxSeen> dismissMessageBoxOwnedBy(HWND owner) {
  const ULONGLONG deadline = GetTickCount64() + kDeadline;
  while (GetTickCount64() < deadline) {
    OwnedBoxSearch search{owner, nullptr};
    EnumWindows(findOwnedBox, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return readAndDismiss(search.found);
    Sleep(20);
  }
  ADD_FAILURE() << "no message box owned by the main window appeared";
  return std::nullopt;
}

std::string unicodeFile(std::wstring_view lines) {
  std::string bytes = "\xFF\xFE";
  for (const wchar_t c : lines) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

bool isFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

enum class BadFile { Folder, ReadOnly, LockedWithoutSharing, Empty, Garbage };

struct BadInput {
  const char* edge;
  BadFile file;
  std::wstring extensionAtStart;  // of the file's "ext=txt", where the program can read it
  bool closeSaves;
};

void PrintTo(const BadInput& input, std::ostream* out) { *out << input.edge; }

class ClosingOverABadSettingsFile : public ::testing::TestWithParam<BadInput> {};

TEST_P(ClosingOverABadSettingsFile, StartsWithWhatItCanReadAndLosesNothingThatWasThere) {
  TestFolder root;
  OrvalisProcess program(root.path());
  const std::wstring file = program.settingsFile();
  const std::string settings =
      unicodeFile(L"[SystemSetting]\r\ndir=C:\\old\r\next=txt\r\n[trip]\r\next=jpg\r\n");
  HANDLE lock = INVALID_HANDLE_VALUE;
  switch (GetParam().file) {
    case BadFile::Folder:
      ASSERT_TRUE(testing::makeFolder(file));
      break;
    case BadFile::ReadOnly:
      ASSERT_TRUE(testing::writeFile(file, settings, FILE_ATTRIBUTE_READONLY));
      break;
    case BadFile::LockedWithoutSharing:
      ASSERT_TRUE(testing::writeFile(file, settings));
      lock = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(lock, INVALID_HANDLE_VALUE);
      break;
    case BadFile::Empty:
      ASSERT_TRUE(testing::writeFile(file, ""));
      break;
    case BadFile::Garbage:
      ASSERT_TRUE(testing::writeFile(file, std::string("\x00\xff\x13\x80garbage\r\n\x01", 14)));
      break;
  }
  const std::string before = lock == INVALID_HANDLE_VALUE ? testing::readFile(file) : settings;

  ASSERT_TRUE(program.start());
  EXPECT_EQ(program.text(kExtension), GetParam().extensionAtStart);
  program.setText(kExtension, L"png");
  program.setText(kSearch, kTyped);
  program.close(CloseWay::ExitButton);
  if (!GetParam().closeSaves) {
    const auto box = dismissMessageBoxOwnedBy(program.mainWindow());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, L"Orvalis");
    EXPECT_EQ(box->text, kNotSaved);
    EXPECT_TRUE(box->hasIcon);
  }
  // A second box would keep the program from ending.
  EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
  if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);

  EXPECT_EQ(root.names(), (Names{L"orvalis.exe", L"orvalis.ini"})) << "no copy is left beside it";
  EXPECT_EQ(isFolder(file), GetParam().file == BadFile::Folder);
  if (GetParam().closeSaves) {
    EXPECT_EQ(testing::readFile(file).substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(program.setting(L"ext"), L"png");
    EXPECT_EQ(program.setting(L"findWord"), kTyped);
  } else {
    EXPECT_EQ(testing::readFile(file), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ClosingOverABadSettingsFile,
    ::testing::Values(BadInput{"Folder", BadFile::Folder, L"", false},
                      // Readable, so read; kept as its owner made it.
                      BadInput{"ReadOnly", BadFile::ReadOnly, L"txt", false},
                      BadInput{"LockedByAnotherProcess", BadFile::LockedWithoutSharing, L"", false},
                      // Counts as a missing file: a new one starts as UTF-16.
                      BadInput{"Empty", BadFile::Empty, L"", true},
                      BadInput{"Garbage", BadFile::Garbage, L"", true}),
    [](const auto& info) { return std::string(info.param.edge); });

TEST(AnsiSettingsFile, GivesBackTextOutsideItsCodePageAfterACloseAndARestart) {
  TestFolder root;
  {
    OrvalisProcess first(root.path());
    // An older program's file in code page 932: the folder "C:\写真" and the preset "trip" with
    // the search text "旅行".
    ASSERT_TRUE(testing::writeFile(first.settingsFile(),
                                   "[SystemSetting]\r\ndir0=C:\\\x8E\xCA\x90\x5E\r\n"
                                   "dir=C:\\\x8E\xCA\x90\x5E\r\npresetName0=trip\r\n"
                                   "[trip]\r\next=jpg\r\nfindWord=\x97\xB7\x8D\x73\r\n"));
    ASSERT_TRUE(first.start());
    EXPECT_EQ(first.text(kFolder), L"C:\\写真");
    first.setText(kSearch, kTyped);
    first.close(CloseWay::ExitButton);
    ASSERT_EQ(first.waitForExit(), std::optional<DWORD>(0));
  }
  DeleteFileW(root.pathOf(L"orvalis.exe").c_str());

  OrvalisProcess second(root.path());
  ASSERT_TRUE(second.start());
  EXPECT_EQ(second.text(kSearch), kTyped);
  EXPECT_EQ(second.text(kFolder), L"C:\\写真");
  EXPECT_EQ(second.listEntries(kFolder), Names{L"C:\\写真"});
  second.choose(kPreset, 0);
  EXPECT_EQ(second.text(kExtension), L"jpg");
  EXPECT_EQ(second.text(kSearch), L"旅行");
  second.close(CloseWay::ExitButton);
  ASSERT_EQ(second.waitForExit(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace orvalis::e2e
