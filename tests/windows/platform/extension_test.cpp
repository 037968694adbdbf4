// The engine's extension finder and the shell's PathFindExtensionW, held against one table:
// the engine must select exactly the files the platform would call ".txt".
#include "engine/extension.h"

#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/win32/wide_text.h"

namespace orvalis {
namespace {

struct ExtensionCase {
  const wchar_t* name;
  const wchar_t* expected;
};

void PrintTo(const ExtensionCase& c, std::ostream* out) { *out << ::testing::PrintToString(std::wstring(c.name)); }

class ExtensionFinderTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionFinderTest, AgreesWithPathFindExtensionW) {
  const std::wstring name = GetParam().name;
  EXPECT_EQ(std::wstring(PathFindExtensionW(name.c_str())), GetParam().expected) << "shell, " << ::testing::PrintToString(name);
  EXPECT_EQ(toWide(findExtension(fromWide(name))), GetParam().expected) << "engine, " << ::testing::PrintToString(name);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExtensionFinderTest,
    ::testing::Values(ExtensionCase{L"a.txt", L".txt"},
                      ExtensionCase{L"README", L""},                // no dot
                      ExtensionCase{L".profile", L".profile"},      // leading dot
                      ExtensionCase{L"x.tar.gz", L".gz"},           // several dots: the last counts
                      ExtensionCase{L"a..b", L".b"},
                      ExtensionCase{L"a.", L"."},                   // trailing dot
                      ExtensionCase{L"..", L"."},
                      ExtensionCase{L"my file.txt", L".txt"},       // space before the dot
                      ExtensionCase{L"a.b c", L""},                 // space after the last dot
                      ExtensionCase{L"a. b", L""},
                      ExtensionCase{L"a.b c.d", L".d"},             // a later dot brings one back
                      ExtensionCase{L"a.txt ", L""},                // trailing space
                      ExtensionCase{L"写真.JPG", L".JPG"},          // letter case kept
                      ExtensionCase{L"", L""}),
    [](const ::testing::TestParamInfo<ExtensionCase>& info) {
      // The name spelled out, so that "a..b" and "a. b" stay apart.
      std::string spelled;
      for (const wchar_t c : std::wstring(info.param.name)) {
        if (c < 0x80 && std::isalnum(static_cast<unsigned char>(c))) spelled += static_cast<char>(c);
        else if (c == L'.') spelled += "Dot";
        else if (c == L' ') spelled += "Space";
        else spelled.append(1, 'U').append(std::to_string(static_cast<unsigned>(c)));
      }
      return spelled.empty() ? std::string("Empty") : spelled;
    });

}  // namespace
}  // namespace orvalis
