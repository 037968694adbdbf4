#include "folder_trail.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "engine/utf8.h"

namespace orvalis {

namespace {

// Above the folder reached last: a walk's calls are on a folder, its entries and its parent,
// and a shallow tree's whole path then stays open.
constexpr std::size_t kNearAncestors = 3;

constexpr bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// How many code units the two begin with alike. Mostly one is the other's beginning (the same
// folder, an ancestor, a subfolder), which one memcmp tells.
std::size_t commonLength(TextView a, TextView b) {
  const std::size_t shorter = std::min(a.size(), b.size());
  if (shorter == 0) return 0;
  if (std::memcmp(a.data(), b.data(), shorter * sizeof(char16_t)) == 0) return shorter;
  std::size_t length = 0;
  while (a[length] == b[length]) ++length;
  return length;
}

// The caller reports the failure that came before.
void closeKeepingErrno(int descriptor) {
  if (descriptor < 0) return;  // AT_FDCWD
  const int saved = errno;
  close(descriptor);
  errno = saved;
}

}  // namespace

FolderTrail::~FolderTrail() {
  for (const Mark& mark : marks_) closeKeepingErrno(mark.descriptor);
}

int FolderTrail::reach(TextView folder) {
  const bool absolute = !folder.empty() && isSeparator(folder.front());
  if (marks_.empty() || absolute != absolute_) restart(absolute);
  if (marks_.empty()) return -1;

  const std::size_t common = commonLength(folder, path_);
  // Every mark is on the trail's path; those that lead to the folder are its ancestors (or the
  // folder itself), and the others are done with, as a walk never goes back into a folder it
  // has left.
  while (marks_.size() > 1) {
    const Mark& last = marks_.back();
    if (last.length <= common && (last.length == folder.size() || isSeparator(folder[last.length]))) break;
    closeKeepingErrno(last.descriptor);
    marks_.pop_back();
  }
  follow(folder, common);

  const Mark from = marks_.back();
  std::size_t targetDepth = from.depth;
  for (std::size_t i = from.length; i < folder.size();) {
    while (i < folder.size() && isSeparator(folder[i])) ++i;
    if (i == folder.size()) break;
    ++targetDepth;
    while (i < folder.size() && !isSeparator(folder[i])) ++i;
  }
  if (targetDepth == from.depth) return from.descriptor;

  int descriptor = from.descriptor;
  bool kept = true;
  std::size_t depth = from.depth;
  for (std::size_t i = from.length; depth < targetDepth;) {
    while (isSeparator(folder[i])) ++i;
    std::size_t end = i;
    while (end < folder.size() && !isSeparator(folder[end])) ++end;
    const std::optional<std::string> name = encodeUtf8(folder.substr(i, end - i));
    if (!name) errno = EILSEQ;
    const int next = name ? openat(descriptor, name->c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
    if (!kept) closeKeepingErrno(descriptor);
    if (next < 0) {
      thin(targetDepth);
      return -1;
    }
    descriptor = next;
    ++depth;
    i = end;
    kept = keeps(depth, targetDepth);
    if (kept) marks_.push_back({end, depth, next});
  }
  thin(targetDepth);
  return descriptor;  // the target's own mark: a walk keeps the folder it reaches
}

void FolderTrail::descend(TextView folder, int descriptor) {
  if (marks_.empty()) {
    closeKeepingErrno(descriptor);
    return;
  }
  follow(folder, commonLength(folder, path_));
  const std::size_t depth = marks_.back().depth + 1;
  marks_.push_back({folder.size(), depth, descriptor});
  thin(depth);
}

bool FolderTrail::keeps(std::size_t depth, std::size_t targetDepth) {
  if (targetDepth - depth <= kNearAncestors) return true;
  std::size_t rung = targetDepth;
  while (rung > depth) rung &= rung - 1;
  return rung == depth;
}

void FolderTrail::thin(std::size_t targetDepth) {
  if (marks_.size() < 3) return;
  // The start and the last mark always stay.
  std::size_t kept = 1;
  for (std::size_t i = 1; i + 1 < marks_.size(); ++i) {
    if (keeps(marks_[i].depth, targetDepth)) {
      marks_[kept++] = marks_[i];
    } else {
      closeKeepingErrno(marks_[i].descriptor);
    }
  }
  marks_[kept++] = marks_.back();
  marks_.resize(kept);
}

void FolderTrail::restart(bool absolute) {
  for (const Mark& mark : marks_) closeKeepingErrno(mark.descriptor);
  marks_.clear();
  path_.clear();
  absolute_ = absolute;
  const int start = absolute ? open("/", O_PATH | O_DIRECTORY | O_CLOEXEC) : AT_FDCWD;
  if (start == -1) return;
  marks_.push_back({0, 0, start});
}

void FolderTrail::follow(TextView folder, std::size_t common) {
  if (common == path_.size() && common == folder.size()) return;  // the folder of the last call
  path_.resize(common);
  path_.append(folder.substr(common));
}

}  // namespace orvalis
