// orvalis-cli asked to stop from outside, as a terminal's Ctrl+C or a service manager's SIGTERM
// asks: it stops after the file being renamed, says so, exits 130 and leaves a complete journal
// that undo reverses exactly. And its progress line, which only a terminal gets.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli_support.h"
#include "temp_folder.h"

extern char** environ;

namespace orvalis::testing {
namespace {



struct Stopped {
  bool signalled = false;  // the signal went out while the run was renaming
  int exitStatus = -1;
  std::string error;
};

// Runs orvalis-cli over folder and sends it the signal, by its pid, once it has renamed some
// files; standard error is collected through a pipe.
Stopped stopMidway(const std::vector<std::string>& arguments, const std::string& folder, int signal) {
  Stopped result;
  int errPipe[2];
  if (pipe(errPipe) != 0) return result;
  std::vector<char*> argv{const_cast<char*>(kCli.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, errPipe[0]);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, kCli.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(errPipe[1]);
  if (spawned != 0) {
    close(errPipe[0]);
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      close(errPipe[0]);
      return result;  // it finished first
    }
    if (countNamesStartingWith(folder, "PIC_") > 0) {
      kill(pid, signal);
      result.signalled = true;
      break;
    }
  }
  char buffer[4096];
  for (ssize_t got; (got = read(errPipe[0], buffer, sizeof buffer)) > 0;) result.error.append(buffer, got);
  close(errPipe[0]);
  int status = 0;
  if (!result.signalled) kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  return result;
}

class StoppedRun : public ::testing::TestWithParam<int> {};

TEST_P(StoppedRun, StopsAfterAFileExitsWith130AndIsUndoneExactly) {
  for (std::size_t files = 20000; files <= 160000; files *= 2) {
    TempFolder folder;
    for (std::size_t i = 0; i < files; ++i) folder.addFile("IMG_" + std::to_string(i));
    const std::vector<std::string> before = folder.tree();
    const Stopped stopped = stopMidway({"--folder", folder.path(), "--search", "IMG_", "--replace", "PIC_"},
                                       folder.path(), GetParam());
    if (!stopped.signalled) continue;  // finished first: try a larger tree

    const std::size_t renamed = countNamesStartingWith(folder.path(), "PIC_");
    ASSERT_LT(renamed, files);
    EXPECT_EQ(stopped.exitStatus, 130);
    EXPECT_EQ(stopped.error, "リネームを中止しました。\n" + std::to_string(renamed) +
                                 " 件のファイル名を変更しました。元に戻すには orvalis-cli --undo を実行してください。\n");
    // Stopped, not cut short: a new run is not refused for it, and undo reverses exactly those.
    const ChildResult plan = runChild(kCli, {"--undo", "--dry-run"});
    EXPECT_EQ(plan.exitStatus, 0) << plan.error;
    EXPECT_EQ(std::count(plan.output.begin(), plan.output.end(), '\n'), static_cast<long>(renamed));
    const ChildResult undo = runChild(kCli, {"--undo"});
    EXPECT_EQ(undo.exitStatus, 0) << undo.error;
    EXPECT_EQ(folder.tree(), before);
    return;
  }
  FAIL() << "orvalis-cli always finished before the signal could reach it";
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedRun, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGINT ? "CtrlC" : "Sigterm");
                         });

TEST(ProgressLine, IsWrittenOverItselfOnATerminalOnly) {
  TempFolder folder;
  for (int i = 0; i < 2000; ++i) folder.addFile("IMG_" + std::to_string(i));
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl(kCli.c_str(), kCli.c_str(), "--folder", folder.path().c_str(), "--search", "IMG_", "--replace", "PIC_",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd wait{terminal, POLLIN, 0};
    if (poll(&wait, 1, 1000) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(terminal, buffer, sizeof buffer);
    if (got <= 0) break;  // the program has ended and the terminal closed
    seen.append(buffer, got);
  }
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) == 0) kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  close(terminal);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(seen.find("\rリネーム中: 2,000 / 全 2,000 件"), std::string::npos) << seen;
  // The line is taken away before the completion message takes its place.
  EXPECT_NE(seen.find("\rリネームが完了しました。"), std::string::npos) << seen;
}

}  // namespace
}  // namespace orvalis::testing
