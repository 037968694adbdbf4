// A list after reading, against a volume's name rules: new names the volume cannot make or
// would alter, two rows naming one file as the volume matches names (after NFC); and the list
// the program writes, read back as it was written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/name_list/name_list.h"
#include "engine/name_list/name_list_index.h"
#include "engine/name_list/name_list_writer.h"
#include "engine/messages.h"
#include "support/fake_volume_names.h"
#include "support/test_text_services.h"

namespace orvalis {
namespace {

using testing::testTextServices;
using testing::win32StoringNames;
using testing::windowsMatchingNames;

// Reads the bytes as a list file, finding its encoding by detection, and hands back only the rows.
// The checks on the reading are EXPECTs, since ASSERT cannot be used in a function that returns a
// value: a list that does not read well fails the test, which still runs on. The explicit move is
// needed because a member of a local is not moved out by a plain return.
NameList listOf(std::string_view bytes) {
  NameListReading read = readNameList(bytes, ListEncodingChoice::Detect, testTextServices());
  EXPECT_EQ(read.problem, ListProblem::None);
  EXPECT_TRUE(read.refusals.empty());
  return std::move(read.list);
}

// Keeps the refusals in the order given, so comparing its result also checks their order. Tests of
// files listed twice therefore call sortByLine first.
std::vector<std::uint32_t> linesOf(const std::vector<RowRefusal>& refusals) {
  std::vector<std::uint32_t> lines;
  for (const RowRefusal& refusal : refusals) lines.push_back(refusal.line);
  return lines;
}

TEST(CheckingAListsNewNames, RefusesWhatTheVolumeCannotMakeAndLeavesUnchangedRowsAlone) {
  const VolumeNames& names = windowsMatchingNames();
  const NameList list = listOf(
      "a.jpg,b.jpg\r\n"      // 1: fine
      "c.jpg,c*.jpg\r\n"     // 2: a character Windows names cannot hold
      "d.jpg,\r\n"           // 3: empty: keeps its name
      "e.jpg,con:x\r\n"      // 4: a colon
      "sub\\f,f\r\n"         // 5: its own name: changes nothing
      "g.jpg," + std::string(256, 'x') + "\r\n");  // 6: longer than a name may be
  std::vector<RowRefusal> refusals;
  refuseNamesTheVolumeCannotMake(list, names, refusals);
  EXPECT_EQ(linesOf(refusals), (std::vector<std::uint32_t>{2, 4, 6}));
  // A failed EXPECT on the lines does not stop the test, so this guards the access to refusals[0].
  ASSERT_FALSE(refusals.empty());
  EXPECT_EQ(refusals[0].problem, RowProblem::BadNewName);
  EXPECT_EQ(rowRefusalMessage(refusals[0]), u"一覧の 2 行目の新しい名前「c*.jpg」はファイル名に使えません。");
}

TEST(CheckingAListsNewNames, RefusesANameTheVolumeWouldStoreOtherThanWritten) {
  const VolumeNames& names = win32StoringNames();
  // Win32 drops a trailing dot or space, so "b." and "d " would both be stored as other names than
  // the list asks for. Only "f" survives as written.
  const NameList list = listOf("a,b.\r\nc,d \r\ne,f\r\n");
  std::vector<RowRefusal> refusals;
  refuseNamesTheVolumeCannotMake(list, names, refusals);
  EXPECT_EQ(linesOf(refusals), (std::vector<std::uint32_t>{1, 2}));
}

TEST(CheckingAList, RefusesAFileNamedByTwoRowsAsTheVolumeMatchesNames) {
  const VolumeNames& names = windowsMatchingNames();
  const NameList list = listOf(
      "Photo.jpg,a.jpg\r\n"            // 1
      "sub/x.jpg,b.jpg\r\n"            // 2
      "PHOTO.JPG,c.jpg\r\n"            // 3: line 1's file, in other letters
      "SUB\\X.jpg,\r\n"                // 4: line 2's file, even with no new name
      "が.jpg,d.jpg\r\n"               // 5: composed
      "\xE3\x81\x8B\xE3\x82\x99.jpg,e.jpg\r\n"  // 6: line 5's file, decomposed
      "other.jpg,f.jpg\r\n");          // 7
  std::vector<RowRefusal> refusals;
  NameListIndex(list, names, testTextServices()).refuseFilesListedTwice(refusals);
  sortByLine(refusals);
  EXPECT_EQ(linesOf(refusals), (std::vector<std::uint32_t>{3, 4, 6}));
  ASSERT_EQ(refusals.size(), 3u);
  // Each refusal carries the later row's line and, in firstLine, the row it repeats: 3 repeats 1,
  // 4 repeats 2, 6 repeats 5. The message shows the later row's spelling, PHOTO.JPG.
  EXPECT_EQ(refusals[0].firstLine, 1u);
  EXPECT_EQ(refusals[1].firstLine, 2u);
  EXPECT_EQ(refusals[2].firstLine, 5u);
  EXPECT_EQ(rowRefusalMessage(refusals[0]), u"一覧の 1 行目と 3 行目が同じファイル PHOTO.JPG を指しています。");
}

TEST(CheckingAList, NamesEveryLaterRowOfOneFileAgainstTheFirst) {
  const VolumeNames& names = windowsMatchingNames();
  const NameList list = listOf("a,1\r\nb,2\r\nA,3\r\na,4\r\n");
  std::vector<RowRefusal> refusals;
  NameListIndex(list, names, testTextServices()).refuseFilesListedTwice(refusals);
  sortByLine(refusals);
  ASSERT_EQ(linesOf(refusals), (std::vector<std::uint32_t>{3, 4}));
  EXPECT_EQ(refusals[0].firstLine, 1u);
  EXPECT_EQ(refusals[1].firstLine, 1u);
}

TEST(FindingAListsRows, FindsEachFileAsTheVolumeMatchesNamesAndNamesTheRowsNeverMet) {
  const NameList list = listOf(
      "Photo.jpg,a.jpg\r\n"                             // 1
      "Sub/Deeper/x.jpg,b.jpg\r\n"                      // 2
      "\xE3\x81\x8B\xE3\x82\x99.jpg,c.jpg\r\n"    // 3: decomposed
      "gone.jpg,d.jpg\r\n"                              // 4: not on the volume
      "PHOTO.JPG,e.jpg\r\n");                           // 5: line 1's file again
  NameListIndex index(list, windowsMatchingNames(), testTextServices());
  // find gives a row's index from 0, not its line, and also marks the row as met, so these calls
  // must come before unmet().
  EXPECT_EQ(index.find(u"photo.JPG"), 0u);
  EXPECT_EQ(index.find(u"sub\\deeper\\X.jpg"), 1u);
  EXPECT_EQ(index.find(u"が.jpg"), 2u);
  EXPECT_EQ(index.find(u"other.jpg"), NameListIndex::kNone);
  EXPECT_EQ(index.find(u"deeper\\x.jpg"), NameListIndex::kNone);  // the same name in another folder
  // Index 4 names the same file as index 0, but find answers with the first row, so the repeat
  // stays unmet along with gone.jpg.
  EXPECT_EQ(index.unmet(), (std::vector<std::size_t>{3, 4}));
  ASSERT_EQ(list.line(3), 4u);
  EXPECT_EQ(messages::listNotFoundMessage(list.line(3), list.oldName(3)), u"一覧の 4 行目: gone.jpg はありません。");
}

TEST(FindingAListsRows, SaysWhichFoldersHoldAListedFile) {
  const NameList list = listOf("a.jpg,b\r\nSub/Deeper/x.jpg,y\r\n");
  NameListIndex index(list, windowsMatchingNames(), testTextServices());
  // The empty text is the list's top folder. A folder counts when a listed file lies at any depth
  // below it, so "sub" holds Sub/Deeper/x.jpg, while the file's own path is no folder.
  EXPECT_TRUE(index.namesSomethingIn(u""));
  EXPECT_TRUE(index.namesSomethingIn(u"sub"));
  EXPECT_TRUE(index.namesSomethingIn(u"SUB\\deeper"));
  EXPECT_FALSE(index.namesSomethingIn(u"other"));
  EXPECT_FALSE(index.namesSomethingIn(u"sub\\deeper\\x.jpg"));
}

TEST(ReadingALargeList, HoldsItsRowsInLessThanTwiceTheFilesSize) {
  std::string bytes = "\xEF\xBB\xBF元の名前,新しい名前\r\n";
  for (int i = 0; i < 100000; ++i) {
    // Pads to five digits by dropping the leading 1: i = 7 gives 100007, then "00007".
    const std::string digits = std::to_string(100000 + i).substr(1);
    bytes += "IMG_" + digits + ".jpg,trip_" + digits + ".jpg\r\n";
  }
  for (int i = 0; i < 1000; ++i) bytes += "写真" + std::to_string(i) + ".jpg,旅行" + std::to_string(i) + ".jpg\r\n";
  const NameList list = listOf(bytes);
  ASSERT_EQ(list.size(), 101000u);
  EXPECT_EQ(list.oldName(99999), u"IMG_99999.jpg");
  EXPECT_EQ(list.newName(100999), u"旅行999.jpg");
  // A tight bound: an IMG row takes 30 bytes in the file, so 60 are allowed. Its two names are 27
  // characters, 54 bytes as UTF-16, which would leave 6 bytes a row for everything else.
  EXPECT_LT(list.heldBytes(), 2 * bytes.size());
}

TEST(WritingAList, StartsWithTheMarkAndTheHeaderAndEndsEachRowWithCrlf) {
  NameListWriter writer(ListSeparator::Comma);
  ASSERT_TRUE(writer.add(u"a.jpg", u"b.jpg"));
  EXPECT_EQ(writer.bytes(), "\xEF\xBB\xBF元の名前,新しい名前\r\na.jpg,b.jpg\r\n");
  NameListWriter tabs(ListSeparator::Tab);
  ASSERT_TRUE(tabs.add(u"a, b.jpg", u"c.jpg"));
  EXPECT_EQ(tabs.bytes(), "\xEF\xBB\xBF元の名前\t新しい名前\r\na, b.jpg\tc.jpg\r\n");
}

// One name and the exact UTF-8 field it must become in a list with that separator, quotes
// included.
struct QuotingCase {
  const char* label;
  ListSeparator separator;
  const char16_t* name;
  const char* written;
};

void PrintTo(const QuotingCase& row, std::ostream* out) { *out << row.label; }

class WritingAName : public ::testing::TestWithParam<QuotingCase> {};

TEST_P(WritingAName, QuotesItOnlyWhenItMust) {
  const QuotingCase& row = GetParam();
  NameListWriter writer(row.separator);
  ASSERT_TRUE(writer.add(row.name, u"x"));
  const std::string& bytes = writer.bytes();
  // The first CRLF ends the header, even when the name itself holds a line break, so the rest is
  // the one row added.
  const std::size_t header = bytes.find("\r\n") + 2;
  const char separator = row.separator == ListSeparator::Tab ? '\t' : ',';
  EXPECT_EQ(bytes.substr(header), std::string(row.written) + separator + "x\r\n");
}

// Quotes are needed for the list's own separator, a quote (doubled inside), CR or LF. Spaces and
// the other list's separator need none.
const QuotingCase kQuotingCases[] = {
    {"Plain", ListSeparator::Comma, u" spaced name .jpg", " spaced name .jpg"},
    {"CommaInACommaList", ListSeparator::Comma, u"a,b.jpg", "\"a,b.jpg\""},
    {"CommaInATabList", ListSeparator::Tab, u"a,b.jpg", "a,b.jpg"},
    {"TabInATabList", ListSeparator::Tab, u"a\tb.jpg", "\"a\tb.jpg\""},
    {"TabInACommaList", ListSeparator::Comma, u"a\tb.jpg", "a\tb.jpg"},
    {"Quote", ListSeparator::Comma, u"say \"hi\".jpg", "\"say \"\"hi\"\".jpg\""},
    {"LineBreak", ListSeparator::Comma, u"a\nb", "\"a\nb\""},
    {"CarriageReturn", ListSeparator::Tab, u"a\rb", "\"a\rb\""},
    {"Japanese", ListSeparator::Comma, u"写真 ﾃｽﾄ.jpg", "写真 ﾃｽﾄ.jpg"},
};

// The labels become test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Lists, WritingAName, ::testing::ValuesIn(kQuotingCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(WritingAList, WritesFormulaLikeNamesAsTheyAreAndListsThem) {
  NameListWriter writer(ListSeparator::Comma);
  for (const TextView name : {u"=1+1.txt", u"+a", u"-a", u"@a", u"a=b"}) ASSERT_TRUE(writer.add(name, name));
  // A row is listed by its old name even when only its new name looks like a formula. "a=b" is
  // left out because only the first character counts, and a row whose two names both match is
  // listed once.
  ASSERT_TRUE(writer.add(u"plain", u"=SUM(A1)"));
  EXPECT_NE(writer.bytes().find("\r\n=1+1.txt,=1+1.txt\r\n"), std::string::npos);
  EXPECT_EQ(writer.formulaLike(), (std::vector<Text>{u"=1+1.txt", u"+a", u"-a", u"@a", u"plain"}));
  EXPECT_EQ(messages::listFormulaWarningMessage(writer.formulaLike()),
            u"「=」「+」「-」「@」で始まる名前があります。表計算ソフトで開くと数式として読まれることがあります。\n"
            u"=1+1.txt\n+a\n-a\n@a\nplain");
}

TEST(WritingAList, RefusesANameUtf8CannotHoldAndWritesNothingOfItsRow) {
  NameListWriter writer(ListSeparator::Comma);
  const std::string before = writer.bytes();
  // A lone surrogate has no UTF-8 form. Here the old name is valid and only the new one fails, so
  // the writer must not leave "a" behind; the next call fails in the old name, after a comma that
  // needs quoting.
  EXPECT_FALSE(writer.add(u"a", Text(1, u'\xD800')));
  EXPECT_FALSE(writer.add(Text(u"a,") + u'\xDC00', u"b"));
  EXPECT_EQ(writer.bytes(), before);
}

// The extension is matched without regard to case, and a name without one gets commas.
TEST(WritingAList, ChoosesTabsForTsvAndTxtFiles) {
  EXPECT_EQ(separatorForListFile(u"C:\\lists\\names.tsv"), ListSeparator::Tab);
  EXPECT_EQ(separatorForListFile(u"names.TXT"), ListSeparator::Tab);
  EXPECT_EQ(separatorForListFile(u"names.csv"), ListSeparator::Comma);
  EXPECT_EQ(separatorForListFile(u"names"), ListSeparator::Comma);
}

TEST(WritingAList, ReadsBackAsItWasWritten) {
  const std::vector<std::pair<Text, Text>> rows = {
      {u"IMG_0001.jpg", u"旅行 0001.jpg"},       {u"sub\\a,b.jpg", u"say \"hi\".jpg"},
      {u" spaced .jpg", u""},                    {u"old", u"first row after the header"},
      {u"=x.jpg", u"line\r\nbreak"},             {u"tab\tname", u"ﾃｽﾄ"},
  };
  for (const ListSeparator separator : {ListSeparator::Comma, ListSeparator::Tab}) {
    NameListWriter writer(separator);
    for (const auto& [oldName, newName] : rows) ASSERT_TRUE(writer.add(oldName, newName));
    // The reader is told neither the separator nor that there is a header: it must find both from
    // the bytes.
    const NameListReading read = readNameList(writer.bytes(), ListEncodingChoice::Detect, testTextServices());
    ASSERT_EQ(read.problem, ListProblem::None);
    EXPECT_TRUE(read.headerSkipped);
    EXPECT_EQ(read.separator, separator);
    ASSERT_EQ(read.list.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(read.list.oldName(i), rows[i].first);
      EXPECT_EQ(read.list.newName(i), rows[i].second);
    }
    EXPECT_EQ(read.list.line(5), 8u);  // after the header and a row of two lines
  }
}

}  // namespace
}  // namespace orvalis
