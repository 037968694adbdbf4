// The settings operations on a real profile file in a temporary folder.
#include <windows.h>

#include <string>

#include "settings/settings_file.h"
#include "settings_test_folder.h"

namespace {

using orvalis::settings::kSystemSection;
using orvalis::settings::readFlag;
using orvalis::settings::readInt;
using orvalis::settings::readString;
using orvalis::settings::writeFlag;
using orvalis::settings::writeString;

class SettingsFile : public SettingsTestFolder {};

// Covers the string, flag and integer readers. The string is read once without and once with a
// default, and a flag that cannot be found reads as off.
void expectEveryDefault() {
  EXPECT_EQ(readString(kSystemSection, L"dir0"), L"");
  EXPECT_EQ(readString(kSystemSection, L"ext", L"given default"), L"given default");
  EXPECT_FALSE(readFlag(kSystemSection, L"SubFolder"));
  EXPECT_EQ(readInt(kSystemSection, L"x", 10), 10);
}

TEST_F(SettingsFile, MissingFileGivesEveryDefaultAndReadsCreateNothing) {
  expectEveryDefault();
  // Checked after the reads, since a read that created the file would go unnoticed by the default
  // checks.
  EXPECT_EQ(GetFileAttributesW(file_.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(SettingsFile, EmptyOrMalformedFileGivesEveryDefault) {
  // The explicit length 14 is needed for the binary noise: its first byte is a null, at which a
  // plain C string would already end.
  const std::string contents[] = {
      std::string(),                                     // empty file
      std::string("\x00\xff\x13\x80garbage\r\n\x01", 14),  // binary noise
      "no section here\r\nnor=keys in one\r\n",          // keys outside any section
      "[Other]\r\ndir0=C:\\elsewhere\r\n",               // only another section
      "[]\r\n=\r\n[SystemSetting\r\n",                   // broken headers
  };
  for (const std::string& content : contents) {
    SCOPED_TRACE(::testing::PrintToString(content));
    writeFileBytes(content);
    // writeFileBytes changes the file behind the profile API, so a cached copy of the previous
    // content has to go before the reads.
    flushProfileCache();
    expectEveryDefault();
  }
}

TEST_F(SettingsFile, UnreadableFileGivesEveryDefault) {
  // A folder where the file should be cannot be opened as a file.
  ASSERT_TRUE(CreateDirectoryW(file_.c_str(), nullptr));
  expectEveryDefault();
  // The write has nowhere to go and must do no harm: the next read finds no value and gives the
  // empty default.
  writeString(kSystemSection, L"ext", L"jpg");
  EXPECT_EQ(readString(kSystemSection, L"ext"), L"");
  RemoveDirectoryW(file_.c_str());
}

TEST_F(SettingsFile, SectionAndKeyNamesMatchWithoutRegardToCase) {
  // A preset is written with "ReplaceAll" and read with "ReplaceALl": the same key.
  writeFlag(L"Photos_1", L"ReplaceAll", true);
  EXPECT_TRUE(readFlag(L"Photos_1", L"ReplaceALl"));
  EXPECT_TRUE(readFlag(L"PHOTOS_1", L"replaceall"));

  writeString(kSystemSection, L"findWord", L"IMG_");
  // Here the section name differs in case as well as the key.
  EXPECT_EQ(readString(L"systemsetting", L"FINDWORD"), L"IMG_");
}

// The whole value has to match, so "ONE" is off although it begins with ON, and other usual words
// for true, such as "1" and "yes", are off too.
TEST_F(SettingsFile, FlagIsOnOnlyForOnIgnoringAsciiCase) {
  struct Case {
    const wchar_t* stored;
    bool on;
  };
  const Case cases[] = {
      {L"ON", true},
      {L"on", true},
      {L"oN", true},
      {L"OFF", false},
      {L"1", false},
      {L"yes", false},
      {L"", false},
      {L"ONE", false},
      {L"\xFF2F\xFF2E", false},  // full-width "ＯＮ": only A-Z fold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.stored)));
    // Each case overwrites the same key, so the flag read next can only come from this case.
    writeString(kSystemSection, L"SubFolder", c.stored);
    EXPECT_EQ(readFlag(kSystemSection, L"SubFolder"), c.on);
  }
}

// Reads the flags back as plain strings: a writer and reader that agreed on some other pair of
// words would pass a round trip but fail here.
TEST_F(SettingsFile, FlagIsWrittenAsOnOrOff) {
  writeFlag(kSystemSection, L"SubFolder", true);
  writeFlag(kSystemSection, L"ReplaceALl", false);
  EXPECT_EQ(readString(kSystemSection, L"SubFolder"), L"ON");
  EXPECT_EQ(readString(kSystemSection, L"ReplaceALl"), L"OFF");
}

// The default 10 differs from both stored numbers, so a value that failed to parse could not pass
// for a correct one. The minus sign has to survive.
TEST_F(SettingsFile, IntegerReadsAsTheProfileReaderGivesIt) {
  writeString(kSystemSection, L"x", L"120");
  writeString(kSystemSection, L"y", L"-35");
  EXPECT_EQ(readInt(kSystemSection, L"x", 10), 120);
  EXPECT_EQ(readInt(kSystemSection, L"y", 10), -35);
  EXPECT_EQ(readInt(kSystemSection, L"missing", 10), 10);
}

// The value repeats 0 to 9, so the 259 characters returned end in 8, at index 258. A long value is
// cut at the end, not rejected or replaced by the default.
TEST_F(SettingsFile, LongValueComesBackCutTo259Characters) {
  std::wstring value;
  for (int i = 0; i < 30; ++i) value += L"0123456789";  // 300 characters
  writeString(L"Long", L"findWord", value);
  flushProfileCache();
  const std::wstring read = readString(L"Long", L"findWord");
  EXPECT_EQ(read.size(), 259u);
  EXPECT_EQ(read, value.substr(0, 259));
}

// Writing one key leaves its neighbours and other sections alone, so entries from earlier saves
// stay in the file. Writing ext twice replaces its value.
TEST_F(SettingsFile, KeysAreNeverRemoved) {
  writeString(kSystemSection, L"dir5", L"C:\\old");
  writeString(L"Old_preset", L"ext", L"txt");
  writeString(kSystemSection, L"ext", L"jpg");
  writeString(kSystemSection, L"ext", L"png");
  flushProfileCache();
  EXPECT_EQ(readString(kSystemSection, L"dir5"), L"C:\\old");
  EXPECT_EQ(readString(L"Old_preset", L"ext"), L"txt");
  EXPECT_EQ(readString(kSystemSection, L"ext"), L"png");
}

// The default stands in for a missing key only; a key stored with nothing after the equals sign
// counts as present. A user's cleared field therefore stays empty.
TEST_F(SettingsFile, EmptyValueReadsAsEmptyNotAsTheDefault) {
  writeString(kSystemSection, L"ext", L"");
  EXPECT_EQ(readString(kSystemSection, L"ext", L"fallback"), L"");
}

}  // namespace
