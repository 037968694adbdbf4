// orvalis-cli's journal from outside, as a script would use it: undo after a run, the rest of a
// run that was killed, and a run refused until the killed one is dealt with. Real processes on
// real temporary folders.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli_support.h"
#include "temp_folder.h"

// POSIX leaves this declaration to the program. It has to stand outside the namespaces to name the
// C library's variable, which passes this process's environment, XDG_STATE_HOME included, to the
// spawned child.
extern char** environ;

namespace orvalis::testing {
namespace {



// XDG_STATE_HOME must be set before this is called: getenv returns null otherwise, and a
// std::string cannot be built from null.
std::string defaultJournal() { return std::string(std::getenv("XDG_STATE_HOME")) + "/orvalis/orvalis.journal"; }


// orvalis-cli started and killed (SIGKILL, by its pid) once it has renamed some files but not
// all of them. False when it finished first.
bool killMidway(const std::vector<std::string>& arguments, const std::string& folder, const std::string& renamedPrefix,
                std::size_t files) {
  // The pointers borrow from kCli and arguments, which must stay unchanged until posix_spawn
  // returns. The const_casts only satisfy its parameter type, and the closing null marks the end
  // of the list.
  std::vector<char*> argv{const_cast<char*>(kCli.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Nobody reads this child's output, so it goes to /dev/null; a pipe left unread could fill and
  // stall the run.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, kCli.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, so anything but 0 means there is no child to wait
  // for.
  if (spawned != 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool killed = false;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // WNOHANG gives 0 while the child runs. Once it gives the pid, the child has been reaped, so
    // the function must return without signalling or waiting for that pid again.
    if (waitpid(pid, &status, WNOHANG) == pid) return false;  // it finished first
    const std::size_t renamed = countNamesStartingWith(folder, renamedPrefix);
    // With 20000 files, any count from 1 to 19999 is midway. At 0 or 20000 the loop goes on, until
    // the child renames more, exits or meets the deadline.
    if (renamed > 0 && renamed < files) {
      kill(pid, SIGKILL);
      killed = true;
      break;
    }
  }
  // Past the deadline the child is still running; without this the blocking wait below might not
  // return.
  if (!killed) kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  // The child may have renamed the remaining files between the count and the signal. This second
  // count is taken after waitpid, when nothing can change any more, and decides whether the run
  // was really cut short.
  return killed && countNamesStartingWith(folder, renamedPrefix) < files;
}

TEST(CliJournal, UndoBringsBackEveryNameExactlyThenSaysThereIsNothingLeft) {
  TempFolder folder;
  // A tab and a line break are the characters that could upset a line-based record, and the
  // replacement below brings in another line break: IMG_1.jpg becomes "x", a line break, "_1.jpg".
  const std::vector<std::string> names{"IMG_1.jpg", "IMG_\ttab", "IMG_\nline", "IMG_写真", "sub/IMG_2"};
  for (const std::string& name : names) folder.addFile(name);
  const std::vector<std::string> before = folder.tree();

  const ChildResult run = runCli({"--folder", folder.path(), "--search", "IMG_", "--replace", "x\n_", "--subfolders"});
  ASSERT_EQ(run.exitStatus, 0) << run.error;
  EXPECT_NE(folder.tree(), before);

  const ChildResult plan = runCli({"--undo", "--dry-run"});
  EXPECT_EQ(plan.exitStatus, 0) << plan.error;
  // A field holding a line break is quoted, so each step stays one line.
  EXPECT_NE(plan.output.find("\"" + folder.path() + "/sub/x\\n_2\"\t" + folder.path() + "/sub/IMG_2\n"),
            std::string::npos)
      << plan.output;
  // The undo's plan ends with its count, as a run's does.
  EXPECT_TRUE(plan.error.ends_with("5 件を変更します（0 件はそのまま）。\n")) << plan.error;
  // The tree still differs from the original, so the dry run of the undo has put nothing back.
  EXPECT_NE(folder.tree(), before);

  const ChildResult undo = runCli({"--undo"});
  EXPECT_EQ(undo.exitStatus, 0) << undo.error;
  EXPECT_EQ(undo.output, "5 件のファイル名を元に戻しました。\n");
  EXPECT_EQ(folder.tree(), before);

  const ChildResult again = runCli({"--undo"});
  // Undoing the run used it up: a second undo has nothing to work on and fails with status 1
  // instead of repeating the first.
  EXPECT_EQ(again.exitStatus, 1);
  EXPECT_EQ(again.error, "元に戻せるリネームはありません。\n");
}

TEST(CliJournal, TheJournalGoesWhereItIsToldAndNowhereWithNoJournal) {
  TempFolder folder;
  folder.addFile("IMG_1");
  // The folder "kept" does not exist yet, so the run has to create it to place its journal there.
  const std::string journal = folder.path() + "/kept/elsewhere.journal";
  ASSERT_EQ(runCli({"--folder", folder.path(), "--search", "IMG_", "--replace", "a_", "--journal", journal}).exitStatus, 0);
  EXPECT_TRUE(std::ifstream(journal).good());
  EXPECT_FALSE(std::ifstream(defaultJournal()).good());

  ASSERT_EQ(runCli({"--folder", folder.path(), "--search", "a_", "--replace", "b_", "--no-journal"}).exitStatus, 0);
  EXPECT_FALSE(std::ifstream(defaultJournal()).good());
  // The journal given knows only the first run; undoing it finds b_1 where a_1 was: left alone.
  const ChildResult undo = runCli({"--undo", "--journal", journal});
  // Finding the file changed is not a failure: the undo skips it, says so and ends with 0.
  EXPECT_EQ(undo.exitStatus, 0);
  // The run it undoes is named first: when (local time, to the minute), where, how many renames.
  const std::string named = " に " + folder.path() + " で行った 1 件のリネームを元に戻します。\n";
  // The time takes 16 bytes, as in 2000/01/02 03:04, with a slash at index 4 and a colon at index
  // 13. The length is asserted first because substr throws when its start lies past the end.
  ASSERT_GT(undo.error.size(), 16u);
  EXPECT_EQ(undo.error.substr(16, named.size()), named) << undo.error;
  EXPECT_EQ(undo.error[4], '/');
  EXPECT_EQ(undo.error[13], ':');
  EXPECT_TRUE(undo.error.substr(16 + named.size()).starts_with("見つからないか別のファイルに変わっていたため")) << undo.error;
  EXPECT_EQ(undo.output, "0 件のファイル名を元に戻しました。\n1 件は変更されていたため、そのままにしました。\n");
}

TEST(CliJournal, AJournalThatCannotBeWrittenRenamesNothingUnlessToldToGoWithoutOne) {
  TempFolder folder;
  folder.addFile("IMG_1");
  folder.addFile("blocker");  // a file where the journal's folder would have to be
  const std::vector<std::string> before = folder.tree();
  const std::string journal = folder.path() + "/blocker/orvalis.journal";
  // No folder can be made where a file stands, so the journal cannot be opened. The refusal comes
  // before the first rename, which the unchanged tree confirms.
  const ChildResult refused = runCli({"--folder", folder.path(), "--search", "IMG_", "--replace", "a_", "--journal", journal});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.error, "元に戻すための記録を書けません。\n" + journal +
                               "\n記録なしでリネームするには --no-journal を付けてください。\n");
  EXPECT_EQ(folder.tree(), before);

  EXPECT_EQ(runCli({"--folder", folder.path(), "--search", "IMG_", "--replace", "a_", "--no-journal"}).exitStatus, 0);
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{"a_1", "blocker"}));
}

// Leaves a half-renamed tree in folder_ and its unfinished run in the default journal. before_ is
// the tree before the run and files_ the number of files that the successful attempt used.
class KilledRun : public ::testing::Test {
 protected:
  // IMG_ -> IMG_x: run again over the half-renamed tree, it would rename finished files twice.
  void killARun() {
    // Whether the kill lands midway depends on the machine's speed, so each attempt doubles the
    // work: 20000, 40000, 80000, then 160000 files. Each gets a new folder, and replacing the
    // pointer destroys the one before.
    for (std::size_t files = 20000; files <= 160000; files *= 2) {
      folder_ = std::make_unique<TempFolder>();
      for (std::size_t i = 0; i < files; ++i) folder_->addFile("IMG_" + std::to_string(i));
      before_ = folder_->tree();
      files_ = files;
      if (killMidway({"--folder", folder_->path(), "--search", "IMG_", "--replace", "IMG_x"}, folder_->path(),
                     "IMG_x", files)) {
        return;
      }
      // This attempt was not cut short; its journal is removed so that the next attempt starts
      // without that run on record.
      std::remove(defaultJournal().c_str());
    }
    // FAIL returns from this function only. The tests therefore call it inside
    // ASSERT_NO_FATAL_FAILURE, which stops them too.
    FAIL() << "orvalis-cli always finished before it could be killed";
  }

  std::unique_ptr<TempFolder> folder_;
  std::vector<std::string> before_;
  std::size_t files_ = 0;
};

TEST_F(KilledRun, IsRefusedANewRunAndIsUndoneToTheTreeAsItWas) {
  ASSERT_NO_FATAL_FAILURE(killARun());
  // The same command again must be refused, and the message has to offer the three ways out and
  // name the folder concerned.
  const ChildResult again = runCli({"--folder", folder_->path(), "--search", "IMG_", "--replace", "IMG_x"});
  EXPECT_EQ(again.exitStatus, 1);
  EXPECT_NE(again.error.find("は途中で終わっています。"), std::string::npos) << again.error;
  EXPECT_NE(again.error.find("--undo"), std::string::npos);
  EXPECT_NE(again.error.find("--resume"), std::string::npos);
  EXPECT_NE(again.error.find("--keep"), std::string::npos);
  EXPECT_NE(again.error.find(folder_->path()), std::string::npos);

  const ChildResult undo = runCli({"--undo"});
  EXPECT_EQ(undo.exitStatus, 0) << undo.error;
  EXPECT_EQ(folder_->tree(), before_);
}

TEST_F(KilledRun, IsResumedToTheTreeAsPlanned) {
  ASSERT_NO_FATAL_FAILURE(killARun());
  const ChildResult resume = runCli({"--resume"});
  EXPECT_EQ(resume.exitStatus, 0) << resume.error;
  // The rest of the run, however many the kill left.
  EXPECT_TRUE(resume.output.starts_with("リネームが完了しました。\n")) << resume.output;
  EXPECT_TRUE(resume.output.ends_with(" 件のファイル名を変更しました。\n")) << resume.output;
  EXPECT_EQ(countNamesStartingWith(folder_->path(), "IMG_x"), files_);
  // A resume that searched the names afresh would turn IMG_x5 into IMG_xx5; none may exist, so
  // finished files were not renamed twice.
  EXPECT_EQ(countNamesStartingWith(folder_->path(), "IMG_xx"), 0u);
  const ChildResult nothing = runCli({"--resume"});
  EXPECT_EQ(nothing.exitStatus, 1);
  EXPECT_EQ(nothing.error, "途中で終わったリネームはありません。\n");
}

TEST_F(KilledRun, IsKeptAsItIsSoThatANewRunGoesAheadAndUndoStillReversesIt) {
  ASSERT_NO_FATAL_FAILURE(killARun());
  const std::vector<std::string> left = folder_->tree();
  const ChildResult keep = runCli({"--keep"});
  EXPECT_EQ(keep.exitStatus, 0) << keep.error;
  EXPECT_EQ(keep.output, "途中で終わったリネームをこのままにしました。\n");
  EXPECT_EQ(folder_->tree(), left);
  const ChildResult again = runCli({"--keep"});
  EXPECT_EQ(again.exitStatus, 1);
  EXPECT_EQ(again.error, "途中で終わったリネームはありません。\n");

  // IMG_ -> IMG_y over the kept tree: only the names it did not reach begin with IMG_ still.
  const ChildResult next = runCli({"--folder", folder_->path(), "--search", "IMG_", "--replace", "IMG_y"});
  EXPECT_EQ(next.exitStatus, 0) << next.error;
  // Undo works backwards, one run at a time: this one reverses the new run and gives the kept,
  // half-renamed tree; the next reverses the kept run and gives the original names.
  EXPECT_EQ(runCli({"--undo"}).exitStatus, 0);
  EXPECT_EQ(folder_->tree(), left);
  const ChildResult undo = runCli({"--undo"});
  EXPECT_EQ(undo.exitStatus, 0) << undo.error;
  EXPECT_EQ(folder_->tree(), before_);
}

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before another process can be started to read it.
void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// orvalis-cli where no file may grow past limit bytes (ulimit -f): its writes beyond must fail as
// on a full disk. The limit's signal is left as the system sets it, which would end the process:
// the program itself must keep it from doing so.
ChildResult runCliWithFileLimit(std::uint64_t limit, const std::vector<std::string>& arguments) {
  // prlimit counts --fsize in bytes, so the limit can fall at a chosen place in the journal. The
  // program and its arguments arrive as "$0" and "$@" and need no quoting in the script; the limit
  // applies to the child alone.
  std::vector<std::string> shell{"-c", "exec prlimit --fsize=" + std::to_string(limit) + " \"$0\" \"$@\"", kCli};
  shell.insert(shell.end(), arguments.begin(), arguments.end());
  return runChild("/bin/sh", shell);
}

TEST(CliJournal, AJournalThatStopsTakingWritesStopsTheRunWithStatusFourAndUndoThenGoesOnAsAfterAKill) {
  TempFolder folder;
  // The journals lie in a folder of their own, so they do not show up in the trees being compared.
  TempFolder state;
  for (int i = 0; i < 6000; ++i) folder.addFile("IMG_" + std::to_string(i));
  const std::vector<std::string> before = folder.tree();
  const std::vector<std::string> rename{"--folder", folder.path(), "--search", "IMG_", "--replace", "x_"};
  // A first run shows where its plan ends; undone, it leaves the tree as it was.
  const std::string probe = state.path() + "/probe.journal";
  std::vector<std::string> probeRun = rename;
  probeRun.insert(probeRun.end(), {"--journal", probe});
  ASSERT_EQ(runCli(probeRun).exitStatus, 0);
  const std::string written = contentOf(probe);
  // Steps over the line break before "planned", finds the one ending that line and adds 1. If the
  // first is at 500 and the second at 520, planEnd is 521, the number of bytes up to and including
  // the line.
  const std::size_t planEnd = written.find('\n', written.find("\nplanned\t") + 1) + 1;
  // Undone so that the second run starts from the same names and plans the same renames; only then
  // does the measured size fit its journal.
  ASSERT_EQ(runCli({"--undo", "--journal", probe}).exitStatus, 0);
  ASSERT_EQ(folder.tree(), before);

  const std::string journal = state.path() + "/full.journal";
  std::vector<std::string> fullRun = rename;
  fullRun.insert(fullRun.end(), {"--journal", journal});
  // The limit leaves room for the whole plan and 64 bytes more. The run thus gets past planning
  // and starts renaming, but cannot record 6000 renames.
  const ChildResult stopped = runCliWithFileLimit(planEnd + 64, fullRun);
  EXPECT_EQ(stopped.exitStatus, 4) << stopped.error;
  EXPECT_EQ(stopped.error, "元に戻すための記録を書けなくなったため、リネームを中止しました。\n");
  EXPECT_EQ(stopped.output, "");
  EXPECT_NE(countNamesStartingWith(folder.path(), "x_"), 0u);

  // Without the limit the journal could be written again, but its unfinished run still blocks a
  // new one until it has been undone.
  const ChildResult again = runCli(fullRun);
  EXPECT_EQ(again.exitStatus, 1);
  EXPECT_NE(again.error.find("は途中で終わっています。"), std::string::npos) << again.error;
  const ChildResult undo = runCli({"--undo", "--journal", journal});
  EXPECT_EQ(undo.exitStatus, 0) << undo.error;
  EXPECT_EQ(folder.tree(), before);
}

TEST(CliJournal, ANewRunAfterACutRunWhoseRecordsAreDamagedPointsToTheJournalToMove) {
  TempFolder folder;
  TempFolder state;
  folder.addFile("IMG_1");
  folder.addFile("IMG_2");
  const std::string journal = state.path() + "/orvalis.journal";
  const std::vector<std::string> run{"--folder", folder.path(), "--search", "IMG_", "--replace", "x_", "--journal", journal};
  ASSERT_EQ(runCli(run).exitStatus, 0);
  // Without its end the run reads as cut short; then its first rename record is damaged.
  std::string content = contentOf(journal);
  // Cuts from the last "end" record to the end of the file, so the run looks interrupted.
  content.erase(content.rfind("end\t"));
  // The match starts at the line break, so adding 1 gives the index of "p". The tab follows at +1
  // and the first byte of the next field at +2, which is the byte overwritten.
  const std::size_t firstRename = content.find("\np\t") + 1;
  content[firstRename + 2] = 'Z';
  writeFile(journal, content);

  const ChildResult refused = runCli(run);
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.error, "元に戻すための記録 (" + journal +
                               ") の 3 行目が壊れています。新しいリネームを始めるには、このファイルを別の場所へ移してください。\n");
  // Moved aside, the journal is a new one.
  ASSERT_EQ(std::rename(journal.c_str(), (journal + ".old").c_str()), 0);
  // The first run did rename the files, so this one searches for x_. With the damaged journal
  // moved away it starts a new one at the same path.
  EXPECT_EQ(runCli({"--folder", folder.path(), "--search", "x_", "--replace", "y_", "--journal", journal}).exitStatus, 0);
}

TEST(CliJournal, AJournalOfWhichNoRecordReadsIsDamagedForANewRunAndForUndo) {
  // The edit is a plain function pointer, which the lambdas convert to because they capture
  // nothing. It takes a real journal's bytes and returns the damaged ones.
  struct Case {
    const char* what;
    std::string (*edit)(std::string);
  };
  const Case cases[] = {
      {"every checksum in upper case",
       [](std::string j) {
         // Visits each line break. The checksum is the 8 characters before it, with a tab in
         // front: for a break at 30, the tab is at 21 and the checksum at 22 to 29.
         for (std::size_t end = j.find('\n'); end != std::string::npos; end = j.find('\n', end + 1)) {
           // The test for 9 comes first because the index is unsigned and end - 9 would wrap
           // round. Lines without a tab at that place are left as they are.
           if (end < 9 || j[end - 9] != '\t') continue;
           // toupper is undefined for negative values, hence the cast to unsigned char. Digits
           // have no upper case and stay the same.
           for (std::size_t i = end - 8; i < end; ++i) j[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(j[i])));
         }
         return j;
       }},
      {"random bytes after the version line",
       [](std::string j) { return j.substr(0, j.find('\n') + 1) + "\x8f\x01zq\tx\xff\n\xfe\xc3( 12\t\t9\n"; }},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    TempFolder state;
    folder.addFile("IMG_1");
    const std::string journal = state.path() + "/orvalis.journal";
    const std::vector<std::string> run{"--folder", folder.path(), "--search", "IMG_", "--replace", "x_", "--journal", journal};
    ASSERT_EQ(runCli(run).exitStatus, 0);
    writeFile(journal, c.edit(contentOf(journal)));
    const std::vector<std::string> after = folder.tree();

    const ChildResult again = runCli({"--folder", folder.path(), "--search", "x_", "--replace", "y_", "--journal", journal});
    EXPECT_EQ(again.exitStatus, 1) << c.what;
    // The line number between these two pieces of the message is not pinned, as the cases damage
    // the journal differently.
    EXPECT_TRUE(again.error.starts_with("元に戻すための記録 (" + journal + ") の ")) << c.what << again.error;
    EXPECT_NE(again.error.find(" 行目が壊れています。新しいリネームを始めるには"), std::string::npos) << c.what << again.error;
    const ChildResult undo = runCli({"--undo", "--journal", journal});
    EXPECT_EQ(undo.exitStatus, 1) << c.what;
    EXPECT_NE(undo.error.find(" 行目が壊れているため、このリネームは元に戻せません。何も変えていません。"), std::string::npos)
        << c.what << undo.error;
    // Neither refusal may touch the files: they keep the names the first run gave them.
    EXPECT_EQ(folder.tree(), after) << c.what;
  }
}

TEST(CliJournal, AJournalAnotherOrvalisHoldsIsBusyForARunAnUndoAndAResume) {
  TempFolder folder;
  TempFolder state;
  folder.addFile("IMG_1");
  const std::vector<std::string> before = folder.tree();
  const std::string journal = state.path() + "/orvalis.journal";
  // The test plays the other instance by locking the file beside the journal. O_CLOEXEC keeps the
  // children it starts from inheriting this descriptor, so they have to open the lock file
  // themselves.
  const int lock = open((journal + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(lock, 0);
  // LOCK_NB makes the test fail at once, instead of hanging, if the lock is already taken.
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  const std::string busy = "別の Orvalis がリネーム中です。終わってからもう一度実行してください。\n";
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--folder", folder.path(), "--search", "IMG_", "--replace", "x_", "--journal", journal},
        std::vector<std::string>{"--undo", "--journal", journal},
        std::vector<std::string>{"--resume", "--journal", journal}}) {
    const ChildResult refused = runCli(arguments);
    EXPECT_EQ(refused.exitStatus, 1) << arguments[0];
    EXPECT_EQ(refused.error, busy) << arguments[0];
  }
  // Closing the only descriptor gives up the lock. It is held until here so that all three
  // commands meet it.
  close(lock);
  EXPECT_EQ(folder.tree(), before);
}

TEST(CliJournal, TwoRunsStartedTogetherOnAJournalHoldingACutLineEachLandInItOrAreToldTheOtherIsRunning) {
  // How far the two processes overlap is up to the scheduler, so the race is tried five times with
  // new folders and a new journal.
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempFolder first;
    TempFolder second;
    TempFolder state;
    for (int i = 0; i < 200; ++i) {
      first.addFile("IMG_" + std::to_string(i));
      second.addFile("IMG_" + std::to_string(i));
    }
    // Both folders get the same names, so one snapshot serves for both.
    const std::vector<std::string> before = first.tree();
    const std::string journal = state.path() + "/orvalis.journal";
    // A first line cut off in the middle, with no line break. Both runs find the journal in this
    // state and must cope with it while competing for it.
    writeFile(journal, "orvalis-jour");
    ChildResult results[2];
    // The two runs write to different elements of results, and join comes before either is read.
    // It also ends the thread before the locals it refers to go out of scope.
    std::thread other([&] {
      results[1] = runCli({"--folder", second.path(), "--search", "IMG_", "--replace", "x_", "--journal", journal});
    });
    results[0] = runCli({"--folder", first.path(), "--search", "IMG_", "--replace", "x_", "--journal", journal});
    other.join();
    // The runs may both land, one after the other, or one may be turned away as busy. Either is
    // accepted, so the number that landed sets how many undos follow.
    int landed = 0;
    for (const ChildResult& result : results) {
      if (result.exitStatus == 0) {
        ++landed;
      } else {
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.error, "別の Orvalis がリネーム中です。終わってからもう一度実行してください。\n");
      }
    }
    // Every run that renamed can be undone: the journal holds each of them.
    for (int i = 0; i < landed; ++i) EXPECT_EQ(runCli({"--undo", "--journal", journal}).exitStatus, 0);
    // One undo more than there were runs must fail, which shows that the journal holds no others.
    // A run turned away renamed nothing, so both trees match the snapshot.
    EXPECT_EQ(runCli({"--undo", "--journal", journal}).exitStatus, 1);
    EXPECT_EQ(first.tree(), before);
    EXPECT_EQ(second.tree(), before);
  }
}

TEST(CliJournal, UndoAndResumeTakeNoRequestAndNeedAJournal) {
  struct Case {
    std::vector<std::string> arguments;
    std::string problem;
  };
  // When two of these commands meet, the message names them in a fixed order, not as typed:
  // "--keep --undo" is reported as "--undo --keep".
  const Case cases[] = {
      {{"--undo", "--folder", "/tmp"}, "orvalis-cli: --undo と一緒には使えません: --folder"},
      {{"--resume", "--search", "a"}, "orvalis-cli: --resume と一緒には使えません: --search"},
      {{"--undo", "--no-journal"}, "orvalis-cli: --undo と一緒には使えません: --no-journal"},
      {{"--resume", "--dry-run"}, "orvalis-cli: --resume と一緒には使えません: --dry-run"},
      {{"--undo", "--resume"}, "orvalis-cli: 一緒には使えません: --undo --resume"},
      {{"--keep", "--undo"}, "orvalis-cli: 一緒には使えません: --undo --keep"},
      {{"--keep", "--dry-run"}, "orvalis-cli: --keep と一緒には使えません: --dry-run"},
      {{"--keep", "--folder", "/tmp"}, "orvalis-cli: --keep と一緒には使えません: --folder"},
      {{"--folder", "/tmp", "--search", "a", "--journal", "j", "--no-journal"}, "orvalis-cli: 一緒には使えません: --journal --no-journal"},
  };
  for (const Case& c : cases) {
    const ChildResult result = runCli(c.arguments);
    EXPECT_EQ(result.exitStatus, 2) << c.problem;
    // Only the first line is compared. Without a line break find gives npos, and substr then takes
    // the whole text.
    EXPECT_EQ(result.error.substr(0, result.error.find('\n')), c.problem);
  }
}

}  // namespace
}  // namespace orvalis::testing
