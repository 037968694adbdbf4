// orvalis-cli --dates on real files: photos and a video built by the tests, a file without a
// date, and the modified time standing in where asked.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "cli_support.h"
#include "photo_files.h"
#include "temp_folder.h"

namespace orvalis::testing {
namespace {

// The children run in a zone of a fixed offset, nine hours ahead of UTC, put back afterwards.
class DatesCli : public ::testing::Test {
 protected:
  // The zone is set before a child starts, because the child inherits the environment. The folder
  // member already exists when this body runs, so the writes can use its path.
  DatesCli() {
    if (const char* zone = std::getenv("TZ")) savedZone_ = zone;
    // POSIX counts the offset westwards, so -9 means nine hours ahead of UTC.
    setenv("TZ", "JST-9", 1);
    write("IMG_0001.JPG", test::jpeg({test::exifSegment(test::exifBlock(false, "2024:05:03 14:30:15"))}));
    // A JFIF segment stands before the Exif one here, so the date must be found past it.
    write("IMG_0002.JPG", test::jpeg({test::jfifSegment(), test::exifSegment(test::exifBlock(true, "2024:05:03 14:31:00"))}));
    // Seconds since 1904 in UTC: less 2082844800 this is Unix time 1714714215, which is 14:30:15
    // in the children's zone, the same second as IMG_0001.JPG. The extensions differ, so the two
    // new names do not collide.
    write("clip.mp4", test::mp4(3797559015, 1));  // 05:30:15 UTC
    write("notes.txt", {'n', 'o', 't', 'e', 's'});
    // 2024-01-01 00:00:00 UTC.
    const struct timespec times[2] = {{1704067200, 0}, {1704067200, 0}};
    // Comes after the write, which would set the modified time to now. The second entry of times
    // is the modified time.
    utimensat(AT_FDCWD, (folder.path() + "/notes.txt").c_str(), times, 0);
  }
  // GoogleTest builds a new fixture for every test, so the zone is put back after each one.
  ~DatesCli() override {
    if (savedZone_) {
      setenv("TZ", savedZone_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
  }
  // The stream is a temporary: it is flushed and closed when the statement ends, so no late write
  // can disturb a time set afterwards.
  void write(const std::string& name, const test::Bytes& bytes) {
    std::ofstream(folder.path() + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The replacement is fixed to {taken}; a test that needs another one calls runCli itself.
  ChildResult run(std::vector<std::string> more) {
    std::vector<std::string> arguments{folder.path(), "--dates", "--whole-name", "--replace", "{taken}"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return runCli(arguments);
  }

  TempFolder folder;

 private:
  // A copy, since setenv may invalidate what getenv returned. Empty means TZ was not set at all,
  // which differs from set to an empty text.
  std::optional<std::string> savedZone_;
};

TEST_F(DatesCli, ADryRunListsAFileWithoutADateAsNoDate) {
  const ChildResult result = run({"--dry-run"});
  EXPECT_EQ(result.exitStatus, 0) << result.error;
  const std::string root = folder.path();
  // Looks for whole lines anywhere in the output, so their order is not checked here.
  for (const std::string& line : {root + "/IMG_0001.JPG\t" + root + "/20240503_143015.JPG\n",
                                  root + "/IMG_0002.JPG\t" + root + "/20240503_143100.JPG\n",
                                  root + "/clip.mp4\t" + root + "/20240503_143015.mp4\n",
                                  "no-date\t" + root + "/notes.txt\n"}) {
    EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n" << result.output;
  }
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{"IMG_0001.JPG", "IMG_0002.JPG", "clip.mp4", "notes.txt"}));
}

// Same options as the dry run, which exits 0 with the same undated file; only the real run reports
// it through its status.
TEST_F(DatesCli, ARunLeavesAFileWithoutADateNamesItAndExitsThree) {
  const ChildResult result = run({});
  EXPECT_EQ(result.exitStatus, 3) << result.error;
  EXPECT_NE(result.error.find("撮影日時が読めないため、次のファイルはそのままにしました。\n" + folder.path() + "/notes.txt"),
            std::string::npos)
      << result.error;
  EXPECT_EQ(folder.tree(),
            (std::vector<std::string>{"20240503_143015.JPG", "20240503_143015.mp4", "20240503_143100.JPG", "notes.txt"}));
}

TEST_F(DatesCli, TheModifiedTimeStandsInWhereAskedSaysForWhichFileAndTheRunSucceeds) {
  // Without the journal the rename walks the tree again, as a run with it does not.
  const ChildResult result = run({"--date-fallback", "modified", "--no-journal"});
  EXPECT_EQ(result.exitStatus, 0) << result.error;
  EXPECT_NE(result.error.find("撮影日時が読めないため、次のファイルには更新日時を使いました。\n" + folder.path() + "/notes.txt"),
            std::string::npos)
      << result.error;
  // Midnight UTC is 09:00 in the children's zone, hence 20240101_090000.
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{"20240101_090000.txt", "20240503_143015.JPG",
                                                     "20240503_143015.mp4", "20240503_143100.JPG"}));
}

TEST_F(DatesCli, ADryRunSaysForWhichFileTheModifiedTimeStandsIn) {
  const ChildResult result = run({"--date-fallback", "modified", "--dry-run"});
  EXPECT_EQ(result.exitStatus, 0) << result.error;
  EXPECT_NE(result.output.find(folder.path() + "/notes.txt\t" + folder.path() + "/20240101_090000.txt\n"),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.error.find("撮影日時が読めないため、次のファイルには更新日時を使いました。\n" + folder.path() + "/notes.txt"),
            std::string::npos)
      << result.error;
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{"IMG_0001.JPG", "IMG_0002.JPG", "clip.mp4", "notes.txt"}));
}

// With IMG_0001.JPG three photos share 14:30:15: one keeps the plain name, the others take -2 and
// -3. IMG_0002.JPG is alone in its second and gets no suffix.
TEST_F(DatesCli, PhotosOfOneSecondTakeSuffixesWithDup) {
  write("IMG_0003.JPG", test::jpeg({test::exifSegment(test::exifBlock(false, "2024:05:03 14:30:15"))}));
  write("IMG_0004.JPG", test::jpeg({test::exifSegment(test::exifBlock(true, "2024:05:03 14:30:15"))}));
  const ChildResult result = runCli({folder.path(), "--dates", "--ext", "jpg", "--whole-name", "--replace", "{taken}{dup}"});
  EXPECT_EQ(result.exitStatus, 0) << result.error;
  // "-" sorts before ".", so the suffixed names come first. Which photo got which suffix is not
  // checked.
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{"20240503_143015-2.JPG", "20240503_143015-3.JPG",
                                                     "20240503_143015.JPG", "20240503_143100.JPG", "clip.mp4",
                                                     "notes.txt"}));
}

// On IMG_0001.JPG the group holds "I" and the match covers "IMG_0001", so the new name is
// I_20240503_143015.JPG.
TEST_F(DatesCli, ARegularExpressionsNamedGroupStandsBesideTheDateTaken) {
  const ChildResult result = runCli(
      {folder.path(), "--dates", "-r", "--search", "^(?<pre>[A-Z])MG_\\d+", "--replace", "$+{pre}_{taken}", "--dry-run"});
  EXPECT_EQ(result.exitStatus, 0) << result.error;
  const std::string root = folder.path();
  // Compared whole: clip.mp4 and notes.txt do not match the expression, so they get no line, not
  // even a no-date one.
  EXPECT_EQ(result.output, root + "/IMG_0001.JPG\t" + root + "/I_20240503_143015.JPG\n" + root + "/IMG_0002.JPG\t" + root +
                               "/I_20240503_143100.JPG\n");
}

// Exits 1, as a refused job does, not 2 as a usage error, and the message carries no pointer to
// the help.
TEST_F(DatesCli, ABadFormatIsRefusedBeforeTheDiskIsRead) {
  const ChildResult result = runCli({folder.path(), "--dates", "--search", "IMG_", "--replace", "{taken:yyy}_"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.error, "日付の書式が正しくありません: {taken:yyy}\n");
}

// "{" sorts after the letters, so the renamed photos stand last.
TEST_F(DatesCli, WithoutDatesATokenIsText) {
  const ChildResult result = runCli({folder.path(), "--search", "IMG_", "--replace", "{taken}_", "--no-journal"});
  EXPECT_EQ(result.exitStatus, 0) << result.error;
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{"clip.mp4", "notes.txt", "{taken}_0001.JPG", "{taken}_0002.JPG"}));
}

// A usage error, so the message is searched for within the program's prefix and the pointer to the
// help.
TEST_F(DatesCli, TheFallbackNeedsDates) {
  const ChildResult result = runCli({folder.path(), "--search", "IMG_", "--replace", "a", "--date-fallback", "modified"});
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_NE(result.error.find("--dates と一緒に指定してください: --date-fallback"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace orvalis::testing
