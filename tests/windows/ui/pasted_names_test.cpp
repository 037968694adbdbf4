// The names a paste gives from the clipboard's text, one a line, as a spreadsheet's column or a
// text editor leaves them there.
#include "ui/pasted_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvalis::ui {
namespace {

// The edge text becomes the test's name suffix, so each one must be unique and hold just ASCII
// letters, digits and underscores.
struct PasteCase {
  const char* edge;
  Text clipboard;
  // No names at all ({}) and one empty name ({u""}) are different results.
  std::vector<Text> names;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PasteCase.
void PrintTo(const PasteCase& c, std::ostream* out) { *out << c.edge; }

class PastedNames : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PastedNames, GiveOneNameForEachLineOfTheClipboard) {
  EXPECT_EQ(pastedNames(GetParam().clipboard), GetParam().names);
}

// A line end closes a name instead of separating two, and "\r\n" counts as one end:
// "a\r\n\r\nb\r\n" gives a, an empty name and b, with nothing after the last end. Within a line
// the text after the last tab counts, so "old.txt\t" gives an empty name.
INSTANTIATE_TEST_SUITE_P(
    EachWayOfEndingLines, PastedNames,
    ::testing::Values(
        PasteCase{"crlf_from_a_spreadsheet", u"a.txt\r\nb.txt\r\nc.txt\r\n", {u"a.txt", u"b.txt", u"c.txt"}},
        PasteCase{"lf", u"a.txt\nb.txt\n", {u"a.txt", u"b.txt"}},
        PasteCase{"cr", u"a.txt\rb.txt\r", {u"a.txt", u"b.txt"}},
        PasteCase{"mixed_line_ends", u"a\r\nb\nc\rd", {u"a", u"b", u"c", u"d"}},
        PasteCase{"no_last_line_end", u"a.txt\r\nb.txt", {u"a.txt", u"b.txt"}},
        PasteCase{"one_name", u"写真 01.jpg", {u"写真 01.jpg"}},
        PasteCase{"an_empty_line_inside_is_a_name", u"a\r\n\r\nb\r\n", {u"a", u"", u"b"}},
        PasteCase{"one_line_end_is_one_empty_name", u"\r\n", {u""}},
        PasteCase{"nothing", u"", {}},
        PasteCase{"spaces_kept", u" a .txt \r\n", {u" a .txt "}},
        PasteCase{"tabs_give_the_last_cell", u"old1.txt\tnew1.txt\r\nx\ty\tnew2.txt\r\n", {u"new1.txt", u"new2.txt"}},
        PasteCase{"a_tab_at_the_end_gives_an_empty_name", u"old.txt\t\r\n", {u""}}),
    [](const ::testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.edge); });

TEST(PastedCountMismatch, NamesTheLinesPastedAndTheFilesSelectedGroupedByThree) {
  // The two counts differ, so swapped arguments would fail here.
  EXPECT_EQ(pastedCountMismatch(2, 3), Text(u"貼り付けた名前は 2 行、選んだファイルは 3 件です。"));
  EXPECT_EQ(pastedCountMismatch(1200, 1), Text(u"貼り付けた名前は 1,200 行、選んだファイルは 1 件です。"));
}

}  // namespace
}  // namespace orvalis::ui
