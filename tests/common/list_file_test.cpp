// orvalis-cli's list files on the real disk of the platform the test runs on (natively, and
// under Wine through the Win32 calls): read whole or in pieces, refused unread past a list's bound, written
// as a new file only, or put in place of the old one in one step when told to replace it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "cli/list_file.h"
#include "engine/name_list/name_list.h"
#include "platform_text_services.h"

namespace orvalis::cli {
namespace {

namespace fs = std::filesystem;

Text textOf(const fs::path& path) {
#ifdef _WIN32
  const std::wstring wide = path.wstring();
  return Text(wide.begin(), wide.end());
#else
  const std::u16string text = path.u16string();
  return Text(text.begin(), text.end());
#endif
}

class ListFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("orvalis-list-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path folder_;
};

TEST_F(ListFile, IsReadWhole) {
  const std::string bytes = std::string("\xEF\xBB\xBF" "a,b\r\n\0c", 10);
  put(folder_ / "names.csv", bytes);
  std::string read = "left over";
  EXPECT_EQ(readListFile(textOf(folder_ / "names.csv"), read), ListFileResult::Done);
  EXPECT_EQ(read, bytes);
}

TEST_F(ListFile, IsReadInPiecesAndFromItsStartAgain) {
  // Past the first pieces, and Shift_JIS only on its last line: the encoding is known only at
  // the end, and the rows are read from the start again.
  std::string bytes;
  for (int i = 0; i < 30000; ++i) bytes += "IMG_" + std::to_string(i) + ".jpg,a.jpg\r\n";
  bytes += "last.jpg,\x8A\xBF\x8E\x9A.jpg\r\n";
  put(folder_ / "names.csv", bytes);
  std::unique_ptr<ListBytes> file;
  ASSERT_EQ(openListFile(textOf(folder_ / "names.csv"), file), ListFileResult::Done);
  const NameListReading read =
      readNameList(*file, ListEncodingChoice::Detect, testing_support::platformTextServices());
  ASSERT_EQ(read.problem, ListProblem::None);
  EXPECT_FALSE(file->failed());
  EXPECT_EQ(read.encoding, ListEncoding::Cp932);
  ASSERT_EQ(read.list.size(), 30001u);
  EXPECT_EQ(read.list.oldName(29999), u"IMG_29999.jpg");
  EXPECT_EQ(read.list.newName(30000), u"漢字.jpg");
}

TEST_F(ListFile, ThatIsMissingIsNotFound) {
  std::string read;
  EXPECT_EQ(readListFile(textOf(folder_ / "none.csv"), read), ListFileResult::NotFound);
  EXPECT_EQ(readListFile(textOf(folder_ / "no folder" / "none.csv"), read), ListFileResult::NotFound);
}

TEST_F(ListFile, ThatIsAFolderIsNotRead) {
  fs::create_directories(folder_ / "sub");
  std::string read;
  EXPECT_NE(readListFile(textOf(folder_ / "sub"), read), ListFileResult::Done);
}

TEST_F(ListFile, PastTheBoundIsRefusedUnread) {
  // A sparse file: its size is what counts, and none of it is read.
  const fs::path huge = folder_ / "huge.csv";
  put(huge, "");
  fs::resize_file(huge, kLongestList + 1);
  std::string read;
  EXPECT_EQ(readListFile(textOf(huge), read), ListFileResult::TooLarge);
  EXPECT_TRUE(read.empty());
  std::unique_ptr<ListBytes> file;
  EXPECT_EQ(openListFile(textOf(huge), file), ListFileResult::TooLarge);
  EXPECT_EQ(file, nullptr);
}

TEST_F(ListFile, IsWrittenNewAndNeverOverAnExistingOne) {
  const fs::path path = folder_ / "名前.csv";
  EXPECT_EQ(writeListFile(textOf(path), "first", false), ListFileResult::Done);
  EXPECT_EQ(contents(path), "first");
  EXPECT_EQ(writeListFile(textOf(path), "second", false), ListFileResult::Exists);
  EXPECT_EQ(contents(path), "first");
}

TEST_F(ListFile, ReplacesTheOldOneWhenToldLeavingNothingBeside) {
  const fs::path path = folder_ / "names.tsv";
  put(path, "old contents, longer than the new");
  EXPECT_EQ(writeListFile(textOf(path), "new", true), ListFileResult::Done);
  EXPECT_EQ(contents(path), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(ListFile, InAFolderThatIsNotThereFailsToBeWritten) {
  EXPECT_EQ(writeListFile(textOf(folder_ / "no folder" / "names.csv"), "x", false), ListFileResult::Failed);
  EXPECT_EQ(writeListFile(textOf(folder_ / "no folder" / "names.csv"), "x", true), ListFileResult::Failed);
}

}  // namespace
}  // namespace orvalis::cli
