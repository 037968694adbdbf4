// orvalis-cli when file descriptors run short: a tree deeper than the open-file limit is still
// walked and renamed, and a message still reaches the user when not one descriptor is free.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "cli_support.h"
#include "cli/console.h"
#include "posix/folder_chain.h"
#include "temp_folder.h"

namespace orvalis::testing {
namespace {

TEST(CliDescriptorLimit, ATreeDeeperThanTheOpenFileLimitIsWalkedAndRenamed) {
  TempFolder folder;
  constexpr std::size_t kLevels = 1100;  // beyond the usual limit of 1,024 descriptors
  const FolderChain chain(folder.path(), kLevels, "IMG_");
  ASSERT_TRUE(chain.made());

  // The shell lowers the limit in the child itself, then becomes orvalis-cli (same process, so
  // the time-out ends it), and this test process keeps its own limit.
  const ChildResult result =
      runChild("/bin/sh", {"-c", "ulimit -n 1024 && exec \"$0\" \"$@\"", kCli, "--folder", folder.path(), "--search",
                           "IMG_", "--replace", "PIC_", "--subfolders"});
  EXPECT_TRUE(result.finished) << "orvalis-cli overran its time-out";
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.output, "リネームが完了しました。\n1,101 件のファイル名を変更しました。\n");
  EXPECT_EQ(result.error, "");
  std::vector<std::vector<std::string>> expected;
  for (std::size_t level = 0; level <= kLevels; ++level) {
    expected.push_back({"PIC_" + std::to_string(level) + ".jpg"});
  }
  EXPECT_EQ(chain.filesByLevel(), expected);
}

// Everything the child wrote to the pipe until it closed, or until the time-out, when the child
// is ended; then its exit status, or -1.
int collect(pid_t child, int pipe, std::string& written) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool timedOut = false;
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    pollfd ready{pipe, POLLIN, 0};
    if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) == 0) {
      timedOut = true;
      break;
    }
    char buffer[4096];
    const ssize_t got = read(pipe, buffer, sizeof buffer);
    if (got <= 0) break;
    written.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipe);
  if (timedOut) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  return !timedOut && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CliDescriptorLimit, AWarningReachesTheUserWithNoDescriptorFree) {
  // A warning as a run gives it, with a name only partly UTF-8 in it.
  const Text warning = u"名前を扱えないため、名前を変えなかったファイルがあります。\n\\tmp\\写真_" +
                       Text(1, char16_t(0xDCFF)) + u".jpg";
  int toParent[2];
  ASSERT_EQ(pipe(toParent), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Standard error is the pipe, opened before; then every descriptor left is taken.
    dup2(toParent[1], STDERR_FILENO);
    close(toParent[0]);
    close(toParent[1]);
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = 64;  // soon exhausted
    setrlimit(RLIMIT_NOFILE, &limit);
    while (open("/dev/null", O_RDONLY | O_CLOEXEC) >= 0) {
    }
    const bool noneFree = errno == EMFILE;
    // As ConsoleNotifier::showWarning writes it, without its virtual call: the sanitizers'
    // check of a call's dynamic type needs a descriptor of its own.
    cli::writeLine(cli::Stream::Error, cli::displayPath(warning));
    _exit(noneFree ? 0 : 2);
  }
  close(toParent[1]);
  std::string written;
  EXPECT_EQ(collect(child, toParent[0], written), 0) << "2: a descriptor was still free";
  EXPECT_EQ(written, "名前を扱えないため、名前を変えなかったファイルがあります。\n/tmp/写真_\xff.jpg\n");
}

}  // namespace
}  // namespace orvalis::testing
