#include "list_export.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "console.h"
#include "engine/checked_request.h"
#include "engine/count_text.h"
#include "engine/folder_pass.h"
#include "engine/messages.h"
#include "engine/name_list/name_list_writer.h"
#include "list_file.h"

namespace orvalis::cli {

namespace {

// A message about a path: its sentence, then the path on a line of its own.
Text aboutPath(TextView sentence, TextView path) { return Text(sentence) + u"\n" + displayPath(path); }

// The pass's warnings are the pass's: the export speaks only of what keeps it from writing. The
// first is kept for a refusal the pass makes without a problem of a file (numbers too large).
class QuietNotifier final : public Notifier {
 public:
  void showWarning(const Text& message) override {
    if (first.empty()) first = message;
  }
  void showCompletion(const Text&) override {}
  Text first;
};

// Takes each folder's files as the walk plans them, and notes what leaves the list incomplete.
class ListCollector final : public PassListener {
 public:
  ListCollector(const Text& root, NameListWriter& writer, char16_t separator)
      : root_(root), writer_(writer), separator_(separator) {}

  void onProblem(const Problem& problem) override {
    ++problems_;
    // A name taken or shared is the rule's problem, for the edit to mend; a folder not read or
    // a name the rule could not work out is a file missing from the list.
    if ((problem.kind == ProblemKind::CannotList || problem.kind == ProblemKind::TooComplex) && !incomplete_) {
      incomplete_ = problem;
    }
  }

  void onFolderPlanned(const FolderPlan& plan) override {
    TextView below = TextView(plan.folder).substr(std::min(plan.folder.size(), root_.size()));
    while (!below.empty() && (below.front() == u'\\' || below.front() == u'/')) below.remove_prefix(1);
    Text folder(below);
    for (char16_t& c : folder) {
      if (c == u'\\') c = separator_;
    }
    for (std::size_t file = 0; file < plan.size(); ++file) {
      // A name the platform cannot represent is only a form to show; no list can name it back.
      if (plan.decision(file) == FileDecision::LeftOut) continue;
      if (plan.decision(file) == FileDecision::Unrepresentable) {
        unwritable_.push_back(joinedPath(plan, file));
        continue;
      }
      const TextView name = plan.name(file);
      const TextView newName = plan.newName(file).empty() ? name : plan.newName(file);
      relative_.assign(folder);
      if (!relative_.empty()) relative_.push_back(separator_);
      relative_.append(name);
      if (writer_.add(relative_, newName)) {
        ++written_;
      } else {
        unwritable_.push_back(joinedPath(plan, file));
      }
    }
  }

  const std::optional<Problem>& incomplete() const { return incomplete_; }
  const std::vector<Text>& unwritable() const { return unwritable_; }
  std::size_t written() const { return written_; }
  std::size_t problems() const { return problems_; }

 private:
  static Text joinedPath(const FolderPlan& plan, std::size_t file) {
    return plan.folder + u"\\" + Text(plan.name(file));
  }

  const Text& root_;
  NameListWriter& writer_;
  char16_t separator_;
  Text relative_;
  std::optional<Problem> incomplete_;
  std::vector<Text> unwritable_;
  std::size_t written_ = 0;
  std::size_t problems_ = 0;
};

}  // namespace

ListMade makeList(Platform& platform, Notifier& notifier, const RenameRequest& asked, bool ruleGiven,
                  ListSeparator separator) {
  ListMade made;
  RenameRequest request = asked;
  if (!ruleGiven) {
    // No name holds a separator, so a search for one finds nothing: every file keeps its name,
    // through the same walk, selection and order as a rule's.
    request.searchText = u"/";
    request.replacementText.clear();
  }
  const std::optional<CheckedRequest> checked = checkRequest(platform.fileSystem, notifier, request, platform.textServices);
  if (!checked) {
    made.status = kExitRefused;
    return made;
  }

  NameListWriter writer(separator);
  ListCollector collector(checked->request.folder, writer, platform.folderMayHoldBackslash ? u'\\' : u'/');
  QuietNotifier quiet;
  FolderPass pass(platform.fileSystem, quiet, checked->options);
  pass.setListener(&collector);
  pass.setStopSignal(platform.stop);
  pass.findAllProblems(true);
  pass.noteEveryUnrepresentable(true);
  const PassResult result = pass.run(checked->request.folder, PassMode::CheckOnly);
  if (result == PassResult::Stopped) {
    notifier.showWarning(u"一覧の書き出しを中止しました。");
    made.status = kExitStopped;
    return made;
  }
  // Refused with no file to blame, the pass ended before the tree did: the list would be short.
  if (result == PassResult::Refused && collector.problems() == 0) {
    notifier.showWarning(quiet.first);
    made.status = kExitRefused;
    return made;
  }
  if (const std::optional<Problem>& problem = collector.incomplete()) {
    notifier.showWarning(Text(problem->kind == ProblemKind::CannotList ? messages::kCannotList : messages::kTooComplex) +
                         u"\n" + displayPath(problem->path));
    made.status = kExitRefused;
    return made;
  }
  made.bytes = writer.bytes();
  made.written = collector.written();
  made.unwritable = collector.unwritable();
  made.formulaLike = writer.formulaLike();
  return made;
}

int exportList(Platform& platform, Notifier& notifier, const RenameRequest& asked, bool ruleGiven, const Text& file,
               bool replace) {
  const ListMade made = makeList(platform, notifier, asked, ruleGiven, separatorForListFile(file));
  if (made.status >= 0) return made.status;
  switch (writeListFile(file, made.bytes, replace)) {
    case ListFileResult::Done:
      break;
    case ListFileResult::Exists:
      notifier.showWarning(aboutPath(u"一覧のファイルがすでにあります。上書きするには --force を付けてください。", file));
      return kExitRefused;
    default:
      notifier.showWarning(aboutPath(u"一覧のファイルを書けません。", file));
      return kExitRefused;
  }
  if (!made.unwritable.empty()) {
    notifier.showWarning(messages::pathListMessage(u"名前を扱えないため、一覧に書かなかったファイルがあります。",
                                                   made.unwritable));
  }
  if (!made.formulaLike.empty()) notifier.showWarning(messages::listFormulaWarningMessage(made.formulaLike));
  writeLine(Stream::Error, aboutPath(countText(made.written) + u" 件のファイルを一覧に書き出しました。", file));
  return kExitCompleted;
}

}  // namespace orvalis::cli
