/*
 * Holds back the first warning while count() tallies distinct files, then say() joins both into
 * one message. Counting has to be finished before say(), which reads the tally as it stands.
 */
#include "check_refusal.h"

#include <utility>

#include "messages.h"
#include "path_join.h"

namespace orvalis {

void CheckRefusal::showWarning(const Text& message) {
  // A second warning during the hold goes straight through, so it appears before the held one.
  if (holding_ && held_.empty()) {
    held_ = message;
  } else {
    notifier_.showWarning(message);
  }
}

void CheckRefusal::count(const Problem& problem) {
  const SplitPath path = splitPath(problem.path);
  // Names are compared only within the current folder; returning to an earlier folder would count
  // its files again.
  if (path.folder != folder_) {
    folder_.assign(path.folder);
    names_.clear();
  }
  if (!names_.emplace(path.name).second) return;
  if (files_++ == 0) first_ = problem;
}

void CheckRefusal::say(TextView hint) {
  holding_ = false;
  if (held_.empty()) return;
  Text message = std::move(held_);
  // A moved-from string may keep its text; clearing it makes a repeated say() return early.
  held_.clear();
  if (files_ > 0 && listRows_ == 0) {
    // The files_ > 0 test keeps this unsigned subtraction from wrapping; three files give 2 more.
    const std::size_t more = files_ - 1;
    switch (first_.kind) {
      case ProblemKind::NameTaken:
      case ProblemKind::SameName:
        message += u"\n" + messages::refusalDetail(splitPath(first_.path).name, splitPath(first_.newPath).name, more);
        break;
      case ProblemKind::CannotList: message += u"\n" + messages::refusalDetail(first_.path, more); break;
      case ProblemKind::TooComplex: break;  // its sentence names the file already
    }
  }
  if (!hint.empty()) message.append(u"\n").append(hint);
  notifier_.showWarning(message);
}

}  // namespace orvalis
