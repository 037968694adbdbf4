// orvalis-cli --export-list: the selected files in Explorer's order, as the list the reader takes
// back, with the rule's new names or their own; an existing list is never written over unless
// told, and nothing is renamed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli_support.h"
#include "temp_folder.h"

namespace orvalis::testing {
namespace {

// EF BB BF is the UTF-8 byte order mark, so comparing with this string pins the mark, the heading
// row and its CRLF byte for byte.
const std::string kHeader = "\xEF\xBB\xBF元の名前,新しい名前\r\n";

// Binary mode keeps the mark and the CRLFs as written. A file that cannot be opened gives an empty
// string, so a result of "" means missing or empty.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ExportList : public ::testing::Test {
 protected:
  // IMG_9 and IMG_10 tell numeric order from plain text order, the comma forces quoting, "=" draws
  // the formula warning, and the two folders lie one and two levels down. Lists are written beside
  // d, outside the folder being listed.
  void SetUp() override {
    for (const char* name : {"IMG_10.jpg", "IMG_9.jpg", "a,b.jpg", "=x.txt", ".hidden", "sub/c.jpg", "sub/deep/d.jpg"}) {
      folder_.addFile(std::string("d/") + name);
    }
  }
  std::string tree() const { return ::testing::PrintToString(folder_.tree()); }
  std::string at(const char* name) const { return folder_.path() + "/" + name; }
  TempFolder folder_;
};

TEST_F(ExportList, WithoutARuleWritesEachSelectedFileWithItsOwnNameInExplorersOrder) {
  folder_.addFile("names.csv");
  const std::string before = tree();
  // The snapshot above already counts names.csv; the file has to go again because an export
  // refuses an existing list without --force.
  std::remove(at("names.csv").c_str());
  const ChildResult result = runCli({at("d"), "--subfolders", "--export-list", at("names.csv")});
  EXPECT_EQ(result.exitStatus, 0) << result.error;
  // The first column is the path below d, the second the bare name. 9 comes before 10, the files
  // of d before those of its subfolders, and .hidden is left out without --hidden.
  EXPECT_EQ(readAll(at("names.csv")), kHeader +
                                          "=x.txt,=x.txt\r\n"
                                          "\"a,b.jpg\",\"a,b.jpg\"\r\n"
                                          "IMG_9.jpg,IMG_9.jpg\r\n"
                                          "IMG_10.jpg,IMG_10.jpg\r\n"
                                          "sub/c.jpg,c.jpg\r\n"
                                          "sub/deep/d.jpg,d.jpg\r\n");
  EXPECT_NE(result.error.find("「=」「+」「-」「@」で始まる名前があります。表計算ソフトで開くと数式として読まれることがあります。\n=x.txt\n"),
            std::string::npos)
      << result.error;
  EXPECT_NE(result.error.find("6 件のファイルを一覧に書き出しました。"), std::string::npos) << result.error;
  // Nothing renamed: the list is all that is new.
  folder_.addFile("names.csv");
  EXPECT_EQ(tree(), before);
}

// The .tsv ending selects tabs, so the comma in a,b.jpg needs no quotes. That file lacks IMG_ but
// is still listed, under its own name; =x.txt falls to --ext and sub/c.jpg to the missing
// --subfolders.
TEST_F(ExportList, WithARuleWritesItsNewNamesTabSeparatedForATsvFile) {
  const ChildResult result =
      runCli({at("d"), "--ext", "jpg", "--search", "IMG_", "--replace", "P_", "--export-list", at("names.tsv")});
  EXPECT_EQ(result.exitStatus, 0) << result.error;
  EXPECT_EQ(readAll(at("names.tsv")), "\xEF\xBB\xBF元の名前\t新しい名前\r\n"
                                      "a,b.jpg\ta,b.jpg\r\n"
                                      "IMG_9.jpg\tP_9.jpg\r\n"
                                      "IMG_10.jpg\tP_10.jpg\r\n");
  EXPECT_EQ(countNamesStartingWith(at("d"), "P_"), 0u);
}

TEST_F(ExportList, WritesOnlyTheFilesTheSelectionChooses) {
  // Depth 1 reaches sub but not sub/deep. The semicolon separates two patterns: "?" stands for one
  // character, so c.jpg matches and a,b.jpg does not. IMG_10.jpg is included and then excluded,
  // and .hidden, though allowed by --hidden, matches neither pattern.
  const ChildResult result = runCli({at("d"), "--depth", "1", "--include", "IMG_*;?.jpg", "--exclude", "*10*", "--hidden",
                                     "--export-list", at("names.csv")});
  EXPECT_EQ(result.exitStatus, 0) << result.error;
  EXPECT_EQ(readAll(at("names.csv")), kHeader + "IMG_9.jpg,IMG_9.jpg\r\nsub/c.jpg,c.jpg\r\n");
}

TEST_F(ExportList, NeverWritesOverAnExistingFileUnlessForced) {
  folder_.addFile("names.csv");
  const std::string old = readAll(at("names.csv"));
  const ChildResult refused = runCli({at("d"), "--export-list", at("names.csv")});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_NE(refused.error.find("一覧のファイルがすでにあります。上書きするには --force を付けてください。"), std::string::npos)
      << refused.error;
  EXPECT_EQ(readAll(at("names.csv")), old);
  const ChildResult forced = runCli({at("d"), "--export-list", at("names.csv"), "--force"});
  EXPECT_EQ(forced.exitStatus, 0) << forced.error;
  EXPECT_EQ(readAll(at("names.csv")),
            kHeader + "=x.txt,=x.txt\r\n\"a,b.jpg\",\"a,b.jpg\"\r\nIMG_9.jpg,IMG_9.jpg\r\nIMG_10.jpg,IMG_10.jpg\r\n");
}

// The start is 2^64 - 1, the largest unsigned 64-bit value. With two IMG_ files in d, the number
// after the first would not fit, so the export stops before any list content is left behind.
TEST_F(ExportList, WhoseNumbersWouldNotFitIsRefusedRatherThanCutShort) {
  const ChildResult result = runCli({at("d"), "--search", "IMG_", "--replace", "P{n}_", "--number", "--number-start",
                                     "18446744073709551615", "--export-list", at("names.csv")});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.error, "連番が大きすぎます。\n");
  EXPECT_EQ(readAll(at("names.csv")), "");
}

TEST_F(ExportList, ThatCannotBeWrittenIsRefused) {
  const ChildResult result = runCli({at("d"), "--export-list", at("no folder/names.csv")});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.error.find("一覧のファイルを書けません。"), std::string::npos) << result.error;
}

// A name no list can name back ("\\" would split it, a byte that is no UTF-8) is left out of the
// list, and said so, whether or not the rule's search would find it.
TEST(ExportListOfNamesItCannotWrite, WarnsOfEverySelectedFileItLeavesOutWithOrWithoutARule) {
  // Each case gives the rule's options and the only row expected after the heading, that of
  // ok.txt.
  const struct {
    std::vector<std::string> rule;
    std::string row;
  } cases[] = {
      {{}, "ok.txt,ok.txt\r\n"},
      {{"--search", "ok", "--replace", "OK"}, "ok.txt,OK.txt\r\n"},  // finds neither of them
      {{"--search", "a", "--replace", "a"}, "ok.txt,ok.txt\r\n"},    // finds one of them
  };
  for (const auto& [rule, row] : cases) {
    TempFolder folder;
    for (const char* name : {"ok.txt", "a\\b.txt", "c\xff.txt"}) folder.addFile(std::string("d/") + name);
    const std::string root = folder.path() + "/d";
    const std::string list = folder.path() + "/names.csv";
    std::vector<std::string> arguments{root};
    arguments.insert(arguments.end(), rule.begin(), rule.end());
    arguments.insert(arguments.end(), {"--export-list", list});
    const ChildResult result = runCli(arguments);
    const std::string shown = ::testing::PrintToString(rule);
    EXPECT_EQ(result.exitStatus, 0) << shown;
    // The whole of standard error is compared, which also fixes the order: the warning, the paths
    // left out, then the count and the list's path. Leaving files out does not change exit status
    // 0.
    EXPECT_EQ(result.error, "名前を扱えないため、一覧に書かなかったファイルがあります。\n" + root + "/a\\b.txt\n" + root +
                                "/c\xff.txt\n1 件のファイルを一覧に書き出しました。\n" + list + "\n")
        << shown;
    EXPECT_EQ(readAll(list), kHeader + row) << shown;
  }
}

TEST(ExportListUsage, ForceAloneAndADryRunBesideAnExportAreUsageErrors) {
  // The first element spells out its type because a nested brace list alone gives the loop nothing
  // to deduce it from.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"x", "--search", "a", "--replace", "b", "--force"},
        {"x", "--export-list", "l.csv", "--dry-run"}, {"x", "--export-list", "l.csv", "--search", "a"},
        {"--undo", "--export-list", "l.csv"}}) {
    const ChildResult result = runCli(arguments);
    EXPECT_EQ(result.exitStatus, 2) << ::testing::PrintToString(arguments);
  }
}

// The empty string is passed as a real argument, so the message then ends right after its colon
// and space. Only the start is compared, as more text may follow.
TEST(SelectionUsage, ADepthThatIsNoCountIsAUsageErrorNamingDepth) {
  for (const char* depth : {"-1", "two", "", "1.5"}) {
    const ChildResult result = runCli({"x", "--search", "a", "--replace", "b", "--depth", depth});
    EXPECT_EQ(result.exitStatus, 2) << depth;
    EXPECT_TRUE(result.error.starts_with(std::string("orvalis-cli: --depth には 0 以上の整数を指定してください: ") + depth + "\n"))
        << result.error;
  }
}

TEST(SelectionUsage, APatternWithAFolderSeparatorIsRefusedNamingWhy) {
  TempFolder folder;
  folder.addFile("d/a.jpg");
  // This is refused with status 1, not the 2 of a usage error. Had the rule run, a.jpg would have
  // become b.jpg, which the last check looks for.
  const ChildResult result =
      runCli({folder.path() + "/d", "--search", "a", "--replace", "b", "--include", "sub/*.jpg", "--no-journal"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.error, "含める名前と除く名前にはフォルダの区切りを使えません。ファイルの名前だけと照らし合わせます。\n");
  EXPECT_EQ(countNamesStartingWith(folder.path() + "/d", "b"), 0u);
}

}  // namespace
}  // namespace orvalis::testing
