// orvalis-cli --from-list and --edit on real folders: a list exported, its second column edited
// and read back renames exactly those files, and is undone; a list's refusals in a dry run; the
// options a list cannot stand beside; the user's editor run on the list and waited for.
#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "cli_support.h"
#include "temp_folder.h"

namespace orvalis::testing {
namespace {

// Binary mode matters here because the exported list is read, edited in memory and written back:
// its mark and CRLFs must come through unchanged.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is closed, and so flushed, when the function returns; a process started afterwards
// reads the complete file.
void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Names beginning with a dot are skipped, which drops "." and ".." but would also miss a hidden
// file. A folder that cannot be opened counts as 0.
std::size_t entriesIn(const std::string& folder) {
  std::size_t count = 0;
  if (DIR* directory = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(directory)) count += entry->d_name[0] != '.';
    closedir(directory);
  }
  return count;
}

// The files to rename live in d; the lists, the journal, the editor script and the temporary
// folder sit beside it, so a run over d does not pick them up. The space in "tmp dir" checks that
// the list's path reaches the editor as one argument.
class FromList : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "sub/d.jpg"}) folder_.addFile(std::string("d/") + name);
    folder_.addFolder("tmp dir");
  }
  // setenv changes the whole test process, and children inherit it, so the variables are cleared
  // before another test runs.
  void TearDown() override {
    unsetenv("VISUAL");
    unsetenv("EDITOR");
    unsetenv("TMPDIR");
  }
  std::string at(const char* name) const { return folder_.path() + "/" + name; }
  // The folder's entries but the journal's own.
  std::vector<std::string> tree() const {
    // Runs given --journal leave j and j.lock in the folder; without them, trees taken before a
    // run and after its undo can be compared directly.
    std::vector<std::string> entries = folder_.tree();
    std::erase_if(entries, [](const std::string& entry) { return entry == "j" || entry == "j.lock"; });
    return entries;
  }
  // An editor that is a shell script, given the list's path as its one argument.
  void useEditor(const std::string& body) {
    const std::string script = at("editor.sh");
    writeAll(script, "#!/bin/sh\n" + body + "\n");
    // The script is started as a program, so it needs the execute bit. TMPDIR then steers the list
    // handed to the editor into a folder whose entries the tests can count.
    chmod(script.c_str(), 0700);
    setenv("VISUAL", script.c_str(), 1);
    setenv("TMPDIR", at("tmp dir").c_str(), 1);
  }
  ChildResult runEditing(const std::vector<std::string>& arguments) {
    ChildResult result = runChild(kCli, arguments, 30000, true);
    // EXPECT rather than ASSERT, since a fatal assertion may only be used in a function that
    // returns void.
    EXPECT_TRUE(result.finished) << "orvalis-cli or its editor overran the time-out";
    return result;
  }
  TempFolder folder_;
};

TEST_F(FromList, AnExportWithItsSecondColumnEditedRenamesExactlyThoseFilesAndIsUndone) {
  ASSERT_EQ(runCli({at("d"), "--subfolders", "--export-list", at("names.csv")}).exitStatus, 0);
  std::string list = readAll(at("names.csv"));
  // Only the second column changes; the first must go on naming the existing file. The new name is
  // a bare one, so sub/d.jpg becomes sub/e.jpg and stays in its folder. Rows still holding their
  // own name rename nothing.
  for (const auto& [from, to] : {std::pair{"b.jpg,b.jpg", "b.jpg,B2.jpg"}, std::pair{"sub/d.jpg,d.jpg", "sub/d.jpg,e.jpg"}}) {
    const std::size_t place = list.find(from);
    ASSERT_NE(place, std::string::npos) << list;
    list.replace(place, std::string(from).size(), to);
  }
  writeAll(at("names.csv"), list);
  // Taken after the edited list is saved, so that the undo can be held to exactly this tree.
  const std::vector<std::string> before = tree();

  const ChildResult ran = runCli({at("d"), "--from-list", at("names.csv"), "--journal", at("j")});
  EXPECT_EQ(ran.exitStatus, 0) << ran.error;
  EXPECT_EQ(tree(), (std::vector<std::string>{"d/", "d/B2.jpg", "d/a.jpg", "d/c.jpg", "d/sub/", "d/sub/e.jpg", "names.csv",
                                              "tmp dir/"}));
  EXPECT_EQ(runCli({"--undo", "--journal", at("j")}).exitStatus, 0);
  EXPECT_EQ(tree(), before);
}

TEST_F(FromList, ADryRunListsEachRefusedRowFirstWithItsLineAndRenamesNothing) {
  // Row 1 is good, row 2 names no file, row 3 lists a.jpg again, row 4 puts a separator in the new
  // name, and row 5 has a "?". Its backslash is read as a folder separator, hence sub/d.jpg below.
  writeAll(at("l.csv"), "a.jpg,q.jpg\nnope.jpg,x.jpg\na.jpg,y.jpg\nc.jpg,x/y.jpg\nsub\\d.jpg,z?.jpg\n");
  const std::vector<std::string> before = tree();
  const ChildResult result = runCli({at("d"), "--from-list", at("l.csv"), "--dry-run"});
  // Refused rows make the status 1 even in a dry run, yet the plan for the good row is still
  // printed, after them.
  EXPECT_EQ(result.exitStatus, 1);
  const std::string d = at("d");
  // The "?" first: Shift_JIS may have lost characters the other rows needed.
  EXPECT_EQ(result.output, "refused\tbad-name\t" + d + "/sub/d.jpg\tz?.jpg\n"
                           "refused\tnot-found\t" + d + "/nope.jpg\n"
                           "refused\tlisted-twice\t" + d + "/a.jpg\n"
                           "refused\tbad-name\t" + d + "/c.jpg\tx/y.jpg\n" +
                           d + "/a.jpg\t" + d + "/q.jpg\n");
  EXPECT_NE(result.error.find("一覧の 5 行目の「?」は、Shift_JIS で保存したときに失われた文字の可能性があります。"),
            std::string::npos)
      << result.error;
  EXPECT_EQ(tree(), before);
}

TEST_F(FromList, RefusesAsUsageErrorsWhatChoosesFilesOrNamesBesideIt) {
  writeAll(at("l.csv"), "a.jpg,b.jpg\n");
  // The first word of each entry is the option the error must name, so "--search a --replace b" is
  // reported as --search.
  const std::vector<std::vector<std::string>> beside{
      {"--ext", "jpg"}, {"--subfolders"}, {"--search", "a", "--replace", "b"}, {"--replace", "b"},
      {"--regex"},      {"--number"},     {"--convert", "upper"},            {"--include", "*.jpg"},
      {"--edit"},       {"--export-list", at("x.csv")}};
  for (const std::vector<std::string>& options : beside) {
    SCOPED_TRACE(options.front());
    std::vector<std::string> arguments{at("d"), "--from-list", at("l.csv")};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const ChildResult result = runCli(arguments);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.error.find("--from-list と一緒には使えません: " + options.front()), std::string::npos) << result.error;
  }
  // An encoding is refused when there is no list to read, and so is an encoding name that is not
  // known.
  EXPECT_EQ(runCli({at("d"), "--list-encoding", "cp932", "--search", "a", "--replace", "b"}).exitStatus, 2);
  EXPECT_EQ(runCli({at("d"), "--from-list", at("l.csv"), "--list-encoding", "latin1"}).exitStatus, 2);
  // Apart from l.csv the tree is as SetUp left it: no file was renamed and the refused export
  // wrote no x.csv.
  EXPECT_EQ(tree(), (std::vector<std::string>{"d/", "d/a.jpg", "d/b.jpg", "d/c.jpg", "d/sub/", "d/sub/d.jpg", "l.csv",
                                              "tmp dir/"}));
}

TEST_F(FromList, EditRunsTheListTheEditorSavedAndRemovesIt) {
  // The second column of b.jpg's row rewritten; the list is UTF-8 with a mark, tabs and CRLF.
  useEditor("sed -i 's/^b\\.jpg\\tb\\.jpg\\r$/b.jpg\\tB2.jpg\\r/' \"$1\"");
  // The doubled backslashes leave sed its own \t and \r, so the pattern matches only a row with
  // tab and CRLF. Without --subfolders, sub/d.jpg stays out of the list.
  const ChildResult result = runEditing({at("d"), "--edit", "--journal", at("j")});
  EXPECT_EQ(result.exitStatus, 0) << result.error;
  EXPECT_EQ(tree(), (std::vector<std::string>{"d/", "d/B2.jpg", "d/a.jpg", "d/c.jpg", "d/sub/", "d/sub/d.jpg",
                                              "editor.sh", "tmp dir/"}));
  EXPECT_EQ(entriesIn(at("tmp dir")), 0u);
}

TEST_F(FromList, EditSaysSoWhenTheEditorLeftTheListAsItWas) {
  // This editor changes nothing and succeeds only if its argument names an existing file.
  useEditor("test -f \"$1\"");
  const ChildResult result = runEditing({at("d"), "--edit", "--journal", at("j")});
  EXPECT_EQ(result.exitStatus, 0) << result.error;
  EXPECT_EQ(result.error, "変更するファイルはありませんでした。\n");
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(entriesIn(at("tmp dir")), 0u);
}

TEST_F(FromList, EditKeepsAListItCannotRunAndSaysWhere) {
  useEditor("printf 'a.jpg\\tgone/x.jpg\\n' > \"$1\"");
  const std::vector<std::string> before = tree();
  const ChildResult result = runEditing({at("d"), "--edit", "--journal", at("j")});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.error.find("一覧の 1 行目の新しい名前「gone/x.jpg」はファイル名に使えません。"), std::string::npos)
      << result.error;
  // Only the start of the kept file's name is compared, since the rest is not fixed by the test.
  EXPECT_NE(result.error.find("編集した一覧は次のファイルに残してあります。\n" + at("tmp dir") + "/orvalis-list-"),
            std::string::npos)
      << result.error;
  EXPECT_EQ(entriesIn(at("tmp dir")), 1u);
  EXPECT_EQ(tree().size(), before.size() + 1);  // the kept list, and nothing renamed
}

TEST_F(FromList, EditWithADryRunPrintsThePlanOfTheEditedList) {
  // The saved list holds one row only. Files whose rows were deleted are not counted as unchanged,
  // hence 1 and 0 in the summary.
  useEditor("printf 'c.jpg\\tz.jpg\\n' > \"$1\"");
  const ChildResult result = runEditing({at("d"), "--subfolders", "--edit", "--dry-run"});
  EXPECT_EQ(result.exitStatus, 0) << result.error;
  EXPECT_EQ(result.output, at("d") + "/c.jpg\t" + at("d") + "/z.jpg\n");
  EXPECT_NE(result.error.find("1 件を変更します（0 件はそのまま）。"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace orvalis::testing
