/*
 * Checks what the adapter gives for a single opened file: its size, bytes from an offset and
 * times, and nothing for a folder or a missing name. The content and write time are set through
 * the test helper and raw Win32 calls, so the expected values do not come from the adapter under
 * test.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/win32/win32_file_system.h"
#include "support/temp_folder.h"

namespace orvalis {
namespace {

// Copies unit by unit, which keeps the text intact because wchar_t is 16 bits wide on Windows.
Text engineText(const std::wstring& path) { return Text(path.begin(), path.end()); }

TEST(Win32OpenedFile, ReadsTheFilesBytesAtAnOffsetAndGivesItsTimes) {
  const testing::TempFolder folder;
  const std::wstring path = folder.at(L"IMG_0001.JPG");
  ASSERT_TRUE(testing::writeFile(path, "0123456789abcdef"));
  {
    // 2024-01-01 00:00:00.250 UTC as the last write.
    const HANDLE handle = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // A FILETIME counts 100 ns steps from 1601, which is 11644473600 seconds before 1970. The
    // 2500000 extra steps are the 250 ms expected below.
    const std::uint64_t ticks = (std::uint64_t{1704067200} + 11644473600) * 10000000 + 2500000;
    const FILETIME written{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    EXPECT_TRUE(SetFileTime(handle, nullptr, nullptr, &written));
    CloseHandle(handle);
  }

  Win32FileSystem volume;
  const std::unique_ptr<OpenedFile> file = volume.openFile(engineText(path));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 16u);
  std::array<std::uint8_t, 6> bytes{};
  // Offset 10 of 16 bytes leaves exactly the six the buffer holds.
  EXPECT_EQ(file->read(10, bytes), 6u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abcdef");
  ASSERT_TRUE(file->modified());
  EXPECT_EQ(file->modified()->seconds, 1704067200);
  EXPECT_EQ(file->modified()->millisecond, 250);
  // The creation time is whenever the test ran, so only its presence is checked.
  EXPECT_TRUE(file->created());
}

TEST(Win32OpenedFile, IsNotOpenedForAFolderOrNothing) {
  const testing::TempFolder folder;
  ASSERT_TRUE(testing::makeFolder(folder.at(L"sub")));
  Win32FileSystem volume;
  EXPECT_FALSE(volume.openFile(engineText(folder.at(L"sub"))));
  EXPECT_FALSE(volume.openFile(engineText(folder.at(L"missing.jpg"))));
}

}  // namespace
}  // namespace orvalis
