// The refusal of a check as the user reads it: the pass's sentence about its first problem,
// then that file ("old → new", bare names; for a folder that cannot be listed, its path) and how
// many more files the check named, then, where the caller has one, where to see them all.
//
// The pass says its sentence at its first problem; the check walks on to count the rest, so the
// sentence is held (CheckRefusal is the notifier the pass is given) and said once the walk has
// ended (say()).
#pragma once

#include <unordered_set>

#include "folder_pass.h"
#include "notifier.h"
#include "text.h"

namespace orvalis {

class CheckRefusal final : public Notifier {
 public:
  explicit CheckRefusal(Notifier& notifier) : notifier_(notifier) {}

  void showWarning(const Text& message) override;
  void showCompletion(const Text& message) override { notifier_.showCompletion(message); }

  // Told each problem the pass reports (from its listener). A file named for two reasons counts
  // once; a folder's problems come together, so only that folder's names are kept to tell.
  void count(const Problem& problem);
  bool refused() const { return files_ > 0 || listRows_ > 0; }
  // Told each row of a list that refuses the job: the pass's sentence is then the row's own,
  // which names its line and needs no detail.
  void countListRow() { ++listRows_; }

  // The held sentence, with its detail and the hint on lines of their own; from then on every
  // warning goes through as it comes.
  void say(TextView hint = {});

 private:
  Notifier& notifier_;
  Text held_;
  bool holding_ = true;
  std::size_t files_ = 0;
  std::size_t listRows_ = 0;
  Problem first_{ProblemKind::CannotList, {}, {}};
  Text folder_;
  std::unordered_set<Text> names_;
};

}  // namespace orvalis
