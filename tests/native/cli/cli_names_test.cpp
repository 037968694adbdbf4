// orvalis-cli on names it cannot give a new name to: names the platform cannot represent, which
// are matched and shown by their readable part and counted as failed, and a new name that is
// empty, which is the folder itself and leaves the file alone without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_support.h"
#include "temp_folder.h"

namespace orvalis::testing {
namespace {

// A run's last lines on standard output: its sentence and how many files it renamed.
std::string completed(int renamed) {
  return "リネームが完了しました。\n" + std::to_string(renamed) + " 件のファイル名を変更しました。\n";
}

std::vector<std::string> sortedLines(const std::string& text) {
  std::vector<std::string> result;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    result.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::sort(result.begin(), result.end());
  return result;
}

TEST(CliNames, ANameThatIsNotUtf8IsMatchedByItsReadablePartAndShownByItsBytes) {
  TempFolder folder;
  const std::string root = folder.path();
  folder.addFile("写真_1.jpg");
  folder.addFile("写真_\xff.jpg");         // the bytes after "写真_" are no UTF-8
  folder.addFile("写真_\\2.jpg");          // "\" would split an engine path
  folder.addFile("写真_\xfe/写真_3.jpg");  // a folder that cannot be entered
  folder.addFile("他_\xff.jpg");           // the search text is not in it: no word on it
  const std::vector<std::string> before = folder.tree();
  const std::vector<std::string> arguments{"--folder", root, "--search", "写真_", "--replace", "旅_", "--subfolders"};

  std::vector<std::string> dryRun = arguments;
  dryRun.push_back("--dry-run");
  const ChildResult plan = runCli(dryRun);
  EXPECT_EQ(plan.exitStatus, 0);
  EXPECT_EQ(plan.error, "1 件を変更します（3 件はそのまま）。\n");
  EXPECT_EQ(sortedLines(plan.output), (std::vector<std::string>{
                                          root + "/写真_1.jpg\t" + root + "/旅_1.jpg",
                                          "skipped\t" + root + "/写真_\\2.jpg",
                                          "skipped\t" + root + "/写真_\xfe",
                                          "skipped\t" + root + "/写真_\xff.jpg",
                                      }));
  EXPECT_EQ(folder.tree(), before);

  const ChildResult run = runCli(arguments);
  EXPECT_EQ(run.exitStatus, 3);  // they count as failed renames
  EXPECT_EQ(run.output, completed(1));
  EXPECT_EQ(sortedLines(run.error), (std::vector<std::string>{
                                        root + "/写真_\\2.jpg",
                                        root + "/写真_\xfe",
                                        root + "/写真_\xff.jpg",
                                        "名前を扱えないため、名前を変えなかったファイルがあります。",
                                    }));
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{"他_\xff.jpg", "写真_\\2.jpg", "写真_\xfe/",
                                                     "写真_\xfe/写真_3.jpg", "写真_\xff.jpg", "旅_1.jpg"}));
}

TEST(CliNames, AFileWhoseNewNameIsEmptyIsLeftAloneSilently) {
  TempFolder folder;
  const std::string root = folder.path();
  folder.addFile("_");   // its new name is empty: its new path is the folder, which exists
  folder.addFile("a_");  // renamed as usual beside it
  const std::vector<std::string> arguments{"--folder", root, "--search", "_", "--replace", ""};

  std::vector<std::string> dryRun = arguments;
  dryRun.push_back("--dry-run");
  const ChildResult plan = runCli(dryRun);
  EXPECT_EQ(plan.exitStatus, 0);
  EXPECT_EQ(plan.error, "1 件を変更します（1 件はそのまま）。\n");
  EXPECT_EQ(sortedLines(plan.output),
            (std::vector<std::string>{root + "/a_\t" + root + "/a", "skipped\t" + root + "/_\t" + root + "/"}));

  const ChildResult run = runCli(arguments);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.output, completed(1) + "1 件は新しい名前がすでに使われていたため、そのままにしました。\n");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{"_", "a"}));
}

// The names Windows trims or reserves are ordinary on POSIX and kept as they are; the one limit
// that applies is the length of a name, 255 bytes, which a new name one byte longer would pass.
TEST(CliNames, NamesWindowsTrimsOrReservesAreOrdinaryHereAndANameTooLongIsLeftAlone) {
  TempFolder folder;
  const std::string root = folder.path();
  const std::string longest(255, 'a');
  folder.addFile("abc.txt");
  folder.addFile("x.log");
  folder.addFile("abd ");
  folder.addFile(longest);
  const std::vector<std::string> arguments{"--folder", root, "--search", "a", "--replace", "bb"};
  const std::vector<std::string> trimmed{"--folder", root, "--search", ".txt", "--replace", "."};
  const std::vector<std::string> device{"--folder", root, "--search", "x", "--replace", "CON"};

  std::vector<std::string> dryRun = arguments;
  dryRun.push_back("--dry-run");
  const ChildResult plan = runCli(dryRun);
  EXPECT_EQ(plan.exitStatus, 0);
  EXPECT_EQ(sortedLines(plan.output), (std::vector<std::string>{
                                          root + "/abc.txt\t" + root + "/bbbc.txt",
                                          root + "/abd \t" + root + "/bbbd ",
                                          "unusable\t" + root + "/" + longest + "\t" + root + "/bb" + longest.substr(1),
                                      }));

  const ChildResult run = runCli(arguments);
  EXPECT_EQ(run.exitStatus, 3);
  EXPECT_EQ(run.output, completed(2));
  EXPECT_EQ(run.error, "名前を扱えないため、名前を変えなかったファイルがあります。\n" + root + "/" + longest + "\n");
  EXPECT_EQ(runCli(trimmed).exitStatus, 0);
  EXPECT_EQ(runCli(device).exitStatus, 0);
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{"CON.log", longest, "bbbc.", "bbbd "}));
}

}  // namespace
}  // namespace orvalis::testing
