// Which form a path is handed to the Win32 API in. Wine takes any length in the ordinary form,
// so only these cases prove that the long form is chosen exactly where Windows needs it.
#include "platform/win32/path_form.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(pathForApi(L"C:\\a\\x."), L"C:\\a\\x.");
  EXPECT_EQ(pathForApi(L"\\\\?\\C:\\a\\x."), L"\\\\?\\C:\\a\\x.");
  EXPECT_EQ(pathForApi(L""), L"");
}

TEST(PathForApiTest, NormalisesALongPathAsTheOrdinaryFormWouldBeforePrefixingIt) {
  const std::wstring deep = L"C:\\" + std::wstring(300, L'a');
  // Doubled separators, "." components and trailing dots and spaces go, as they would in the
  // ordinary form; the long form alone would keep them.
  EXPECT_EQ(pathForApi(deep + L"\\\\.\\x."), L"\\\\?\\" + deep + L"\\x");
  EXPECT_EQ(pathForApi(deep + L"\\x "), L"\\\\?\\" + deep + L"\\x");
  EXPECT_EQ(pathForApi(deep + L"\\*.*"), L"\\\\?\\" + deep + L"\\*.*");
  EXPECT_EQ(pathForApi(L"\\\\server\\share\\" + std::wstring(300, L'a')),
            L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'a'));
}

}  // namespace
}  // namespace orvalis::win32
