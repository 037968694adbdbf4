// Text outside the Japanese ANSI code page survives a settings file the program creates, and a
// file written in that code page by an earlier version still reads. The test command starts
// Wine with a Japanese locale, so the ANSI code page is 932, as on the users' machines.
#include <windows.h>

#include <string>

#include "settings/settings_file.h"
#include "settings_test_folder.h"

namespace {

using orvalis::settings::kSystemSection;
using orvalis::settings::readString;
using orvalis::settings::writeString;

class SettingsEncoding : public SettingsTestFolder {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetACP(), 932u) << "run under LANG=ja_JP.UTF-8, as the test command does";
    SettingsTestFolder::SetUp();
  }
};

TEST_F(SettingsEncoding, NewFileKeepsKoreanEmojiAndAccentedText) {
  // None of these is in code page 932: written as ANSI they would come back as "?".
  const std::wstring folder = L"C:\\\xC0AC\xC9C4\\\xD83D\xDCF7 caf\x00E9";  // C:\사진\📷 café
  writeString(kSystemSection, L"dir0", folder);
  writeString(kSystemSection, L"findWord", L"\xC0AC\xC9C4");

  const std::string bytes = fileBytes();
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  EXPECT_NE(bytes.find(utf16leBytes(L"dir0=" + folder)), std::string::npos);

  flushProfileCache();
  EXPECT_EQ(readString(kSystemSection, L"dir0"), folder);
  EXPECT_EQ(readString(kSystemSection, L"findWord"), L"\xC0AC\xC9C4");
}

TEST_F(SettingsEncoding, ExistingAnsiFileReadsAndStaysAsItWas) {
  // "C:\写真" in code page 932, as the profile API of an earlier version wrote it.
  writeFileBytes("[SystemSetting]\r\ndir0=C:\\\x8E\xCA\x90\x5E\r\n");
  EXPECT_EQ(readString(kSystemSection, L"dir0"), L"C:\\\x5199\x771F");

  writeString(kSystemSection, L"ext", L"jpg");
  flushProfileCache();
  const std::string bytes = fileBytes();
  EXPECT_EQ(bytes.substr(0, 15), "[SystemSetting]");
  EXPECT_EQ(readString(kSystemSection, L"dir0"), L"C:\\\x5199\x771F");
  EXPECT_EQ(readString(kSystemSection, L"ext"), L"jpg");
}

}  // namespace
