// orvalis-cli.exe started the way a Windows script starts it (CreateProcessW, output redirected,
// so it writes UTF-8), on real temporary folders under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include "cli_process.h"
#include "photo_files.h"
#include "rule_cases.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "support/test_zone.h"

namespace {

namespace fs = std::filesystem;
using orvalis::testing::CliRun;
using orvalis::testing::orvalisCliPath;
using orvalis::testing::quotedArgument;
using orvalis::testing::runOrvalisCli;

// In C++20 u8string() returns char8_t text, which does not compare with std::string. The bytes are
// copied unchanged, so the result can be matched against the program's UTF-8 output.
std::string u8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Binary mode keeps "\r\n" and the byte order mark as stored, which the checks on exported lists
// compare byte for byte. A file that cannot be opened reads as an empty string, so a missing file
// shows up as a content mismatch.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TempFolder {
 public:
  TempFolder() {
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    // The count is raised before use, so one process makes folders ending in -1, -2 and so on. The
    // process id in front keeps test programs that run at the same time apart.
    static int count = 0;
    path_ = fs::path(temp) / (L"orvalis-cli-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++count));
    fs::create_directories(path_);
  }
  ~TempFolder() {
    // The error_code overload keeps a file that is still held open from throwing out of the
    // destructor; such a file simply stays behind.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  // The file holds its own path as given, in UTF-8, so a check can tell which file went where.
  void addFile(const std::wstring& relative) const {
    // Parent folders are made on the way, so a test can add "sub\\a2.txt" without creating "sub"
    // first.
    fs::create_directories((path_ / relative).parent_path());
    std::ofstream(path_ / relative, std::ios::binary) << u8(relative);
  }
  // Relative paths in UTF-8, folders with a trailing "/", sorted.
  std::vector<std::string> tree() const {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(path_)) {
      std::string relative = u8(entry.path().lexically_relative(path_).generic_wstring());
      if (entry.is_directory()) relative += '/';
      entries.push_back(relative);
    }
    // Directory iteration has no promised order. Sorting compares the UTF-8 bytes, so "sub/" comes
    // before "sub/x", and ASCII names come before Japanese ones; expected lists must be written in
    // that order.
    std::sort(entries.begin(), entries.end());
    return entries;
  }

 private:
  fs::path path_;
};

using CliResult = CliRun;

// An EXPECT is used because a fatal assertion cannot return a value. If the program did not start
// or was ended for running too long, exitStatus keeps its initial 0xFFFFFFFF, so the caller's own
// check of the status fails as well.
CliResult runCli(const std::vector<std::wstring>& arguments) {
  CliResult result = runOrvalisCli(arguments);
  EXPECT_TRUE(result.finished) << "orvalis-cli.exe did not start or overran its time-out";
  return result;
}

// A run's last lines on standard output: its sentence and how many files it renamed.
std::string completed(int renamed) {
  // Inside the message the lines part with "\n", and the message as a whole ends with "\r\n".
  // Tests compare the entire output with this, so anything extra printed on standard output fails
  // them.
  return "リネームが完了しました。\n" + std::to_string(renamed) + " 件のファイル名を変更しました。\r\n";
}

// Every test program gets a LOCALAPPDATA of its own, so the default journal of one test's runs
// is never another's.
class OwnLocalAppData final : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::make_unique<TempFolder>();
    // The variable is changed in the test process itself, which is why journal() can read it back
    // later without access to this object.
    SetEnvironmentVariableW(L"LOCALAPPDATA", folder_->path().c_str());
  }
  // The folder is removed here, after the last test, and not during static destruction.
  void TearDown() override { folder_.reset(); }
  static fs::path journal() {
    // The path is worked out at each call from the current value of the variable, so it is
    // meaningful once SetUp has run.
    wchar_t folder[MAX_PATH] = {};
    GetEnvironmentVariableW(L"LOCALAPPDATA", folder, MAX_PATH);
    return fs::path(folder) / L"Orvalis" / L"orvalis.journal";
  }

 private:
  std::unique_ptr<TempFolder> folder_;
};
// The initializer runs before main, which registers the environment in time for GoogleTest to set
// it up ahead of the first test. GoogleTest takes ownership of the object, so it must not be
// deleted here; the pointer exists to give the call a place to run.
const auto* const kOwnLocalAppData = ::testing::AddGlobalTestEnvironment(new OwnLocalAppData);

// Looks at the folder's direct entries and adds each comparison as 0 or 1. The comparison is
// case-sensitive, unlike the volume's own matching of names, and a subfolder with the prefix would
// count too.
std::size_t countNamesStartingWith(const fs::path& folder, const std::wstring& prefix) {
  std::size_t count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) count += entry.path().filename().wstring().starts_with(prefix);
  return count;
}

TEST(CliOnWindows, HelpAndUsageErrorsExitWithTheirStatus) {
  for (const wchar_t* asked : {L"--help", L"-h"}) {
    const CliResult help = runCli({asked});
    EXPECT_EQ(help.exitStatus, 0u);
    EXPECT_TRUE(help.output.starts_with("orvalis-cli --folder DIR [--ext EXT] --search TEXT --replace TEXT\n"))
        << help.output;
  }

  // This command also lacks --replace, yet the message must name the unknown argument. The
  // comparison covers the start of the text, so whatever follows the hint about --help is left
  // open.
  const CliResult unknown = runCli({L"--folder", L"C:\\", L"--search", L"a", L"--bogus"});
  EXPECT_EQ(unknown.exitStatus, 2u);
  EXPECT_TRUE(unknown.error.starts_with("orvalis-cli: 不明な引数です: --bogus\r\n詳しくは orvalis-cli --help\r\n")) << unknown.error;
  EXPECT_EQ(unknown.output, "");

  // Here --search is the last word, so there is nothing left to take as its value; that is a usage
  // error with status 2, while a refused job gives 1.
  const CliResult missing = runCli({L"--folder", L"C:\\", L"--search"});
  EXPECT_EQ(missing.exitStatus, 2u);
  EXPECT_TRUE(missing.error.starts_with("orvalis-cli: 値がありません: --search\r\n")) << missing.error;
}

TEST(CliOnWindows, RefusalsExitOneWithTheEngineMessageAndTouchNothing) {
  TempFolder folder;
  folder.addFile(L"a1.txt");
  folder.addFile(L"sub\\a2.txt");
  folder.addFile(L"sub\\b2.txt");
  const std::vector<std::string> before = folder.tree();
  struct Case {
    std::vector<std::wstring> arguments;
    std::string message;
  };
  const std::string sub = u8(folder.path() / L"sub");
  // The third case collides in one subfolder: a2.txt would become b2.txt, a name that b2.txt
  // already has and keeps, since it holds no "a". Two files share the target, so the message shows
  // one and counts 1 more. a1.txt to b1.txt would be possible alone, but the whole job is refused.
  const Case cases[] = {
      {{L"--folder", folder.path() / L"missing", L"--search", L"a", L"--replace", L""}, "フォルダが見つかりません。\n" + u8(folder.path() / L"missing") + "\r\n"},
      {{L"--folder", folder.path(), L"--search", L"a", L"--replace", L"b|c"},
       "ファイル名に使えない文字が含まれます。\r\n"},
      {{L"--folder", folder.path(), L"--search", L"a", L"--replace", L"b", L"--subfolders"},
       "置換すると同じファイル名になるファイルがあります。\na2.txt → b2.txt ほか 1 件\r\n"},
  };
  for (const Case& c : cases) {
    const CliResult result = runCli(c.arguments);
    EXPECT_EQ(result.exitStatus, 1u) << c.message;
    EXPECT_EQ(result.error, c.message);
    EXPECT_EQ(result.output, "");
  }
  // The dry run says the same and lists every file that makes the job refused, first.
  const CliResult plan = runCli({L"--folder", folder.path(), L"--search", L"a", L"--replace", L"b",
                                 L"--subfolders", L"--dry-run"});
  EXPECT_EQ(plan.exitStatus, 1u);
  EXPECT_EQ(plan.error, "置換すると同じファイル名になるファイルがあります。\na2.txt → b2.txt ほか 1 件\r\n");
  // The refused pair comes first although a1.txt lies in the parent folder. b2.txt is listed with
  // the same path on both sides, because its unchanged name is one half of the clash. The a1.txt
  // line has no leading word, as its rename has no obstacle of its own.
  EXPECT_EQ(plan.output, "refused\tsame\t" + sub + "\\a2.txt\t" + sub + "\\b2.txt\r\n" +
                         "refused\tsame\t" + sub + "\\b2.txt\t" + sub + "\\b2.txt\r\n" +
                         u8(folder.path() / L"a1.txt") + "\t" + u8(folder.path() / L"b1.txt") + "\r\n");
  // Compared once after the three refusals and the dry run, so a rename made by one of them would
  // show here.
  EXPECT_EQ(folder.tree(), before);
}

TEST(CliOnWindows, RenamesUnicodeNamesFromWideArgumentsAndSkipsHiddenFiles) {
  TempFolder folder;
  folder.addFile(L"写真_01.jpg");
  folder.addFile(L"😀_02.JPG");
  folder.addFile(L"隠し_03.jpg");
  folder.addFile(L"sub\\写真_04.jpg");
  // Without --hidden this file must be left out, although its name and extension match the search.
  SetFileAttributesW((folder.path() / L"隠し_03.jpg").c_str(), FILE_ATTRIBUTE_HIDDEN);
  const CliResult result = runCli({L"--folder", folder.path(), L"--search", L"_0", L"--replace",
                                   L"🎌旅行", L"--ext", L"jpg", L"--subfolders"});
  EXPECT_EQ(result.exitStatus, 0u);
  // Three files are renamed: two at the top and one in the subfolder. "jpg" also selects 😀_02.JPG,
  // so extensions match without regard to case, and that file keeps its capital .JPG.
  EXPECT_EQ(result.output, completed(3));
  EXPECT_EQ(result.error, "");
  // "_0" is replaced in the middle of the name, so 写真_01.jpg becomes 写真🎌旅行1.jpg. The emoji need
  // surrogate pairs in UTF-16 and must survive both the wide command line and the UTF-8 output.
  // The order follows the UTF-8 bytes.
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{"sub/", "sub/写真🎌旅行4.jpg", "写真🎌旅行1.jpg",
                                                     "隠し_03.jpg", "😀🎌旅行2.JPG"}));
}

TEST(CliOnWindows, DryRunPlansAsIfEarlierMovesHadHappenedAndChangesNothing) {
  // Names match without regard to case here: once xA.txt is aA.txt, Ax.txt cannot become Aa.txt.
  TempFolder folder;
  folder.addFile(L"xA.txt");
  folder.addFile(L"Ax.txt");
  folder.addFile(L"sub\\写真x");
  const std::vector<std::string> before = folder.tree();
  // The dry run and the real run share these arguments, so the plan can be held against what is
  // then done to the same files.
  const std::vector<std::wstring> arguments{L"--folder", folder.path(), L"--search", L"x",
                                            L"--replace", L"a", L"--subfolders"};
  std::vector<std::wstring> dryRun = arguments;
  dryRun.push_back(L"--dry-run");

  const CliResult plan = runCli(dryRun);
  EXPECT_EQ(plan.exitStatus, 0u);
  // The summary goes to standard error, which leaves standard output with nothing but the plan's
  // lines.
  EXPECT_EQ(plan.error, "2 件を変更します（1 件はそのまま）。\r\n");
  EXPECT_EQ(folder.tree(), before);
  const std::string root = u8(folder.path());
  // A folder's own files in natural order (Ax.txt before xA.txt, letter case aside), then its
  // subfolders.
  const std::string expected = root + "\\Ax.txt\t" + root + "\\Aa.txt\r\n" +
                               "skipped\t" + root + "\\xA.txt\t" + root + "\\aA.txt\r\n" +
                               root + "\\sub\\写真x\t" + root + "\\sub\\写真a\r\n";
  // Ax.txt comes first and takes Aa.txt. xA.txt then wants aA.txt, the same name when case is
  // ignored, and is marked as skipped. Judged against the folder's starting state alone, neither
  // target would be taken.
  EXPECT_EQ(plan.output, expected);

  const CliResult run = runCli(arguments);
  // A file skipped because its new name is in use does not make the run fail: the status stays 0,
  // and the count of skipped files is part of the success message.
  EXPECT_EQ(run.exitStatus, 0u);
  EXPECT_EQ(run.output, "リネームが完了しました。\n2 件のファイル名を変更しました。\n"
                        "1 件は新しい名前がすでに使われていたため、そのままにしました。\r\n");
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{"Aa.txt", "sub/", "sub/写真a", "xA.txt"}));
}

// Exactly as written, through the long form: the ordinary one would reach the device "con".
bool existsAsWritten(const fs::path& path) {
  // The prefix switches off path normalization, so the path must already be absolute and use
  // backslashes. A name such as "nul" at its end then stays an ordinary file name. Any failure to
  // read the attributes counts as absent.
  return GetFileAttributesW((L"\\\\?\\" + path.wstring()).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A folder "con" with one file, made and removed through the long form, which std::filesystem
// does not use.
class DeviceNamedFolder {
 public:
  // A constructor has no return value, so success is kept in made_, and a test has to check made()
  // before it relies on the folder. CREATE_NEW fails if the file is already there, which also
  // counts as not made.
  DeviceNamedFolder(const fs::path& parent, const std::wstring& file) : path_(parent / L"con") {
    made_ = CreateDirectoryW(longForm(path_).c_str(), nullptr);
    const HANDLE handle = CreateFileW(longForm(path_ / file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    made_ = made_ && handle != INVALID_HANDLE_VALUE;
    // The file was opened with no sharing, so the handle must be closed here or the program could
    // not rename the file.
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  // The folder is listed again and not cleared by the original file name, because runs rename the
  // file in between: IMG_1.jpg ends as b_1.jpg. RemoveDirectoryW needs an empty folder, so a
  // subfolder made inside would keep it in place.
  ~DeviceNamedFolder() {
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileW(longForm(path_ / L"*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        // The search also returns the "." and ".." entries, which the directory test passes over.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW(longForm(path_ / found.cFileName).c_str());
      } while (FindNextFileW(find, &found));
      FindClose(find);
    }
    RemoveDirectoryW(longForm(path_).c_str());
  }
  // A copy would remove the same folder when it is destroyed, while the first object still counts
  // on it.
  DeviceNamedFolder(const DeviceNamedFolder&) = delete;
  DeviceNamedFolder& operator=(const DeviceNamedFolder&) = delete;
  bool made() const { return made_; }
  const fs::path& path() const { return path_; }

 private:
  static std::wstring longForm(const fs::path& path) { return L"\\\\?\\" + path.wstring(); }
  fs::path path_;
  bool made_ = false;
};

TEST(CliOnWindows, LeavesADeviceNameAloneAsUnusableAndWorksInAFolderNamedLikeOne) {
  TempFolder folder;
  folder.addFile(L"x.txt");
  // Declared after the TempFolder, so it is destroyed first and "con" is gone before the parent
  // folder is removed.
  const DeviceNamedFolder device(folder.path(), L"IMG_1.jpg");
  ASSERT_TRUE(device.made());
  const fs::path& con = device.path();
  const std::string x = u8(folder.path() / L"x.txt");
  const std::vector<std::wstring> arguments{L"--folder", folder.path(), L"--search", L"x", L"--replace", L"CON"};
  std::vector<std::wstring> dryRun = arguments;
  dryRun.push_back(L"--dry-run");

  const CliResult plan = runCli(dryRun);
  EXPECT_EQ(plan.exitStatus, 0u);
  // x.txt would become CON.txt, which is still a device name despite its extension. The dry run
  // reports this in a line of its own with status 0; the real run below, with nothing renamed,
  // ends with 3.
  EXPECT_EQ(plan.output, "unusable\t" + x + "\t" + u8(folder.path() / L"CON.txt") + "\r\n");
  const CliResult run = runCli(arguments);
  EXPECT_EQ(run.exitStatus, 3u);
  EXPECT_EQ(run.output, "");
  // Its one rename could not be made: that is the run's last word.
  EXPECT_EQ(run.error, "名前を扱えないため、名前を変えなかったファイルがあります。\n" + x + "\r\n");
  EXPECT_TRUE(existsAsWritten(folder.path() / L"x.txt"));

  // The folder "con" is walked, and named by --folder, like any other.
  const CliResult walked = runCli({L"--folder", folder.path(), L"--search", L"IMG_", L"--replace", L"a_", L"--subfolders"});
  EXPECT_EQ(walked.exitStatus, 0u) << walked.error;
  // The file passes from IMG_1.jpg to a_1.jpg here, reached through --subfolders, and then to
  // b_1.jpg with "con" itself given as --folder. The second run searches for "a_", so it depends
  // on the first having worked.
  EXPECT_TRUE(existsAsWritten(con / L"a_1.jpg"));
  const CliResult named = runCli({L"--folder", con, L"--search", L"a_", L"--replace", L"b_"});
  EXPECT_EQ(named.exitStatus, 0u) << named.error;
  EXPECT_TRUE(existsAsWritten(con / L"b_1.jpg"));
}

// Of the characters that make a field quoted, Windows allows DEL in a name: its path is quoted
// with its backslashes spelled out, while the plain name's path keeps them as they are.
TEST(CliOnWindows, AFolderTypedWithDotsOrDoubledSeparatorsIsPlannedAsItsCleanWholePath) {
  TempFolder folder;
  folder.addFile(L"d\\IMG_1");
  // This file makes the folder "sub" exist, which the spelling .\d\sub\.. passes through. It never
  // appears in the plan, as the runs below do not use --subfolders.
  folder.addFile(L"d\\sub\\x");
  const std::string d = u8(folder.path()) + "\\d\\";
  wchar_t before[MAX_PATH] = {};
  ASSERT_NE(GetCurrentDirectoryW(MAX_PATH, before), 0u);
  // The relative spellings are resolved from the current directory, a setting of the whole
  // process. The checks inside the loop are non-fatal so that the line that restores it is reached
  // even when one of them fails.
  ASSERT_TRUE(SetCurrentDirectoryW(folder.path().c_str()));
  for (const std::wstring& typed : {folder.path().wstring() + L"\\d\\.\\", std::wstring(L"d\\"), std::wstring(L"d\\\\"),
                                    std::wstring(L".\\d\\sub\\.."), std::wstring(L"d/./")}) {
    const CliResult plan = runCli({L"--folder", typed, L"--search", L"IMG_", L"--replace", L"x_", L"--dry-run"});
    // The five spellings must give the identical line, with the absolute path and single
    // backslashes, whether typed with ".", "..", a doubled separator or forward slashes.
    EXPECT_EQ(plan.output, d + "IMG_1\t" + d + "x_1\r\n") << u8(typed);
  }
  // Must come before the end of the test: Windows does not remove a folder that is a process's
  // current directory.
  SetCurrentDirectoryW(before);
}

TEST(CliOnWindows, ARunWhoseEveryRenameTheSystemRefusesEndsWithItsFailuresAloneAndExitsThree) {
  TempFolder folder;
  folder.addFile(L"IMG_1.txt");
  // Held open without FILE_SHARE_DELETE: the system refuses to rename it.
  const HANDLE held = CreateFileW((folder.path() / L"IMG_1.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const CliResult run = runCli({L"--folder", folder.path(), L"--search", L"IMG_", L"--replace", L"x_", L"--no-journal"});
  // Closed before the checks, so the file is free again when the folder is removed, whatever the
  // checks find.
  CloseHandle(held);
  EXPECT_EQ(run.exitStatus, 3u);
  // With no file renamed there is no success sentence, not even one that counts 0; the failure
  // list is the whole output and the status is 3.
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.error, "リネームできなかったファイルがあります。\n" + u8(folder.path() / L"IMG_1.txt") + "\r\n");
}

TEST(CliOnWindows, DryRunQuotesAPathHoldingAControlCharacterAndNoOther) {
  TempFolder folder;
  // The literal is split because a hexadecimal escape takes in as many digits as follow: "\x7F1"
  // would be read as one character, not DEL and then "1".
  folder.addFile(L"IMG_\x7F" L"1.txt");
  folder.addFile(L"IMG_2.txt");
  const CliResult plan = runCli({L"--folder", folder.path(), L"--search", L"IMG_", L"--replace", L"x_", L"--dry-run"});
  EXPECT_EQ(plan.exitStatus, 0u) << plan.error;
  const std::string root = u8(folder.path());
  std::string spelled;
  // Builds the folder as it appears inside a quoted field, with each backslash doubled: C:\T
  // becomes C:\\T.
  for (const char c : root) spelled += c == '\\' ? std::string("\\\\") : std::string(1, c);
  // Within the quotes DEL is expected as the four visible characters \x7F, which is why the
  // backslashes of the path have to be doubled to stay distinct from it.
  EXPECT_NE(plan.output.find("\"" + spelled + "\\\\IMG_\\x7F1.txt\"\t\"" + spelled + "\\\\x_\\x7F1.txt\"\r\n"),
            std::string::npos)
      << plan.output;
  EXPECT_NE(plan.output.find(root + "\\IMG_2.txt\t" + root + "\\x_2.txt\r\n"), std::string::npos) << plan.output;
  // The two searches above would accept extra text around their lines. Counting the line ends
  // shows that the plan holds these two lines and no third.
  EXPECT_EQ(std::count(plan.output.begin(), plan.output.end(), '\n'), 2);
}

TEST(CliOnWindows, ADeviceNameAsTheFolderOrTheJournalIsRefusedWithItsMessage) {
  TempFolder folder;
  folder.addFile(L"a.txt");
  // A device name at the end of a real folder's path and the bare name NUL must both be reported
  // as a missing folder, although Windows itself could open the device.
  const CliResult device = runCli({L"--folder", folder.path() / L"nul", L"--search", L"a", L"--replace", L"b"});
  EXPECT_EQ(device.exitStatus, 1u);
  EXPECT_TRUE(device.error.starts_with("フォルダが見つかりません。\n")) << device.error;
  const CliResult bare = runCli({L"--folder", L"NUL", L"--search", L"a", L"--replace", L"b"});
  EXPECT_EQ(bare.exitStatus, 1u);
  EXPECT_TRUE(bare.error.starts_with("フォルダが見つかりません。\n")) << bare.error;

  // The second name shows that neither an extension nor mixed case hides a device name.
  for (const std::wstring journalName : {L"nul", L"Con.journal"}) {
    const fs::path journal = folder.path() / journalName;
    const CliResult run = runCli({L"--folder", folder.path(), L"--search", L"a", L"--replace", L"b", L"--journal", journal});
    EXPECT_EQ(run.exitStatus, 1u);
    EXPECT_EQ(run.error, "元に戻すための記録を書けません。\n" + u8(journal) +
                             "\n記録なしでリネームするには --no-journal を付けてください。\r\n");
    // The same path is refused for --undo with a different message: the record cannot be read,
    // where the run before could not write it.
    const CliResult undo = runCli({L"--undo", L"--journal", journal});
    EXPECT_EQ(undo.exitStatus, 1u);
    EXPECT_EQ(undo.error, "元に戻すための記録を読めません。\n" + u8(journal) + "\r\n");
    // The journal must not have been created as an ordinary file with that literal name either.
    EXPECT_FALSE(existsAsWritten(journal));
  }
  // An unusable journal stops a run before its first rename, so the file still has its old name
  // after both attempts.
  EXPECT_TRUE(existsAsWritten(folder.path() / L"a.txt"));
}

}  // namespace

namespace {

TEST(CliOnWindows, UndoBringsBackEveryNameAndTheJournalLivesInLocalAppData) {
  TempFolder folder;
  folder.addFile(L"IMG_写真.jpg");
  folder.addFile(L"sub\\IMG_😀.jpg");
  const std::vector<std::string> before = folder.tree();
  const CliResult run = runCli({L"--folder", folder.path(), L"--search", L"IMG_", L"--replace", L"旅行_", L"--subfolders"});
  ASSERT_EQ(run.exitStatus, 0u) << run.error;
  EXPECT_TRUE(fs::exists(OwnLocalAppData::journal()));
  // No folder is given: the names to bring back come from the default journal, which the run above
  // wrote. Another run that uses that journal must not be put between the two.
  const CliResult undo = runCli({L"--undo"});
  EXPECT_EQ(undo.exitStatus, 0u) << undo.error;
  EXPECT_EQ(undo.output, "2 件のファイル名を元に戻しました。\r\n");
  EXPECT_EQ(folder.tree(), before);
}

TEST(CliOnWindows, ARunKilledMidwayIsRefusedANewRunAndIsUndone) {
  TempFolder folder;
  // Enough files for the polling loop below to catch the program at work; with a handful it could
  // finish between two looks.
  constexpr std::size_t kFiles = 3000;
  for (std::size_t i = 0; i < kFiles; ++i) folder.addFile(L"IMG_" + std::to_wstring(i));
  const std::vector<std::string> before = folder.tree();

  // The child is started directly because runOrvalisCli returns only after the program has ended,
  // and this test has to interrupt it.
  std::wstring commandLine = quotedArgument(orvalisCliPath()) + L" --folder " + quotedArgument(folder.path()) + L" --search IMG_ --replace IMG_x";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(orvalis::testing::startChildProcess(orvalisCliPath(), commandLine, false, CREATE_NO_WINDOW,
                                                  nullptr, startup, process));
  // Ended by its own handle once it has renamed some files, and before it has renamed them all.
  bool killed = false;
  const ULONGLONG deadline = GetTickCount64() + 60000;
  // A wait of 0 ms just asks whether the child is still running. The loop ends when it exits by
  // itself, when a rename is seen, or after 60 seconds.
  while (GetTickCount64() < deadline && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
    // The original names have a digit after "IMG_", so a name beginning with "IMG_x" can only come
    // from a rename.
    if (countNamesStartingWith(folder.path(), L"IMG_x") > 0) {
      killed = TerminateProcess(process.hProcess, 9);
      break;
    }
    Sleep(5);
  }
  // Covers the case where the deadline passed with the child still running; for a child that has
  // already exited the call changes nothing.
  if (!killed) TerminateProcess(process.hProcess, 9);
  // TerminateProcess returns before the process is gone. Without this wait the counts and the next
  // run could still meet renames in progress.
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Both fatal checks stand after the handles are closed, so a failure does not leak them.
  // Together they establish that the child was stopped with some files renamed and some not.
  ASSERT_TRUE(killed) << "orvalis-cli.exe finished before it could be ended";
  ASSERT_LT(countNamesStartingWith(folder.path(), L"IMG_x"), kFiles);

  // The search would match renamed files again, turning IMG_x5 into IMG_xx5. The refusal comes
  // from the default journal, which shows that the earlier run did not finish, so none of these
  // runs may use --no-journal.
  const CliResult again = runCli({L"--folder", folder.path(), L"--search", L"IMG_", L"--replace", L"IMG_x"});
  EXPECT_EQ(again.exitStatus, 1u);
  EXPECT_NE(again.error.find("は途中で終わっています。"), std::string::npos) << again.error;
  const CliResult undo = runCli({L"--undo"});
  EXPECT_EQ(undo.exitStatus, 0u) << undo.error;
  // Undoing must also work from a half-finished run: the renamed files go back, and the untouched
  // ones stay as they are.
  EXPECT_EQ(folder.tree(), before);
}

// The first call measures and the second fills. Lengths are passed explicitly, so no terminating
// null is counted or written. Empty text gives a length of 0 and comes back empty.
std::wstring wide(const std::string& utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
  return text;
}

// Each row of the shared rule table becomes a test of its own, so a failing row is reported by its
// title.
class RuleTableOnWindows : public ::testing::TestWithParam<orvalis::testing::RuleCase> {};

// Wine reports a change of letter case alone made and keeps the old spelling: those rows see it
// made through the temporary name reserved for it.
TEST_P(RuleTableOnWindows, GivesItsNamesOrItsRefusalThroughOrvalisCliExe) {
  const orvalis::testing::RuleCase& c = GetParam();
  if (c.longDigitRuns) GTEST_SKIP() << "Wine's StrCmpLogicalW reads a digit run into 32 bits";
  TempFolder folder;
  for (const std::string& name : c.names) folder.addFile(wide(name));
  // Without a journal the rows neither leave a record behind nor meet one from another test.
  std::vector<std::wstring> arguments{L"--folder", folder.path().wstring(), L"--no-journal"};
  for (const std::string& option : c.options) arguments.push_back(wide(option));
  const CliResult result = runCli(arguments);
  // An empty refusal marks a row that must succeed; otherwise the job must be refused and the tree
  // must still hold the starting names.
  if (c.refusal.empty()) {
    EXPECT_EQ(result.exitStatus, 0u) << result.error;
    EXPECT_EQ(folder.tree(), orvalis::testing::sortedTree(c.expected));
  } else {
    EXPECT_EQ(result.exitStatus, 1u);
    // A warning's own lines part with "\n"; the console ends it with "\r\n".
    std::string refusal = c.refusal;
    // Where the row names the offending file, its full path follows on a line of its own: message,
    // "\n", folder, "\\", name.
    if (!c.refusedName.empty()) refusal.append("\n").append(u8(folder.path())).append("\\").append(c.refusedName);
    refusal.append("\r\n");
    EXPECT_EQ(result.error, refusal);
    EXPECT_EQ(folder.tree(), orvalis::testing::sortedTree(c.names));
  }
  // The two lists run in parallel: the file that began as names[i] must now be after[i]. The size
  // check below guards that indexing.
  const std::vector<std::string>& after = c.refusal.empty() ? c.expected : c.names;
  ASSERT_EQ(after.size(), c.names.size());
  for (std::size_t file = 0; file < c.names.size(); ++file) {
    // Each file holds its starting name as its content, so this catches two files that traded
    // places, which the comparison of the trees cannot see.
    EXPECT_EQ(readAll(folder.path() / wide(after[file])), c.names[file]) << after[file];
  }
}

// Titles become parts of test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rules, RuleTableOnWindows, ::testing::ValuesIn(orvalis::testing::ruleCases()),
                         [](const ::testing::TestParamInfo<orvalis::testing::RuleCase>& info) {
                           return info.param.title;
                         });

// Jobs whose new names their own files hold, through orvalis-cli.exe on the volume Wine gives:
// the dry run's lines, the run, and its undo, each file's content under the name it should have.
struct MovesCase {
  std::string title;
  std::vector<std::wstring> names;
  std::vector<std::wstring> rule;
  // Pairs of old and new name. The expected folder and the expected number of dry-run lines are
  // both derived from this list.
  std::vector<std::pair<std::wstring, std::wstring>> renamed;  // the rest keep their names
  std::size_t viaLines;  // the dry run's renames through a temporary name
};

// GoogleTest finds this by argument-dependent lookup and prints the title; otherwise a failure
// would show the raw bytes of the struct.
void PrintTo(const MovesCase& c, std::ostream* out) { *out << c.title; }

class MovesThroughOrvalisCliExe : public ::testing::TestWithParam<MovesCase> {};

TEST_P(MovesThroughOrvalisCliExe, AreMadeWithEveryContentUnderItsNewNameAndNoTemporaryNameAndAreUndone) {
  const MovesCase& c = GetParam();
  TempFolder folder;
  const fs::path d = folder.path() / L"d";
  fs::create_directories(d);
  // The content records the starting name, so a file can be followed through any chain of renames.
  for (const std::wstring& name : c.names) std::ofstream(d / name) << u8(name);
  // Returns the sorted pairs of name and content. Since it lists whatever is in the folder, a
  // leftover temporary name makes the comparison fail too.
  auto contents = [&] {
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& entry : fs::directory_iterator(d)) found.emplace_back(u8(entry.path().filename()), readAll(entry.path()));
    std::sort(found.begin(), found.end());
    return found;
  };
  const auto before = contents();
  std::map<std::wstring, std::wstring> after;
  for (const std::wstring& name : c.names) after[name] = name;
  // The old names are all removed before a new one is entered. In the swap of a_b.txt and b_a.txt,
  // doing both in one loop would enter b_a.txt for the first file and then erase it while handling
  // the second.
  for (const auto& [name, newName] : c.renamed) after.erase(name);
  for (const auto& [name, newName] : c.renamed) after[newName] = name;
  std::vector<std::pair<std::string, std::string>> expected;
  for (const auto& [name, content] : after) expected.emplace_back(u8(name), u8(content));
  // The map orders wide strings and contents() orders UTF-8 bytes, and the two can differ, so the
  // list is sorted again.
  std::sort(expected.begin(), expected.end());

  std::vector<std::wstring> arguments{L"--folder", d.wstring()};
  arguments.insert(arguments.end(), c.rule.begin(), c.rule.end());
  std::vector<std::wstring> dryRun = arguments;
  dryRun.push_back(L"--dry-run");
  const CliResult plan = runCli(dryRun);
  ASSERT_EQ(plan.exitStatus, 0u) << plan.error;
  std::size_t lines = 0;
  std::size_t via = 0;
  // Walks the plan line by line, and a last line without "\n" would still count. A swap gives two
  // lines, one of them beginning with "via" and a tab, so lines is 2 and via is 1.
  for (std::size_t at = 0; at < plan.output.size();) {
    ++lines;
    via += plan.output.compare(at, 4, "via\t") == 0;
    const std::size_t end = plan.output.find('\n', at);
    at = end == std::string::npos ? plan.output.size() : end + 1;
  }
  // Files that keep their names get no line, so c.txt in the swap must not appear.
  EXPECT_EQ(lines, c.renamed.size()) << plan.output;
  EXPECT_EQ(via, c.viaLines) << plan.output;
  // The dry run must leave names and contents alone, which also gives the real run the starting
  // state it was planned for.
  EXPECT_EQ(contents(), before);

  const CliResult run = runCli(arguments);
  ASSERT_EQ(run.exitStatus, 0u) << run.error;
  EXPECT_EQ(run.output, completed(static_cast<int>(c.renamed.size())));
  EXPECT_EQ(contents(), expected);
  // The run above used the default journal, so --undo needs no folder. For a cycle this means
  // passing through an occupied set of names a second time, in reverse.
  const CliResult undo = runCli({L"--undo"});
  ASSERT_EQ(undo.exitStatus, 0u) << undo.error;
  EXPECT_EQ(contents(), before);
}

// A closed cycle has no free name to start with, so one file steps aside: one "via" line for the
// swap and one for the rotation of three. p_q_r.txt moves to the free name q_r_p.txt and needs
// none. A change of case alone plans none either, since the name in the way is the file's own.
INSTANTIATE_TEST_SUITE_P(
    Jobs, MovesThroughOrvalisCliExe,
    ::testing::Values(
        MovesCase{"ASwapOfTwoNames",
                  {L"a_b.txt", L"b_a.txt", L"c.txt"},
                  {L"--regex", L"--search", L"^(\\w)_(\\w)\\.", L"--replace", L"$2_$1."},
                  {{L"a_b.txt", L"b_a.txt"}, {L"b_a.txt", L"a_b.txt"}},
                  1},
        MovesCase{"ARotationOfThreeBesideAChain",
                  {L"a_b_c.txt", L"b_c_a.txt", L"c_a_b.txt", L"p_q_r.txt"},
                  {L"--regex", L"--search", L"^(\\w)_(\\w)_(\\w)\\.", L"--replace", L"$2_$3_$1."},
                  {{L"a_b_c.txt", L"b_c_a.txt"}, {L"b_c_a.txt", L"c_a_b.txt"}, {L"c_a_b.txt", L"a_b_c.txt"},
                   {L"p_q_r.txt", L"q_r_p.txt"}},
                  1},
        MovesCase{"AChangeOfLetterCaseAloneWhichWineMakesThroughItsTemporaryName",
                  {L"img_1.jpg", L"img_2.jpg"},
                  {L"--regex", L"--search", L"^img", L"--replace", L"IMG"},
                  {{L"img_1.jpg", L"IMG_1.jpg"}, {L"img_2.jpg", L"IMG_2.jpg"}},
                  0},
        MovesCase{"TheClassicRequestsChangeOfLetterCaseAloneWhichWineMakesThroughItsTemporaryName",
                  {L"img_1.jpg", L"photo.jpg"},
                  {L"--search", L"img", L"--replace", L"IMG"},
                  {{L"img_1.jpg", L"IMG_1.jpg"}},
                  0}),
    [](const ::testing::TestParamInfo<MovesCase>& info) { return info.param.title; });

// --export-list through orvalis-cli.exe: the folder's own files before its subfolders', folders
// joined by "\\", the spreadsheet's quoting, and an existing list left alone unless --force.
TEST(CliOnWindows, ExportsTheSelectedFilesAsAListAndNeverWritesOverOneUnlessForced) {
  TempFolder folder;
  // The comma in the first name forces the list to quote that field; the second shows the path of
  // a subfolder.
  for (const wchar_t* name : {L"d\\a,b.jpg", L"d\\sub\\IMG_9.jpg"}) {
    folder.addFile(name);
  }
  const fs::path list = folder.path() / L"names.csv";
  // With --export-list the search and replacement just fill the second column. The folder is given
  // as a plain argument here, without --folder.
  const CliResult written = runCli({(folder.path() / L"d").wstring(), L"--subfolders", L"--search", L"IMG_",
                                    L"--replace", L"P_", L"--export-list", list.wstring()});
  EXPECT_EQ(written.exitStatus, 0u) << written.error;
  const std::string header = "\xEF\xBB\xBF元の名前,新しい名前\r\n";
  // The first column is the path below the given folder, the second a bare file name. "a,b.jpg"
  // does not match IMG_, so its row repeats the old name.
  const std::string expected = header + "\"a,b.jpg\",\"a,b.jpg\"\r\nsub\\IMG_9.jpg,P_9.jpg\r\n";
  EXPECT_EQ(readAll(list), expected);
  // No file may carry the new prefix: exporting writes the list and renames nothing.
  EXPECT_EQ(countNamesStartingWith(folder.path() / L"d" / L"sub", L"P_"), 0u);

  const CliResult refused = runCli({(folder.path() / L"d").wstring(), L"--export-list", list.wstring()});
  EXPECT_EQ(refused.exitStatus, 1u);
  EXPECT_EQ(readAll(list), expected);
  // This command leaves out --subfolders and the search, so the new list has one row fewer. That
  // difference proves the file was really rewritten and not just accepted.
  const CliResult forced = runCli({(folder.path() / L"d").wstring(), L"--export-list", list.wstring(), L"--force"});
  EXPECT_EQ(forced.exitStatus, 0u) << forced.error;
  EXPECT_EQ(readAll(list), "\xEF\xBB\xBF元の名前,新しい名前\r\n\"a,b.jpg\",\"a,b.jpg\"\r\n");
}

// The selection on a real Windows volume: patterns compared as the volume compares names (letter
// case aside), hidden files taken with --hidden but never Explorer's desktop.ini, a depth of
// subfolders, and the recycle bin never entered.
TEST(CliOnWindows, ChoosesFilesByWildcardsHiddenAttributesAndDepth) {
  TempFolder folder;
  for (const wchar_t* name : {L"d\\IMG_1.jpg", L"d\\img_2.JPG", L"d\\IMG_3_old.jpg", L"d\\DSC_4.jpg",
                              L"d\\IMG_5.jpg", L"d\\desktop.ini", L"d\\sub\\IMG_6.jpg", L"d\\sub\\deeper\\IMG_7.jpg",
                              L"d\\$RECYCLE.BIN\\IMG_8.jpg"}) {
    folder.addFile(name);
  }
  const fs::path d = folder.path() / L"d";
  ASSERT_TRUE(SetFileAttributesW((d / L"IMG_5.jpg").c_str(), FILE_ATTRIBUTE_HIDDEN));
  // desktop.ini also passes --ext and --include below, so nothing in the command itself keeps it
  // out of the list.
  ASSERT_TRUE(SetFileAttributesW((d / L"desktop.ini").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  // The list lies beside "d", not in it, so it cannot become part of the selection.
  const fs::path list = folder.path() / L"names.csv";
  // Case is ignored in both patterns: img_* takes IMG_1.jpg, and *_OLD* drops IMG_3_old.jpg.
  // DSC_4.jpg matches no include pattern. Depth 1 reaches "sub" but not "sub\deeper". The recycle
  // bin is at depth 1 as well, so its absence is a separate rule.
  const CliResult result = runCli({d.wstring(), L"--ext", L"jpg;ini", L"--include", L"img_*;desktop.*", L"--exclude",
                                   L"*_OLD*", L"--hidden", L"--depth", L"1", L"--export-list", list.wstring()});
  EXPECT_EQ(result.exitStatus, 0u) << result.error;
  EXPECT_EQ(readAll(list), "\xEF\xBB\xBF元の名前,新しい名前\r\n"
                           "IMG_1.jpg,IMG_1.jpg\r\n"
                           "img_2.JPG,img_2.JPG\r\n"
                           "IMG_5.jpg,IMG_5.jpg\r\n"
                           "sub\\IMG_6.jpg,IMG_6.jpg\r\n");
}

// Photos named by the moment they were taken, the same as on Linux: the camera's own clock,
// whatever the zone, and {dup} for two of one second.
TEST(CliOnWindows, NamesPhotosByTheMomentTakenAndLeavesAFileWithoutADateNamingIt) {
  TempFolder folder;
  // Binary mode is needed, as text mode would put a carriage return before each byte of value 10
  // and damage the image data.
  const auto write = [&](const std::wstring& name, const orvalis::test::Bytes& bytes) {
    std::ofstream(folder.path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  using orvalis::test::exifBlock;
  using orvalis::test::exifSegment;
  using orvalis::test::jpeg;
  write(L"IMG_0001.JPG", jpeg({exifSegment(exifBlock(false, "2024:05:03 14:30:15"))}));
  write(L"IMG_0002.JPG", jpeg({orvalis::test::jfifSegment(), exifSegment(exifBlock(true, "2024:05:03 14:30:15"))}));
  // The extra "5" is a fraction of a second and is read as .500, not as 5 milliseconds.
  write(L"IMG_0003.JPG", jpeg({exifSegment(exifBlock(true, "2024:05:03 14:31:00", "5"))}));
  // Four plain bytes in a file with a photo's extension: there is no date to read, so it keeps its
  // name.
  write(L"IMG_0004.JPG", orvalis::test::Bytes{'n', 'o', 't', 'e'});
  const CliResult result = runCli({folder.path().wstring(), L"--dates", L"--whole-name", L"--replace",
                                   L"{taken:yyyy-MM-dd HH.mm.ss.fff}{dup}"});
  // Status 3 reports that one file was left alone, even though the other three were renamed.
  EXPECT_EQ(result.exitStatus, 3u) << result.error;
  EXPECT_NE(result.error.find("撮影日時が読めないため、次のファイルはそのままにしました。\n" +
                              u8(folder.path() / L"IMG_0004.JPG")),
            std::string::npos)
      << result.error;
  // The first two photos share 14:30:15, so {dup} is empty for one and "-2" for the other.
  // "-2.JPG" sorts before ".JPG" because "-" has the smaller byte value.
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{"2024-05-03 14.30.15.000-2.JPG", "2024-05-03 14.30.15.000.JPG",
                                                     "2024-05-03 14.31.00.500.JPG", "IMG_0004.JPG"}));
}

void writeBytes(const fs::path& file, const orvalis::test::Bytes& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The reader's videos: a movie header's time is UTC, named in the zone's local time of that
// moment, summer time in May and not in December (the table's photos: photo_dates_test.cpp).
TEST(CliOnWindows, NamesEachVideoOfTheReadersTableByTheLocalTimeOfItsUtcMoment) {
  // The expected names hold in this zone alone, so the test stops at once with an explanation when
  // the process runs in another.
  ASSERT_TRUE(orvalis::testing::inCentralEuropeanTime()) << orvalis::testing::kNotInCentralEuropeanTime;
  // 05:30:15 UTC in May is 07.30.15 here, two hours ahead; 20:00:01 UTC in December is 21.00.01,
  // one hour ahead.
  const std::map<std::string, std::string> inCentralEurope{{"mp4_mvhd_version_0", "2024-05-03 07.30.15.000"},
                                                           {"mp4_mvhd_version_1", "2023-12-31 21.00.01.000"},
                                                           {"mov_without_ftyp", "2024-05-03 07.30.15.000"}};
  TempFolder folder;
  std::vector<std::string> expected;
  for (const orvalis::test::SampleFile& sample : orvalis::test::sampleFiles()) {
    // Samples without a date are passed over first, which makes the look at their origin in the
    // second half valid.
    if (!sample.expected || sample.expected->origin != orvalis::photo_date::DateOrigin::Video) continue;
    // A video added to the shared table without a row here fails with its name; at() would throw
    // instead.
    ASSERT_EQ(inCentralEurope.count(sample.name), 1u) << sample.name;
    writeBytes(folder.path() / (sample.name + ".mp4"), sample.bytes);
    // An empty search puts the replacement in front of the old name, so the date and a space come
    // before the sample's name.
    expected.push_back(inCentralEurope.at(sample.name) + " " + sample.name + ".mp4");
  }
  std::sort(expected.begin(), expected.end());
  const CliResult result =
      runCli({folder.path().wstring(), L"--dates", L"--search", L"", L"--replace", L"{taken:yyyy-MM-dd HH.mm.ss.fff} "});
  EXPECT_EQ(result.exitStatus, 0u) << result.error;
  EXPECT_EQ(folder.tree(), expected);
}

// {modified} is the file's last write in local time by the zone's rule at that moment: 12:00 UTC
// is 13:00 in January and 14:00 in July.
TEST(CliOnWindows, NamesFilesByTheirLastWriteInTheLocalTimeOfThatMoment) {
  ASSERT_TRUE(orvalis::testing::inCentralEuropeanTime()) << orvalis::testing::kNotInCentralEuropeanTime;
  TempFolder folder;
  // Both moments are 12:00 UTC in seconds since 1970, on 15 January and 15 July 2024. One offset
  // applied to both would get one of the names wrong.
  for (const auto& [name, moment] : {std::pair{L"winter.txt", 1705320000LL}, std::pair{L"summer.txt", 1721044800LL}}) {
    folder.addFile(name);
    // Set after the file is written, since writing would move the time to the present.
    ASSERT_TRUE(orvalis::testing::setModifiedTime((folder.path() / name).wstring(), moment));
  }
  const CliResult result = runCli({folder.path().wstring(), L"--dates", L"--search", L"", L"--replace",
                                   L"{modified:yyyy-MM-dd HH.mm.ss} "});
  EXPECT_EQ(result.exitStatus, 0u) << result.error;
  EXPECT_EQ(folder.tree(),
            (std::vector<std::string>{"2024-01-15 13.00.00 winter.txt", "2024-07-15 14.00.00 summer.txt"}));
}

TEST(CliOnWindows, ABadDateFormatIsRefusedWithItsMessage) {
  TempFolder folder;
  folder.addFile(L"IMG_0001.JPG");
  const CliResult result =
      runCli({folder.path().wstring(), L"--dates", L"--search", L"IMG_", L"--replace", L"{taken:MMM}"});
  // The file holds no date, so with a valid format it would be left alone with status 3. Status 1
  // shows that the format is judged before any file is.
  EXPECT_EQ(result.exitStatus, 1u);
  EXPECT_EQ(result.error, "日付の書式が正しくありません: {taken:MMM}\r\n");
  EXPECT_EQ(folder.tree(), std::vector<std::string>{"IMG_0001.JPG"});
}

// Export, edit the second column, read back with --from-list: exactly those files are renamed,
// a file of a subfolder by its path with "\\", a hidden one too, and the run is undone.
TEST(CliOnWindows, AnExportedListWithItsSecondColumnEditedRenamesExactlyThoseFilesAndIsUndone) {
  TempFolder folder;
  for (const wchar_t* name : {L"d\\a.jpg", L"d\\写真.jpg", L"d\\c.jpg", L"d\\sub\\e.jpg"}) folder.addFile(name);
  const fs::path d = folder.path() / L"d";
  ASSERT_TRUE(SetFileAttributesW((d / L"c.jpg").c_str(), FILE_ATTRIBUTE_HIDDEN));
  const fs::path list = folder.path() / L"names.csv";
  // With no search given, both columns hold the present name. --hidden is needed so that c.jpg
  // gets a row to edit.
  ASSERT_EQ(runCli({d.wstring(), L"--subfolders", L"--hidden", L"--export-list", list.wstring()}).exitStatus, 0u);
  std::string text = readAll(list);
  // Each pattern spans both columns, so the edit reaches the second one and leaves the first,
  // which identifies the file. The row of a.jpg stays unedited and must cause no rename.
  for (const auto& [from, to] : {std::pair{"写真.jpg,写真.jpg", "写真.jpg,旅行.jpg"}, std::pair{"c.jpg,c.jpg", "c.jpg,C2.jpg"},
                                 std::pair{"sub\\e.jpg,e.jpg", "sub\\e.jpg,f.jpg"}}) {
    const std::size_t place = text.find(from);
    ASSERT_NE(place, std::string::npos) << text;
    text.replace(place, std::string(from).size(), to);
  }
  // The text was read in binary and is written back the same way, so the byte order mark and the
  // "\r\n" line ends survive the edit.
  std::ofstream(list, std::ios::binary | std::ios::trunc) << text;
  // Taken after the list is written, because names.csv lies in the same folder and is part of the
  // tree.
  const std::vector<std::string> before = folder.tree();

  // Neither --subfolders nor --hidden is given: the rows alone decide, so sub\e.jpg and the hidden
  // c.jpg are still renamed.
  const CliResult run = runCli({d.wstring(), L"--from-list", list.wstring()});
  ASSERT_EQ(run.exitStatus, 0u) << run.error;
  EXPECT_TRUE(fs::exists(d / L"a.jpg"));
  EXPECT_TRUE(fs::exists(d / L"旅行.jpg"));
  EXPECT_TRUE(fs::exists(d / L"C2.jpg"));
  EXPECT_TRUE(fs::exists(d / L"sub" / L"f.jpg"));
  EXPECT_FALSE(fs::exists(d / L"写真.jpg"));
  EXPECT_EQ(runCli({L"--undo"}).exitStatus, 0u);
  EXPECT_EQ(folder.tree(), before);
}

}  // namespace
