// A save of the settings file is all or nothing: a write that fails half way, or a program
// ended at any point of a save, leaves the file exactly as it was before or as the whole save
// made it, and never a copy beside it that the next save cannot overwrite.
#include <windows.h>

#include <cwchar>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "settings/settings_file.h"
#include "settings/settings_save.h"
#include "settings_test_folder.h"
#include "support/child_process.h"

namespace {

using orvalis::settings::beginSave;
using orvalis::settings::commitSave;
using orvalis::settings::kSystemSection;
using orvalis::settings::readString;
using orvalis::settings::useProfileWriter;
using orvalis::settings::useSettingsPath;
using orvalis::settings::writeFlag;
using orvalis::settings::writeString;
using orvalis::testing::namesIn;
using Names = std::vector<std::wstring>;

constexpr DWORD kDeadline = 20000;
const std::wstring kCopyName = L"orvalis.in~";

std::string unicodeFile(std::wstring_view lines) { return "\xFF\xFE" + utf16leBytes(lines); }

class SettingsSave : public SettingsTestFolder {
 protected:
  void TearDown() override {
    useProfileWriter(nullptr);
    SettingsTestFolder::TearDown();
  }

  // What the Save command writes for a preset, with a text no ANSI code page holds.
  static bool savePhotoPreset() {
    beginSave();
    writeString(L"photo_2024", L"ext", L"jpg");
    writeString(L"photo_2024", L"findWord", L"\xC0AC\xC9C4");  // 사진
    writeString(L"photo_2024", L"replaceWord", L"trip_");
    writeFlag(L"photo_2024", L"SubFolder", true);
    writeFlag(L"photo_2024", L"ReplaceAll", false);
    return commitSave();
  }
};

// The seam's state: which write of the save fails, counting from 1.
int writesSoFar = 0;
int failingWrite = 0;

// Fails one write as a full disk would: the file it was writing is left cut short.
BOOL WINAPI writerFailingOnce(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  if (++writesSoFar != failingWrite) return WritePrivateProfileStringW(section, key, value, file);
  const HANDLE handle = CreateFileW(file, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    SetFilePointer(handle, static_cast<LONG>(GetFileSize(handle, nullptr) / 2), nullptr, FILE_BEGIN);
    SetEndOfFile(handle);
    CloseHandle(handle);
  }
  return FALSE;
}

struct FailedWrite {
  const char* edge;
  std::string oldFile;
  int failingWrite;
};

void PrintTo(const FailedWrite& failed, std::ostream* out) { *out << failed.edge; }

class SaveWithAFailedWrite : public SettingsSave,
                             public ::testing::WithParamInterface<FailedWrite> {};

TEST_P(SaveWithAFailedWrite, LeavesTheOldFileByteForByteAndNoCopy) {
  writeFileBytes(GetParam().oldFile);
  writesSoFar = 0;
  failingWrite = GetParam().failingWrite;
  useProfileWriter(writerFailingOnce);

  EXPECT_FALSE(savePhotoPreset());
  EXPECT_EQ(writesSoFar, GetParam().failingWrite) << "no write is tried after one has failed";
  EXPECT_EQ(fileBytes(), GetParam().oldFile);
  EXPECT_EQ(namesIn(folder_), Names{L"orvalis.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    Writes, SaveWithAFailedWrite,
    ::testing::Values(
        FailedWrite{"First", unicodeFile(L"[SystemSetting]\r\ndir0=C:\\old\r\n"), 1},
        FailedWrite{"Last", unicodeFile(L"[photo_2024]\r\next=png\r\n[SystemSetting]\r\nx=5\r\n"), 5},
        // The second write turned the copy into UTF-16; the old file stays ANSI.
        FailedWrite{"AfterAnAnsiCopyWasConverted",
                    "[SystemSetting]\r\ndir0=C:\\\x8E\xCA\x90\x5E\r\n", 3}),
    [](const auto& info) { return std::string(info.param.edge); });

struct StaleCopy {
  const char* edge;
  DWORD attributes;
};

void PrintTo(const StaleCopy& stale, std::ostream* out) { *out << stale.edge; }

class SaveBesideAStaleCopy : public SettingsSave, public ::testing::WithParamInterface<StaleCopy> {};

// A program ended during a save leaves its copy behind; the next save starts afresh over it.
TEST_P(SaveBesideAStaleCopy, OverwritesItAndTakesNothingFromIt) {
  writeFileBytes(unicodeFile(L"[SystemSetting]\r\ndir0=C:\\kept\r\n"));
  ASSERT_TRUE(orvalis::testing::writeFile(temp_->at(kCopyName),
                                          unicodeFile(L"[stale]\r\next=old\r\n[photo_2024]\r\nx=9\r\n"),
                                          GetParam().attributes));

  ASSERT_TRUE(savePhotoPreset());
  EXPECT_EQ(namesIn(folder_), Names{L"orvalis.ini"});
  flushProfileCache();
  EXPECT_EQ(readString(kSystemSection, L"dir0"), L"C:\\kept");
  EXPECT_EQ(readString(L"photo_2024", L"findWord"), L"\xC0AC\xC9C4");
  EXPECT_EQ(readString(L"photo_2024", L"x"), L"");
  EXPECT_EQ(readString(L"stale", L"ext"), L"");
}

INSTANTIATE_TEST_SUITE_P(Copies, SaveBesideAStaleCopy,
                         ::testing::Values(StaleCopy{"Plain", FILE_ATTRIBUTE_NORMAL},
                                           StaleCopy{"ReadOnly", FILE_ATTRIBUTE_READONLY},
                                           StaleCopy{"HiddenAndReadOnly",
                                                     FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY}),
                         [](const auto& info) { return std::string(info.param.edge); });

TEST_F(SettingsSave, WithoutASettingsPathWritesNothingAndSucceeds) {
  useSettingsPath(L"");
  EXPECT_TRUE(savePhotoPreset());
  EXPECT_EQ(readString(L"photo_2024", L"ext"), L"");
  EXPECT_EQ(namesIn(folder_), Names{});
}

// settings_save_probe.exe, built beside this program, run on the settings file.
class SaveProbe {
 public:
  SaveProbe(const std::wstring& file, const std::wstring& mode, HANDLE savedEvent = nullptr) {
    std::wstring commandLine = L"\"" + probePath() + L"\" \"" + file + L"\" " + mode;
    if (savedEvent) commandLine += L" " + std::to_wstring(reinterpret_cast<UINT_PTR>(savedEvent));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!orvalis::testing::startChildProcess(probePath(), commandLine, savedEvent != nullptr, 0, nullptr,
                                    startup, process_)) {
      ADD_FAILURE() << "cannot start the probe, error " << GetLastError();
      process_ = PROCESS_INFORMATION{};
    }
  }
  ~SaveProbe() {
    if (!process_.hProcess) return;
    end();
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  SaveProbe(const SaveProbe&) = delete;
  SaveProbe& operator=(const SaveProbe&) = delete;

  // The exit code, or none (and a failure) when the probe does not end in time.
  std::optional<DWORD> exitCode() {
    if (!process_.hProcess) return std::nullopt;
    if (WaitForSingleObject(process_.hProcess, kDeadline) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "the probe did not end in time";
      return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

  // Waits for the event the probe sets; false (and a failure) when it ends or times out first.
  bool waitFor(HANDLE event) {
    if (!process_.hProcess) return false;
    const HANDLE both[] = {event, process_.hProcess};
    if (WaitForMultipleObjects(2, both, FALSE, kDeadline) == WAIT_OBJECT_0) return true;
    ADD_FAILURE() << "the probe did not finish its first save";
    return false;
  }

  // Ends the probe after milliseconds, wherever it is in its work, and waits until it has gone.
  void endAfter(DWORD milliseconds) {
    if (WaitForSingleObject(process_.hProcess, milliseconds) == WAIT_OBJECT_0) {
      ADD_FAILURE() << "the probe stopped saving by itself";
    }
    end();
  }

 private:
  static std::wstring probePath() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self);
    return path.substr(0, path.rfind(L'\\') + 1) + L"settings_save_probe.exe";
  }

  void end() {
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 255);
      WaitForSingleObject(process_.hProcess, kDeadline);
    }
  }

  PROCESS_INFORMATION process_{};
};

TEST_F(SettingsSave, EndedAtAnyPointLeavesTheWholeOldOrTheWholeNewFile) {
  // Ten presets the saves do not touch, as a close finds them.
  std::wstring presets;
  for (int i = 0; i < 10; ++i) {
    const std::wstring n = std::to_wstring(i);
    presets += L"[preset" + n + L"]\r\next=e" + n + L"\r\nfindWord=f" + n + L"\r\nreplaceWord=r" +
               n + L"\r\nSubFolder=ON\r\nReplaceAll=OFF\r\n";
  }
  writeFileBytes(unicodeFile(presets));
  const auto saveOnce = [&](const wchar_t* version) { return SaveProbe(file_, version).exitCode(); };
  ASSERT_EQ(saveOnce(L"a"), std::optional<DWORD>(0));
  const std::string versionA = fileBytes();
  ASSERT_EQ(saveOnce(L"b"), std::optional<DWORD>(0));
  const std::string versionB = fileBytes();
  ASSERT_NE(versionA, versionB);
  ASSERT_EQ(saveOnce(L"a"), std::optional<DWORD>(0));
  ASSERT_EQ(fileBytes(), versionA) << "saving a over b gives a again";
  flushProfileCache();
  EXPECT_EQ(readString(L"preset9", L"replaceWord"), L"r9");
  EXPECT_EQ(readString(kSystemSection, L"dir19"), L"C:\\a\\folder 19");

  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const HANDLE saved = CreateEventW(&inherited, TRUE, FALSE, nullptr);
  ASSERT_NE(saved, nullptr);
  int endedInsideASave = 0;
  // A save takes some tens of milliseconds under Wine: these delays end it at every stage.
  for (DWORD delay = 0; delay < 40; ++delay) {
    writeFileBytes(versionA);
    ResetEvent(saved);
    {
      SaveProbe probe(file_, L"loop", saved);
      if (!probe.waitFor(saved)) break;
      probe.endAfter(delay);
    }
    const std::string bytes = fileBytes();
    EXPECT_TRUE(bytes == versionA || bytes == versionB)
        << "ended " << delay << " ms after its first save, the file has " << bytes.size()
        << " bytes (a whole one has " << versionA.size() << " or " << versionB.size() << ")";
    if (namesIn(folder_).size() > 1) ++endedInsideASave;
  }
  CloseHandle(saved);
  EXPECT_GT(endedInsideASave, 0) << "no probe was ended inside a save: the test proved nothing";

  ASSERT_EQ(saveOnce(L"b"), std::optional<DWORD>(0)) << "the copy left behind stops no save";
  EXPECT_EQ(fileBytes(), versionB);
  EXPECT_EQ(namesIn(folder_), Names{L"orvalis.ini"});
}

}  // namespace
