#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "list_source.h"
#include "platform/posix/utf8_text.h"

namespace orvalis::cli {

std::optional<Text> writeTemporaryList(std::string_view bytes) {
  const char* folder = std::getenv("TMPDIR");
  std::string name = folder && *folder ? folder : "/tmp";
  name += "/orvalis-list-XXXXXX.tsv";
  // mkstemps makes the file with O_EXCL and mode 0600: a name someone made first is never used.
  const int file = mkstemps(name.data(), 4);
  if (file < 0) return std::nullopt;
  bool written = true;
  while (!bytes.empty()) {
    const ssize_t wrote = write(file, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      written = false;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  if (close(file) != 0 || !written) {
    unlink(name.c_str());
    return std::nullopt;
  }
  return fromUtf8(name);
}

std::optional<int> runEditor(const Text& path) {
  const std::optional<std::string> file = toUtf8(path);
  if (!file) return std::nullopt;
  const char* editor = std::getenv("VISUAL");
  if (!editor || !*editor) editor = std::getenv("EDITOR");
  if (!editor || !*editor) editor = "vi";
  // The editor as the user set it, which may carry its own arguments; the path is the shell's
  // first argument, never part of the command's text.
  const std::string command = std::string(editor) + " \"$1\"";
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), "sh", file->c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

void removeTemporaryList(const Text& path) {
  if (const std::optional<std::string> file = toUtf8(path)) unlink(file->c_str());
}

}  // namespace orvalis::cli
