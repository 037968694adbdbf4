// Text outside the Japanese ANSI code page survives a settings file the program creates, and a
// file written in that code page by an earlier version still reads. The test command starts
// Wine with a Japanese locale, so the ANSI code page is 932, as on the users' machines.
#include <windows.h>

#include <string>

#include "settings/settings_file.h"
#include "settings/settings_save.h"
#include "settings/unicode_profile.h"
#include "settings_test_folder.h"

namespace {

using orvalis::settings::beginSave;
using orvalis::settings::commitSave;
using orvalis::settings::fitsAnsiCodePage;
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

// Written in code page 932 the search text would come back as "写真??u": the file becomes
// UTF-16 first, and every key it held, in every section, reads as before.
TEST_F(SettingsEncoding, AnsiFileTakingTextOutsideItsCodePageBecomesUnicodeKeepingEveryKey) {
  // "C:\写真" and "旅行" in code page 932.
  writeFileBytes("[SystemSetting]\r\ndir0=C:\\\x8E\xCA\x90\x5E\r\nx=200\r\n"
                 "[trip]\r\next=jpg\r\nfindWord=\x97\xB7\x8D\x73\r\n");
  const std::wstring typed = L"\x5199\x771F\xD83C\xDF89\x00FC";  // 写真🎉ü

  beginSave();
  writeString(kSystemSection, L"ext", L"png");  // fits: written while the copy is still ANSI
  writeString(kSystemSection, L"findWord", typed);
  ASSERT_TRUE(commitSave());

  const std::string bytes = fileBytes();
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  EXPECT_NE(bytes.find(utf16leBytes(L"findWord=" + typed)), std::string::npos);
  flushProfileCache();
  EXPECT_EQ(readString(kSystemSection, L"findWord"), typed);
  EXPECT_EQ(readString(kSystemSection, L"ext"), L"png");
  EXPECT_EQ(readString(kSystemSection, L"dir0"), L"C:\\\x5199\x771F");
  EXPECT_EQ(readString(kSystemSection, L"x"), L"200");
  EXPECT_EQ(readString(L"trip", L"ext"), L"jpg");
  EXPECT_EQ(readString(L"trip", L"findWord"), L"\x65C5\x884C");
}

TEST_F(SettingsEncoding, TextFitsTheAnsiCodePageOnlyWhenEveryCharacterReadsBackAsItself) {
  struct Case {
    const char* edge;
    const wchar_t* text;
    bool fits;
  };
  const Case cases[] = {
      {"empty", L"", true},
      {"ASCII", L"IMG_0001 (2).jpg", true},
      {"kanji and kana of code page 932", L"C:\\\x5199\x771F\x306E\x30D5\x30A9", true},
      {"half-width katakana", L"\xFF76\xFF92\xFF97", true},
      {"accented letter, which best fit would write as u", L"m\x00FCller", false},
      {"yen sign, which best fit would write as the backslash", L"\x00A5" L"100", false},
      {"Korean", L"\xC0AC\xC9C4", false},
      {"emoji, a surrogate pair", L"\xD83C\xDF89", false},
      {"lone surrogate", L"a\xD83C", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fitsAnsiCodePage(c.text), c.fits) << c.edge;
  }
}

}  // namespace
