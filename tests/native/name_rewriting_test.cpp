#include "engine/name_rewriting.h"

#include <gtest/gtest.h>

namespace orvalis {
namespace {

struct RewriteCase {
  const char16_t* name;
  const char16_t* search;
  const char16_t* replacement;
  bool replaceAll;
  const char16_t* expected;
};

// Printed by GoogleTest when a row fails, so the row can be found.
std::ostream& operator<<(std::ostream& out, const RewriteCase& c) {
  auto narrow = [](const char16_t* s) {
    std::string result;
    for (; *s; ++s) result += *s < 0x80 ? static_cast<char>(*s) : '?';
    return result;
  };
  return out << '{' << narrow(c.name) << ", " << narrow(c.search) << ", " << narrow(c.replacement)
             << ", " << (c.replaceAll ? "all" : "first") << '}';
}

class RewriteNameTest : public testing::TestWithParam<RewriteCase> {};

TEST_P(RewriteNameTest, GivesTheExpectedName) {
  const RewriteCase& c = GetParam();
  EXPECT_EQ(rewriteName(c.name, c.search, c.replacement, c.replaceAll), Text(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Rules, RewriteNameTest, testing::Values(
  // Only the first occurrence without replace-all.
  RewriteCase{u"IMG_IMG_1.jpg", u"IMG_", u"", false, u"IMG_1.jpg"},
  // After a removal the scan resumes at the same index and finds the next occurrence there.
  RewriteCase{u"IMG_IMG_1.jpg", u"IMG_", u"", true, u"1.jpg"},
  // Occurrences never overlap.
  RewriteCase{u"aaaa", u"aa", u"b", true, u"bb"},
  // A match made by joining text around a removal, starting before the resume point, is not searched.
  RewriteCase{u"aabb", u"ab", u"", true, u"ab"},
  // Text produced by a replacement is never searched again, so this ends.
  RewriteCase{u"aba", u"a", u"aa", true, u"aabaa"},
  // The match is case-sensitive, the extension is ordinary text.
  RewriteCase{u"Photo.JPG", u".jpg", u".png", true, u"Photo.JPG"},
  RewriteCase{u"photo.jpg", u".jpg", u".png", false, u"photo.png"},
  // A search text longer than the name finds nothing.
  RewriteCase{u"a.txt", u"a.txt.bak", u"x", true, u"a.txt"},
  // An empty search text puts the replacement in front once, with or without replace-all.
  RewriteCase{u"a.txt", u"", u"x", false, u"xa.txt"},
  RewriteCase{u"a.txt", u"", u"x", true, u"xa.txt"},
  RewriteCase{u"a.txt", u"", u"", true, u"a.txt"},
  // Matching is by UTF-16 code unit: full-width letters are not their ASCII forms.
  RewriteCase{u"写真ＩＭＧ_1.jpg", u"IMG", u"x", true, u"写真ＩＭＧ_1.jpg"},
  RewriteCase{u"写真_写真.jpg", u"写真", u"旅行", true, u"旅行_旅行.jpg"},
  // The whole name can be replaced, down to nothing.
  RewriteCase{u"abc", u"abc", u"", false, u""},
  // A replacement at the very end of the name.
  RewriteCase{u"a_old", u"old", u"new", true, u"a_new"}
));

}  // namespace
}  // namespace orvalis
