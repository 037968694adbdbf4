// Which form a path is handed to the Win32 API in. Wine takes any length in the ordinary form,
// so only these cases prove that the long form is chosen exactly where Windows needs it.
#include "platform/win32/path_form.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "case_name.h"

namespace orvalis::win32 {
namespace {

// A fully qualified path of exactly `length` characters: "C:\aaa...".
std::wstring pathOfLength(std::size_t length) { return L"C:\\" + std::wstring(length - 3, L'a'); }
// A folder whose listing pattern (folder + "\*.*") has exactly `length` characters.
std::wstring patternOfLength(std::size_t length) { return pathOfLength(length - 4) + L"\\*.*"; }

struct FormCase {
  const char* edge;
  std::wstring apiString;
  PathForm expected;
};

void PrintTo(const FormCase& c, std::ostream* out) { *out << c.edge; }

class ChoosePathFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(ChoosePathFormTest, DecidesOnTheStringTheCallReceives) {
  EXPECT_EQ(choosePathForm(GetParam().apiString), GetParam().expected) << GetParam().edge;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChoosePathFormTest,
    ::testing::Values(
        FormCase{"file path at MAX_PATH - 1", pathOfLength(259), PathForm::Ordinary},
        FormCase{"file path one over", pathOfLength(260), PathForm::Long},
        FormCase{"listing pattern at MAX_PATH - 1 (folder of 255)", patternOfLength(259), PathForm::Ordinary},
        FormCase{"listing pattern one over (folder of 256)", patternOfLength(260), PathForm::Long},
        FormCase{"a few thousand characters", pathOfLength(3000), PathForm::Long},
        FormCase{"forward slashes qualify a path too", L"C:/a/b.txt", PathForm::Ordinary},
        FormCase{"short UNC", L"\\\\server\\share\\a.txt", PathForm::Ordinary},
        FormCase{"UNC one over", L"\\\\server\\share\\" + std::wstring(245, L'a'), PathForm::Long},
        FormCase{"already long, short", L"\\\\?\\C:\\a.txt", PathForm::AlreadyLong},
        FormCase{"already long, long", L"\\\\?\\" + pathOfLength(400), PathForm::AlreadyLong},
        FormCase{"already long UNC", L"\\\\?\\UNC\\server\\share\\a", PathForm::AlreadyLong},
        FormCase{"device path", L"\\\\.\\C:\\a.txt", PathForm::AlreadyLong},
        FormCase{"relative", L"photos\\a.txt", PathForm::Relative},
        FormCase{"relative, long", std::wstring(300, L'a'), PathForm::Relative},
        FormCase{"drive-relative", L"C:photos\\a.txt", PathForm::Relative},
        FormCase{"rooted without a drive", L"\\photos\\a.txt", PathForm::Relative}),
    testing_support::CaseName{});

TEST(LongFormTest, PutsThePrefixBeforeADrivePathAndRewritesUnc) {
  EXPECT_EQ(longFormOf(L"C:\\a\\b.txt"), L"\\\\?\\C:\\a\\b.txt");
  EXPECT_EQ(longFormOf(L"\\\\server\\share\\b.txt"), L"\\\\?\\UNC\\server\\share\\b.txt");
}

TEST(PathForApiTest, LeavesWhatTheOrdinaryFormTakesAsItIs) {
  EXPECT_EQ(pathForApi(pathOfLength(259)), pathOfLength(259));
  EXPECT_EQ(pathForApi(L"C:\\a\\b.txt"), L"C:\\a\\b.txt");
  EXPECT_EQ(pathForApi(L"C:\\a\\CONSOLE\\x.y"), L"C:\\a\\CONSOLE\\x.y");
  EXPECT_EQ(pathForApi(L"\\\\?\\C:\\a\\x."), L"\\\\?\\C:\\a\\x.");
  EXPECT_EQ(pathForApi(L""), L"");
}

TEST(PathForApiTest, NormalisesALongPathAsTheOrdinaryFormWouldBeforePrefixingIt) {
  const std::wstring deep = L"C:\\" + std::wstring(300, L'a');
  // Doubled separators and "." components go, as they would in the ordinary form.
  EXPECT_EQ(pathForApi(deep + L"\\\\.\\x"), L"\\\\?\\" + deep + L"\\x");
  EXPECT_EQ(pathForApi(deep + L"\\*.*"), L"\\\\?\\" + deep + L"\\*.*");
  EXPECT_EQ(pathForApi(L"\\\\server\\share\\" + std::wstring(300, L'a')),
            L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'a'));
}

// A name as listed may end in a dot or a space, or be a device name: the ordinary form would
// reach another entry, or the device, so such a path takes the long form with the name kept.
TEST(PathForApiTest, KeepsANameTheOrdinaryFormWouldChangeExactlyAsWritten) {
  EXPECT_EQ(pathForApi(L"C:\\a\\x."), L"\\\\?\\C:\\a\\x.");
  EXPECT_EQ(pathForApi(L"C:\\a\\x "), L"\\\\?\\C:\\a\\x ");
  EXPECT_EQ(pathForApi(L"C:\\a\\con"), L"\\\\?\\C:\\a\\con");
  EXPECT_EQ(pathForApi(L"C:\\a\\con\\b.txt"), L"\\\\?\\C:\\a\\con\\b.txt");
  EXPECT_EQ(pathForApi(L"C:/a/Nul.tar.gz"), L"\\\\?\\C:\\a\\Nul.tar.gz");
  EXPECT_EQ(pathForApi(L"\\\\server\\share\\x."), L"\\\\?\\UNC\\server\\share\\x.");
  // What comes before the name is normalised as ever; "." and ".." after it are resolved too.
  EXPECT_EQ(pathForApi(L"C:\\a\\..\\b\\\\x.\\.\\y"), L"\\\\?\\C:\\b\\x.\\y");
  EXPECT_EQ(pathForApi(L"C:\\a\\x.\\..\\y"), L"\\\\?\\C:\\a\\y");
  EXPECT_EQ(pathForApi(L"C:\\aux\\..\\..\\y"), L"\\\\?\\C:\\y");
  const std::wstring deep = L"C:\\" + std::wstring(300, L'a');
  EXPECT_EQ(pathForApi(deep + L"\\x. ."), L"\\\\?\\" + deep + L"\\x. .");
}

TEST(PathForApiTest, MakesARelativePathWithSuchANameFullFirst) {
  wchar_t current[MAX_PATH];
  ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, current), 0u);
  std::wstring folder = current;
  if (folder.back() != L'\\') folder += L'\\';
  EXPECT_EQ(pathForApi(L"NUL"), L"\\\\?\\" + folder + L"NUL");
  EXPECT_EQ(pathForApi(L"sub\\x."), L"\\\\?\\" + folder + L"sub\\x.");
}

struct DeviceCase {
  const wchar_t* name;
  bool device;
};

// The name spelled out in ASCII, so that "NUL." and "NUL " stay apart.
void PrintTo(const DeviceCase& c, std::ostream* out) {
  for (const wchar_t unit : std::wstring_view(c.name)) {
    if (unit < 0x80 && std::isalnum(static_cast<unsigned char>(unit))) *out << static_cast<char>(unit);
    else if (unit == L'.') *out << "Dot";
    else if (unit == L' ') *out << "Space";
    else *out << 'U' << std::hex << static_cast<unsigned>(unit) << std::dec;
  }
  if (*c.name == L'\0') *out << "Empty";
}

class DeviceNameTest : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceNameTest, KnowsEachFormOfAReservedDeviceName) {
  EXPECT_EQ(isDeviceName(GetParam().name), GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(Table, DeviceNameTest, ::testing::Values(
    DeviceCase{L"CON", true}, DeviceCase{L"prn", true}, DeviceCase{L"Aux", true}, DeviceCase{L"nUL", true},
    DeviceCase{L"COM0", true}, DeviceCase{L"com9", true}, DeviceCase{L"LPT0", true}, DeviceCase{L"lpt9", true},
    // The superscript digits one, two and three count as digits here.
    DeviceCase{L"COM\u00B9", true}, DeviceCase{L"com\u00B2", true}, DeviceCase{L"LPT\u00B3", true},
    // Before the first dot, with trailing spaces or dots.
    DeviceCase{L"CON.txt", true}, DeviceCase{L"con.tar.gz", true}, DeviceCase{L"NUL.", true},
    DeviceCase{L"NUL ", true}, DeviceCase{L"PRN .txt", true}, DeviceCase{L"AUX . .", true},
    // Not one: longer, shorter, other digits, a leading space or another character.
    DeviceCase{L"CONSOLE", false}, DeviceCase{L"COM10", false}, DeviceCase{L"COM", false},
    DeviceCase{L"LPT\u2074", false}, DeviceCase{L" CON", false}, DeviceCase{L"xCON.txt", false},
    DeviceCase{L"CON_1", false}, DeviceCase{L"\uFF23ON", false}, DeviceCase{L"", false}),
    testing_support::CaseName{});

}  // namespace
}  // namespace orvalis::win32
