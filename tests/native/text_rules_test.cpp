// The small text rules the engine shares with the platform: ASCII-only case folding, the path
// join and the extension finder. The Windows tests hold the finder against the platform's.
#include <gtest/gtest.h>

#include "engine/extension.h"
#include "engine/path_join.h"
#include "engine/text.h"

namespace orvalis {
namespace {

TEST(IgnoringCase, FoldsOnlyAsciiLetters) {
  EXPECT_TRUE(equalsIgnoringAsciiCase(u"C:\\Data\\ABC.txt", u"c:\\data\\abc.TXT"));
  EXPECT_FALSE(equalsIgnoringAsciiCase(u"ＡＢＣ", u"ａｂｃ"));  // full-width
  EXPECT_FALSE(equalsIgnoringAsciiCase(u"É", u"é"));
  EXPECT_FALSE(equalsIgnoringAsciiCase(u"abc", u"abcd"));
  EXPECT_EQ(asciiLower(u"ABC_Ｚ_É@[`{"), u"abc_Ｚ_É@[`{");  // neighbours of A-Z stay
}

TEST(PathJoin, AddsOneBackslashWhateverTheFolderEndsIn) {
  EXPECT_EQ(joinPath(u"C:\\t", u"a.txt"), u"C:\\t\\a.txt");
  EXPECT_EQ(joinPath(u"C:\\", u"a.txt"), u"C:\\\\a.txt");
}

TEST(ExtensionFinder, TakesTheTextFromTheLastDotUnlessASpaceFollowsIt) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"a.txt", u".txt"},         {u"x.tar.gz", u".gz"},  {u"README", u""},
      {u".profile", u".profile"},  {u"a.", u"."},          {u"a.b c", u""},
      {u"a b.c", u".c"},           {u"a.b.", u"."},         {u"", u""},
      {u"写真.ＪＰＧ", u".ＪＰＧ"}, {u"dir.d\\file", u""},  {u"..", u"."},
  };
  for (const auto& [name, extension] : cases) {
    EXPECT_EQ(findExtension(name), TextView(extension)) << testing::PrintToString(Text(name));
  }
}

}  // namespace
}  // namespace orvalis
