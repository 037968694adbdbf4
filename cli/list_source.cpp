#include "list_source.h"

#include <memory>
#include <string>
#include <utility>

#include "console.h"
#include "engine/messages.h"
#include "list_export.h"
#include "list_file.h"

namespace orvalis::cli {

namespace {

Text aboutPath(TextView sentence, TextView path) { return Text(sentence) + u"\n" + displayPath(path); }

// The reading put into request as its new names; false after saying why the list cannot be
// used at all (path, when there is one, named with a file that could not be read).
bool takeReading(Notifier& notifier, NameListReading read, const Text& path, RenameRequest& request) {
  if (read.problem != ListProblem::None) {
    const Text message = listProblemMessage(read);
    notifier.showWarning(read.problem == ListProblem::Unreadable && !path.empty() ? aboutPath(message, path) : message);
    return false;
  }
  // Said of a list the user may not know was saved so: its names were taken in that encoding.
  if (read.encoding != ListEncoding::Utf8) {
    writeLine(Stream::Error, messages::listReadAsMessage(listEncodingName(read.encoding)));
  }
  auto names = std::make_shared<NamesFromList>();
  names->rows = std::move(read.list);
  names->refused = std::move(read.refusals);
  request.namesFromList = std::move(names);
  return true;
}

}  // namespace

bool takeList(Platform& platform, Notifier& notifier, std::string_view bytes, ListEncodingChoice choice,
              RenameRequest& request) {
  if (!platform.textServices) return false;
  return takeReading(notifier, readNameList(bytes, choice, *platform.textServices), Text(), request);
}

bool takeListFile(Platform& platform, Notifier& notifier, const Text& path, ListEncodingChoice choice,
                  RenameRequest& request) {
  if (!platform.textServices) return false;
  std::unique_ptr<ListBytes> file;
  switch (openListFile(path, file)) {
    case ListFileResult::Done:
      return takeReading(notifier, readNameList(*file, choice, *platform.textServices), path, request);
    case ListFileResult::NotFound: notifier.showWarning(aboutPath(u"一覧のファイルが見つかりません。", path)); return false;
    case ListFileResult::TooLarge: notifier.showWarning(aboutPath(messages::kListTooLarge, path)); return false;
    default: notifier.showWarning(aboutPath(messages::kListUnreadable, path)); return false;
  }
}

Text keptListMessage(const Text& path) { return aboutPath(u"編集した一覧は次のファイルに残してあります。", path); }

std::optional<int> editList(Platform& platform, Notifier& notifier, CommandLine& commandLine, Text& editedPath) {
  const ListMade made = makeList(platform, notifier, commandLine.request, commandLine.ruleGiven, ListSeparator::Tab);
  if (made.status >= 0) return made.status;
  if (!made.unwritable.empty()) {
    notifier.showWarning(messages::pathListMessage(u"名前を扱えないため、一覧に書かなかったファイルがあります。",
                                                   made.unwritable));
  }
  const std::optional<Text> path = writeTemporaryList(made.bytes);
  if (!path) {
    notifier.showWarning(u"一覧の一時ファイルを作れません。");
    return kExitRefused;
  }
  const std::optional<int> editor = runEditor(*path);
  if (!editor) {
    removeTemporaryList(*path);
    notifier.showWarning(u"エディタを起動できません。");
    return kExitRefused;
  }
  if (*editor != 0) {
    // What it saved may be half an edit: nothing is renamed by it, and nothing of it is lost.
    const std::string digits = std::to_string(*editor);
    notifier.showWarning(u"エディタが終了コード " + Text(digits.begin(), digits.end()) + u" で終わったので、名前は変えません。\n" +
                         keptListMessage(*path));
    return kExitRefused;
  }
  std::string bytes;
  if (readListFile(*path, bytes) != ListFileResult::Done) {
    notifier.showWarning(aboutPath(u"編集した一覧を読めません。", *path));
    return kExitRefused;
  }
  if (bytes == made.bytes) {
    removeTemporaryList(*path);
    // The word of a job that renames nothing is a note, as a run's is.
    writeLine(Stream::Error, messages::kNothingChanged);
    return kExitCompleted;
  }
  // The folder as the list was made for: the job from here on is the list's alone.
  RenameRequest request;
  request.folder = commandLine.request.folder;
  if (!takeList(platform, notifier, bytes, ListEncodingChoice::Detect, request)) {
    notifier.showWarning(keptListMessage(*path));
    return kExitRefused;
  }
  commandLine.request = std::move(request);
  commandLine.ruleGiven = false;
  editedPath = *path;
  return std::nullopt;
}

}  // namespace orvalis::cli
