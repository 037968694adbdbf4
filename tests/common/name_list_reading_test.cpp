// What a list file's bytes come to as rows, with the platform's own decoder of Shift_JIS (iconv
// natively, MultiByteToWideChar under Wine): the encodings with and without their marks, the
// spreadsheet's quoting, every line end, the header, and each way a list or a row is refused,
// with its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/name_list/name_list.h"
#include "engine/utf8.h"
#include "platform_text_services.h"

namespace orvalis {
namespace {

const TextServices& textServices() { return testing_support::platformTextServices(); }

// A row as the tests expect it: the line it starts on, counted from 1, and its two names. The
// defaulted comparison looks at all three, so a right name on a wrong line still fails.
struct Row {
  std::uint32_t line;
  Text oldName;
  Text newName;
  friend bool operator==(const Row&, const Row&) = default;
};

// Without this, gtest would show a Row as its raw bytes. The names go through PrintToString
// because a narrow stream cannot take UTF-16 text directly.
void PrintTo(const Row& row, std::ostream* out) {
  *out << "line " << row.line << " [" << ::testing::PrintToString(row.oldName) << "] -> ["
       << ::testing::PrintToString(row.newName) << "]";
}

// Gathers the list's three accessors into one vector, so that a single EXPECT_EQ checks the number
// of rows, their order and their contents together.
std::vector<Row> rowsOf(const NameList& list) {
  std::vector<Row> rows;
  for (std::size_t i = 0; i < list.size(); ++i) rows.push_back(Row{list.line(i), list.oldName(i), list.newName(i)});
  return rows;
}

// "漢字ﾃｽﾄ.jpg" as the spreadsheet saves it in CP932: kanji take two bytes, half-width kana one.
const std::string kCp932Kanji = "\x8A\xBF\x8E\x9A\xC3\xBD\xC4.jpg";
// "写真～" in CP932: the wave dash is CP932's full-width tilde U+FF5E, not Shift_JIS's U+301C.
const std::string kCp932Tilde = "\x8E\xCA\x90\x5E\x81\x60";

// The UTF-16 bytes of text, little- or big-endian.
std::string utf16(TextView text, bool bigEndian) {
  // Adds no byte-order mark; the cases put one in front where they want it. For u"a" (0x0061) the
  // bytes are 61 00 little-endian and 00 61 big-endian.
  std::string bytes;
  for (const char16_t c : text) {
    const char low = static_cast<char>(c & 0xFF);
    const char high = static_cast<char>(c >> 8);
    bytes.push_back(bigEndian ? high : low);
    bytes.push_back(bigEndian ? low : high);
  }
  return bytes;
}

// A list's bytes and what a good reading of them reports. The cases fill the members by position,
// so their order matters; those left out take the defaults, which describe UTF-8 without a mark,
// commas, no header and a detected encoding.
struct ReadCase {
  const char* label;
  std::string bytes;
  std::vector<Row> rows;
  ListEncoding encoding = ListEncoding::Utf8;
  bool mark = false;
  ListSeparator separator = ListSeparator::Comma;
  bool header = false;
  // What the caller asks for, as against encoding above, which is what the reading must report
  // back.
  ListEncodingChoice choice = ListEncodingChoice::Detect;
};

void PrintTo(const ReadCase& row, std::ostream* out) { *out << row.label; }

class ReadingAList : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadingAList, GivesItsRowsWithTheirLines) {
  const ReadCase& row = GetParam();
  const NameListReading read = readNameList(row.bytes, row.choice, textServices());
  ASSERT_EQ(read.problem, ListProblem::None) << "line " << read.problemLine;
  EXPECT_TRUE(read.refusals.empty());
  EXPECT_EQ(rowsOf(read.list), row.rows);
  EXPECT_EQ(read.encoding, row.encoding);
  EXPECT_EQ(read.byteOrderMark, row.mark);
  EXPECT_EQ(read.separator, row.separator);
  EXPECT_EQ(read.headerSkipped, row.header);
}

const ReadCase kReadCases[] = {
    // The encodings, with and without their marks.
    {"Utf8WithItsMarkLeavesTheMarkOutOfTheFirstName", "\xEF\xBB\xBF" "a.jpg,b.jpg\r\n",
     {{1, u"a.jpg", u"b.jpg"}}, ListEncoding::Utf8, true},
    {"Utf8WithoutAMark", "写真.jpg,旅行.jpg\n", {{1, u"写真.jpg", u"旅行.jpg"}}},
    {"Utf16LittleEndianWithItsMark", "\xFF\xFE" + utf16(u"a.jpg\tb.jpg\r\n", false), {{1, u"a.jpg", u"b.jpg"}},
     ListEncoding::Utf16Le, true, ListSeparator::Tab},
    {"Utf16BigEndianWithItsMark", "\xFE\xFF" + utf16(u"a.jpg,b.jpg", true), {{1, u"a.jpg", u"b.jpg"}},
     ListEncoding::Utf16Be, true},
    {"Utf16WithoutAMarkWhenNamed", utf16(u"a.jpg,b.jpg\r\n", false), {{1, u"a.jpg", u"b.jpg"}},
     ListEncoding::Utf16Le, false, ListSeparator::Comma, false, ListEncodingChoice::Utf16},
    {"Utf16KeepsItsKanji", "\xFF\xFE" + utf16(u"写真,旅行", false),
     {{1, u"写真", u"旅行"}}, ListEncoding::Utf16Le, true},
    {"ShiftJisWithKanjiAndHalfWidthKana", "old.jpg," + kCp932Kanji + "\r\n", {{1, u"old.jpg", u"漢字ﾃｽﾄ.jpg"}},
     ListEncoding::Cp932},
    {"ShiftJisWaveDashIsTheFullWidthTilde", kCp932Tilde + "," + kCp932Tilde + "2\r\n",
     {{1, u"写真～", u"写真～2"}}, ListEncoding::Cp932},
    {"ShiftJisWhenNamed", "a," + kCp932Kanji, {{1, u"a", u"漢字ﾃｽﾄ.jpg"}},
     ListEncoding::Cp932, false, ListSeparator::Comma, false, ListEncodingChoice::Cp932},
    {"ShiftJisBackslashIsAFolderSeparator", "dir\\" + kCp932Kanji + ",b.jpg",
     {{1, u"dir\\漢字ﾃｽﾄ.jpg", u"b.jpg"}}, ListEncoding::Cp932},
    {"Utf8WhenNamedDropsItsMark", "\xEF\xBB\xBF" "a,b", {{1, u"a", u"b"}}, ListEncoding::Utf8, true,
     ListSeparator::Comma, false, ListEncodingChoice::Utf8},
    // Quoting as the spreadsheet writes it.
    {"QuotedCellHoldsACommaAQuoteAndALineBreak", "\"a,b.jpg\",\"say \"\"hi\"\"\r\n.jpg\"\r\nc,d\r\n",
     {{1, u"a,b.jpg", u"say \"hi\"\r\n.jpg"}, {3, u"c", u"d"}}},
    {"QuotedCellHoldsATabInATabList", "\"a\tb\"\tc\r\n", {{1, u"a\tb", u"c"}}, ListEncoding::Utf8, false,
     ListSeparator::Tab},
    {"QuoteInsideAnUnquotedCellIsItself", "a\"b,c\"d\n", {{1, u"a\"b", u"c\"d"}}},
    {"TextAfterAClosingQuoteJoinsTheCell", "\"a\"b,c\n", {{1, u"ab", u"c"}}},
    {"EmptyQuotedNewName", "a,\"\"\n", {{1, u"a", u""}}},
    // Separators: a tab only when the first row has one outside quotes.
    {"TabInTheFirstRowMakesATabList", "a, b\tc, d\r\n", {{1, u"a, b", u"c, d"}}, ListEncoding::Utf8, false,
     ListSeparator::Tab},
    {"TabAfterTheFirstRowIsPartOfAName", "a,b\r\nc\td,e\r\n", {{1, u"a", u"b"}, {2, u"c\td", u"e"}}},
    {"FirstRowThatHoldsAnythingDecides", "\r\n\r\na\tb\r\n", {{3, u"a", u"b"}}, ListEncoding::Utf8, false,
     ListSeparator::Tab},
    // Line ends.
    {"CrlfLines", "a,b\r\nc,d\r\n", {{1, u"a", u"b"}, {2, u"c", u"d"}}},
    {"LfLines", "a,b\nc,d\n", {{1, u"a", u"b"}, {2, u"c", u"d"}}},
    {"CrLines", "a,b\rc,d\r", {{1, u"a", u"b"}, {2, u"c", u"d"}}},
    {"MixedLineEnds", "a,b\rc,d\ne,f\r\ng,h", {{1, u"a", u"b"}, {2, u"c", u"d"}, {3, u"e", u"f"}, {4, u"g", u"h"}}},
    {"LastLineWithoutItsEnd", "a,b\r\nc,d", {{1, u"a", u"b"}, {2, u"c", u"d"}}},
    {"LineBreakInsideQuotesCountsALine", "\"a\nb\",c\nd,e\n", {{1, u"a\nb", u"c"}, {3, u"d", u"e"}}},
    // Headers and empty rows.
    {"JapaneseHeaderSkipped", "元の名前,新しい名前\r\na,b\r\n", {{2, u"a", u"b"}}, ListEncoding::Utf8, false,
     ListSeparator::Comma, true},
    {"CurrentNameHeaderSkipped", "現在の名前,x\r\na,b\r\n", {{2, u"a", u"b"}}, ListEncoding::Utf8, false,
     ListSeparator::Comma, true},
    {"FileNameHeaderSkipped", "ファイル名\tx\r\na\tb\r\n", {{2, u"a", u"b"}}, ListEncoding::Utf8, false,
     ListSeparator::Tab, true},
    {"EnglishHeaderInAnyCaseSkipped", "OLD,NEW\r\na,b\r\n", {{2, u"a", u"b"}}, ListEncoding::Utf8, false,
     ListSeparator::Comma, true},
    {"NameHeaderAfterEmptyLinesSkipped", "\r\nName,x\r\na,b\r\n", {{3, u"a", u"b"}}, ListEncoding::Utf8, false,
     ListSeparator::Comma, true},
    {"NoHeaderKeepsTheFirstRow", "name.txt,b\r\n", {{1, u"name.txt", u"b"}}},
    {"HeaderOnlyInTheFirstRow", "a,b\r\nold,c\r\n", {{1, u"a", u"b"}, {2, u"old", u"c"}}},
    {"EmptyRowsAndEmptyCellsSkipped", "\r\na,b\r\n,\r\n\r\n,,\r\nc,d\r\n", {{2, u"a", u"b"}, {6, u"c", u"d"}}},
    {"EmptyFile", "", {}},
    {"MarkOnly", "\xEF\xBB\xBF", {}, ListEncoding::Utf8, true},
    // Names as written.
    {"SpacesOfANameKept", " a .jpg , b .jpg \r\n", {{1, u" a .jpg ", u" b .jpg "}}},
    {"SlashBetweenFoldersBecomesABackslash", "sub/deeper/a.jpg,b.jpg\n", {{1, u"sub\\deeper\\a.jpg", u"b.jpg"}}},
    {"EmptyNewNameKeepsTheRow", "a.jpg,\r\n", {{1, u"a.jpg", u""}}},
    {"EmptyThirdCellIgnored", "a,b,\r\nc,d,,\r\n", {{1, u"a", u"b"}, {2, u"c", u"d"}}},
    {"QuestionMarkInAListWithAMark", "\xEF\xBB\xBF" "a,b?\r\n", {{1, u"a", u"b?"}}, ListEncoding::Utf8, true},
    {"QuestionMarkInANonAsciiUtf8ListWithoutAMark", "写真,b?\r\n", {{1, u"写真", u"b?"}}},
};

// The label becomes the test's name as it is, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lists, ReadingAList, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.label); });

struct ProblemCase {
  const char* label;
  std::string bytes;
  ListProblem problem;
  std::uint32_t line;
  Text message;
  ListEncodingChoice choice = ListEncodingChoice::Detect;
};

void PrintTo(const ProblemCase& row, std::ostream* out) { *out << row.label; }

class ReadingABadList : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(ReadingABadList, IsRefusedNamingTheLine) {
  const ProblemCase& row = GetParam();
  const NameListReading read = readNameList(row.bytes, row.choice, textServices());
  EXPECT_EQ(read.problem, row.problem);
  EXPECT_EQ(read.problemLine, row.line);
  // The message is made from the whole reading because the problem alone does not settle the
  // wording: Undecodable names both UTF-8 and Shift_JIS when the encoding was being detected, but
  // only UTF-8 behind its mark or when the caller named it.
  EXPECT_EQ(listProblemMessage(read), row.message);
  EXPECT_EQ(read.list.size(), 0u);
  EXPECT_TRUE(read.refusals.empty());
}

const ProblemCase kProblemCases[] = {
    // A Shift_JIS lead byte before a space is neither UTF-8 nor CP932, on either platform.
    {"NeitherUtf8NorShiftJis", "a,b\r\nc,\x81 d\r\n", ListProblem::Undecodable, 2,
     u"一覧の 2 行目を UTF-8 としても Shift_JIS (CP932) としても読めません。"},
    {"ShiftJisCutInTheMiddleOfACharacter", "a," + kCp932Kanji.substr(0, 3), ListProblem::Undecodable, 1,
     u"一覧の 1 行目を UTF-8 としても Shift_JIS (CP932) としても読めません。"},
    {"BadUtf8AfterItsMark", "\xEF\xBB\xBF" "a,b\n\xC3\x28,c\n", ListProblem::Undecodable, 2,
     u"一覧の 2 行目を UTF-8 として読めません。"},
    {"BadUtf8WhenNamed", "a,\xFF\n", ListProblem::Undecodable, 1, u"一覧の 1 行目を UTF-8 として読めません。",
     ListEncodingChoice::Utf8},
    {"LoneSurrogateInUtf16", std::string("\xFF\xFE" "a\0,\0\x00\xD8", 8), ListProblem::Undecodable, 1,
     u"一覧の 1 行目を UTF-16 として読めません。"},
    {"NulByte", std::string("a,b\r\nc,d\0e\r\n", 12), ListProblem::NulCharacter, 2,
     u"一覧の 2 行目に NUL 文字があります。一覧はテキストのファイルにしてください。"},
    {"Utf16WithoutAMarkIsFullOfNuls", utf16(u"a,b", false), ListProblem::NulCharacter, 1,
     u"一覧の 1 行目に NUL 文字があります。一覧はテキストのファイルにしてください。"},
    {"Utf16OfOddLength", "\xFF\xFE" + utf16(u"a,b\r\nc,d\r\n", false) + "e", ListProblem::OddLength, 3,
     u"一覧の 3 行目で UTF-16 のファイルが途中で切れています（バイト数が奇数です）。"},
    {"UnclosedQuoteNamesTheLineItOpens", "a,b\r\nc,\"d\r\ne,f\r\n", ListProblem::UnclosedQuote, 2,
     u"一覧の 2 行目で始まる「\"」が閉じていません。"},
    {"RowOfAMebibyte", "a,b\r\nc," + std::string(1 << 20, 'x') + "\r\n", ListProblem::RowTooLong, 2,
     u"一覧の 2 行目が長すぎます。"},
    {"QuotedRowOfAMebibyteSpanningLines", "a,\"" + std::string(1 << 19, '\n') + "\"", ListProblem::RowTooLong, 1,
     u"一覧の 1 行目が長すぎます。"},
};

INSTANTIATE_TEST_SUITE_P(Lists, ReadingABadList, ::testing::ValuesIn(kProblemCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ReadingAHugeList, IsRefusedBeforeAnyOfItIsRead) {
  // Past the bound, nothing of the bytes is looked at: a list of a gibibyte costs no time.
  const std::string huge(kLongestList + 1, 'a');
  // One byte past the bound. Were the bytes scanned, this endless row would show up as RowTooLong,
  // so TooLarge tells that the size is checked first.
  const NameListReading read = readNameList(huge, ListEncodingChoice::Detect, textServices());
  EXPECT_EQ(read.problem, ListProblem::TooLarge);
  EXPECT_EQ(listProblemMessage(read), u"一覧のファイルが大きすぎます（256 MiB まで）。");
}

struct RefusalCase {
  const char* label;
  std::string bytes;
  RowProblem problem;
  std::uint32_t line;
  Text message;
};

void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.label; }

class ReadingARow : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ReadingARow, IsRefusedOnItsOwnWithItsLine) {
  const RefusalCase& row = GetParam();
  const NameListReading read = readNameList(row.bytes, ListEncodingChoice::Detect, textServices());
  ASSERT_EQ(read.problem, ListProblem::None);
  // Exactly one refusal, even for a row with two faults; the assertion also guards the indexing
  // below.
  ASSERT_EQ(read.refusals.size(), 1u);
  EXPECT_EQ(read.refusals[0].problem, row.problem);
  EXPECT_EQ(read.refusals[0].line, row.line);
  EXPECT_EQ(rowRefusalMessage(read.refusals[0]), row.message);
  // The other rows are read all the same, so that every refusal can be listed at once.
  EXPECT_EQ(rowsOf(read.list), (std::vector<Row>{{1, u"ok.jpg", u"fine.jpg"}}));
}

const RefusalCase kRefusalCases[] = {
    {"OneCell", "ok.jpg,fine.jpg\r\nlonely.jpg\r\n", RowProblem::OneCell, 2,
     u"一覧の 2 行目に新しい名前がありません。元の名前と新しい名前をコンマかタブで区切ってください。"},
    {"ThirdCellThatIsNotEmpty", "ok.jpg,fine.jpg\r\na.jpg,Paris, France.jpg\r\n", RowProblem::ExtraCells, 2,
     u"一覧の 2 行目に列が 3 つ以上あります。元の名前と新しい名前の 2 列にしてください。"},
    {"NewNameHoldingABackslash", "ok.jpg,fine.jpg\r\na.jpg,sub\\b.jpg\r\n", RowProblem::BadNewName, 2,
     u"一覧の 2 行目の新しい名前「sub\\b.jpg」はファイル名に使えません。"},
    {"NewNameHoldingASlash", "ok.jpg,fine.jpg\r\na.jpg,sub/b.jpg\r\n", RowProblem::BadNewName, 2,
     u"一覧の 2 行目の新しい名前「sub/b.jpg」はファイル名に使えません。"},
    {"NewNameDotDot", "ok.jpg,fine.jpg\na.jpg,..\n", RowProblem::BadNewName, 2,
     u"一覧の 2 行目の新しい名前「..」はファイル名に使えません。"},
    {"OldNameWithDotDot", "ok.jpg,fine.jpg\n../secret.txt,b\n", RowProblem::BadOldName, 2,
     u"一覧の 2 行目の元の名前「..\\secret.txt」は、フォルダの中のファイルを指していません。"},
    {"OldNameWithADotPart", "ok.jpg,fine.jpg\nsub/./a,b\n", RowProblem::BadOldName, 2,
     u"一覧の 2 行目の元の名前「sub\\.\\a」は、フォルダの中のファイルを指していません。"},
    {"OldNameWithAnEmptyPart", "ok.jpg,fine.jpg\nsub//a,b\n", RowProblem::BadOldName, 2,
     u"一覧の 2 行目の元の名前「sub\\\\a」は、フォルダの中のファイルを指していません。"},
    {"OldNameFromTheRoot", "ok.jpg,fine.jpg\n\\Windows\\a,b\n", RowProblem::BadOldName, 2,
     u"一覧の 2 行目の元の名前「\\Windows\\a」は、フォルダの中のファイルを指していません。"},
    {"OldNameWithADrive", "ok.jpg,fine.jpg\nC:a.txt,b\n", RowProblem::BadOldName, 2,
     u"一覧の 2 行目の元の名前「C:a.txt」は、フォルダの中のファイルを指していません。"},
    {"OldNameOfAUncPath", "ok.jpg,fine.jpg\n\\\\server\\share\\a,b\n", RowProblem::BadOldName, 2,
     u"一覧の 2 行目の元の名前「\\\\server\\share\\a」は、フォルダの中のファイルを指していません。"},
    {"OldNameOfAStream", "ok.jpg,fine.jpg\na.txt:hidden,b\n", RowProblem::BadOldName, 2,
     u"一覧の 2 行目の元の名前「a.txt:hidden」は、フォルダの中のファイルを指していません。"},
    {"OldNameEmpty", "ok.jpg,fine.jpg\n,b.jpg\n", RowProblem::BadOldName, 2,
     u"一覧の 2 行目の元の名前「」は、フォルダの中のファイルを指していません。"},
    // Read as Shift_JIS, or as UTF-8 only because it is ASCII: the "?" may be a lost character,
    // and that is said before any other fault of the row.
    {"QuestionMarkInAShiftJisList", "ok.jpg,fine.jpg\r\n" + kCp932Kanji + ",a?b/c\r\n", RowProblem::LostCharacter, 2,
     u"一覧の 2 行目の「?」は、Shift_JIS で保存したときに失われた文字の可能性があります。「CSV UTF-8」で保存し直してください。"},
    {"QuestionMarkInAnAsciiList", "ok.jpg,fine.jpg\r\n../a,?.jpg\r\n", RowProblem::LostCharacter, 2,
     u"一覧の 2 行目の「?」は、Shift_JIS で保存したときに失われた文字の可能性があります。「CSV UTF-8」で保存し直してください。"},
};

INSTANTIATE_TEST_SUITE_P(Lists, ReadingARow, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ReadingAList, ListsEveryRefusedRowInLineOrder) {
  const NameListReading read =
      readNameList("a\r\nb,c/d\r\n\"e\r\nf\",g\r\nh,?\r\n", ListEncodingChoice::Detect, textServices());
  ASSERT_EQ(read.refusals.size(), 3u);
  EXPECT_EQ(read.refusals[0].line, 1u);
  EXPECT_EQ(read.refusals[1].line, 2u);
  EXPECT_EQ(read.refusals[2].line, 5u);
  EXPECT_EQ(read.refusals[2].problem, RowProblem::LostCharacter);
  EXPECT_EQ(rowsOf(read.list), (std::vector<Row>{{3, u"e\r\nf", u"g"}}));
}

// A list file as a read hands it over: in pieces of an odd size, and failing part way where told.
class Pieces final : public ListBytes {
 public:
  explicit Pieces(std::string bytes, std::size_t failAt = std::string::npos)
      : bytes_(std::move(bytes)), failAt_(failAt) {}
  // Returns 0 both at the end of the bytes and after a failure; only failed() tells the two apart.
  std::size_t read(char* into, std::size_t room) override {
    // Looked at before copying, so a piece that starts short of failAt_ is handed over whole and a
    // later read fails. With 400000 and full pieces, the 98th ends at 401114 and the 99th fails.
    if (at_ >= failAt_) failed_ = true;
    if (failed_) return 0;
    // The smallest of the reader's room, the piece size and what is left. As 4093 is odd, a full
    // first piece of a UTF-16 list ends between the two bytes of a code unit.
    const std::size_t got = std::min({room, std::size_t{4093}, bytes_.size() - at_});
    std::copy_n(bytes_.data() + at_, got, into);
    at_ += got;
    return got;
  }
  // Goes back to the first byte but keeps failed_, so a failure cannot be undone by reading again.
  // A list without a mark may need this way back once its encoding is known.
  void restart() override { at_ = 0; }
  bool failed() const override { return failed_; }

 private:
  std::string bytes_;
  std::size_t failAt_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

// Rows far past what one piece of the file holds, each a name with kanji and a quoted new name
// holding a comma and a line break, so that characters, quotes and line ends all fall across
// the pieces' edges somewhere: row i, on line 2i + 1 (2i + 2 behind the header).
constexpr std::size_t kLongRows = 20000;
Text digits(std::size_t n) {
  const std::string text = std::to_string(n);
  return Text(text.begin(), text.end());
}
Text longOld(std::size_t i) { return u"写真" + digits(i % 10) + u"_" + digits(i) + u".jpg"; }
// The comma and the line break would end the cell, so longList puts this name in quotes.
Text longNew(std::size_t i) { return u"旅,行\r\n" + digits(i); }
Text longList() {
  Text text = u"元の名前,新しい名前\r\n";
  for (std::size_t i = 0; i < kLongRows; ++i) text += longOld(i) + u",\"" + longNew(i) + u"\"\r\n";
  return text;
}

// bytes is a plain function pointer, which the captureless lambdas of the table convert to; a
// lambda with a capture would not compile there.
struct LongCase {
  const char* label;
  std::string (*bytes)();  // made by the test that reads them, not by every test of the program
  ListEncoding encoding;
};

void PrintTo(const LongCase& row, std::ostream* out) { *out << row.label; }

class ReadingALongList : public ::testing::TestWithParam<LongCase> {};

TEST_P(ReadingALongList, InPiecesGivesEveryRowWithItsLine) {
  Pieces file(GetParam().bytes());
  const NameListReading read = readNameList(file, ListEncodingChoice::Detect, textServices());
  ASSERT_EQ(read.problem, ListProblem::None);
  EXPECT_EQ(read.encoding, GetParam().encoding);
  EXPECT_TRUE(read.refusals.empty());
  ASSERT_EQ(read.list.size(), kLongRows);
  // The parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((Row{read.list.line(0), read.list.oldName(0), read.list.newName(0)}), (Row{2, u"写真0_0.jpg", u"旅,行\r\n0"}));
  EXPECT_EQ((Row{read.list.line(kLongRows - 1), read.list.oldName(kLongRows - 1), read.list.newName(kLongRows - 1)}),
            (Row{40000, u"写真9_19999.jpg", u"旅,行\r\n19999"}));
  // Mismatches are counted and checked once, so that one slip at a piece's edge does not print
  // thousands of failures.
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < kLongRows; ++i) {
    if (read.list.line(i) != 2 * i + 2 || read.list.oldName(i) != longOld(i) || read.list.newName(i) != longNew(i)) ++wrong;
  }
  EXPECT_EQ(wrong, 0u);
}

// The same text in four forms, so any difference comes from the decoding. In UTF-8 it is close to
// 698,000 bytes, which takes at least 171 pieces.
const LongCase kLongCases[] = {
    {"Utf8WithItsMark", [] { return "\xEF\xBB\xBF" + *encodeUtf8(longList()); }, ListEncoding::Utf8},
    {"Utf8WithoutAMarkReadTwice", [] { return *encodeUtf8(longList()); }, ListEncoding::Utf8},
    {"Utf16LittleEndian", [] { return "\xFF\xFE" + utf16(longList(), false); }, ListEncoding::Utf16Le},
    {"Utf16BigEndian", [] { return "\xFE\xFF" + utf16(longList(), true); }, ListEncoding::Utf16Be},
};

INSTANTIATE_TEST_SUITE_P(Lists, ReadingALongList, ::testing::ValuesIn(kLongCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ReadingALongList, ThatIsShiftJisOnlyFarIntoItIsReadAsShiftJisThroughAndThrough) {
  std::string bytes;
  // These rows are pure ASCII and read the same as UTF-8 or CP932, so nothing before the last row
  // can settle the encoding.
  for (std::size_t i = 0; i < kLongRows; ++i) bytes += "IMG_" + std::to_string(i) + ".jpg,a.jpg\r\n";
  bytes += "last.jpg," + kCp932Kanji + "\r\n";
  Pieces file(bytes);
  const NameListReading read = readNameList(file, ListEncodingChoice::Detect, textServices());
  ASSERT_EQ(read.problem, ListProblem::None);
  EXPECT_EQ(read.encoding, ListEncoding::Cp932);
  ASSERT_EQ(read.list.size(), kLongRows + 1);
  EXPECT_EQ(read.list.oldName(0), u"IMG_0.jpg");
  EXPECT_EQ(read.list.newName(kLongRows), u"漢字ﾃｽﾄ.jpg");
  // Cut in the middle of its last character, it is neither, on its last line.
  Pieces cut(bytes.substr(0, bytes.size() - 10));
  // The last row ends in 11 bytes of name and 2 of line end. Taking 10 of these 13 away leaves 8A
  // BF 8E, whose last byte begins a two-byte character that never comes.
  const NameListReading refused = readNameList(cut, ListEncodingChoice::Detect, textServices());
  EXPECT_EQ(refused.problem, ListProblem::Undecodable);
  EXPECT_EQ(refused.problemLine, kLongRows + 1);
}

TEST(ReadingALongList, WhoseReadFailsPartWayIsRefusedWhole) {
  // 400000 lies past the middle of the list, so more than ten thousand whole rows come before the
  // failure, and the result must still hold none of them.
  Pieces file("\xEF\xBB\xBF" + *encodeUtf8(longList()), 400000);
  const NameListReading read = readNameList(file, ListEncodingChoice::Detect, textServices());
  EXPECT_EQ(read.problem, ListProblem::Unreadable);
  EXPECT_EQ(read.list.size(), 0u);
  EXPECT_EQ(listProblemMessage(read), u"一覧のファイルを読めません。");
}

TEST(ReadingAList, SaysWhichEncodingItTook) {
  // The bytes are not valid UTF-8, 0x8A being no lead byte there, so detection must settle on
  // CP932.
  EXPECT_EQ(listEncodingName(readNameList(kCp932Kanji + ",b", ListEncodingChoice::Detect, textServices()).encoding),
            u"Shift_JIS (CP932)");
  EXPECT_EQ(listEncodingName(ListEncoding::Utf16Be), u"UTF-16");
}

}  // namespace
}  // namespace orvalis
