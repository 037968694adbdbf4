#include "checked_request.h"

#include <memory>
#include <utility>
#include <vector>

#include "messages.h"
#include "rename_rule.h"
#include "selection/selection.h"

namespace orvalis {

namespace {

// The characters Windows refuses in a file name; with none of them in the replacement a new
// name cannot leave its folder.
constexpr TextView reservedNameCharacters = u"\\/:*?\"<>|";

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool isDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// How long the path's root is ("C:\", "C:", "\\server\share\", "\", "/"), 0 for a relative path.
std::size_t rootLength(TextView path) {
  if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == u':') {
    return path.size() >= 3 && isSeparator(path[2]) ? 3 : 2;
  }
  if (path.size() >= 2 && path[0] == u'\\' && isSeparator(path[1])) {
    // "\\server\share\": the server and the share are the root, as the system reads them.
    std::size_t separators = 0;
    for (std::size_t i = 2; i < path.size(); ++i) {
      if (isSeparator(path[i]) && ++separators == 2) return i + 1;
    }
    return path.size();
  }
  return !path.empty() && isSeparator(path[0]) ? 1 : 0;
}

// A job whose new names come from a list: the list's rows are checked by the pass, which finds
// them. The rule is only the frame the moves are decided in: one that is not the classic request
// (whose guard is its own) and for which a new name something else holds refuses the job.
std::optional<CheckedRequest> checkListRequest(FileSystem& fileSystem, const RenameRequest& request, Text folder,
                                               const TextServices* textServices) {
  // A row finds its file through names composed as the platform composes them.
  if (!textServices) return std::nullopt;
  RenameRequest frame;
  frame.conversions.nfc = true;
  CheckedRequest checked{request, {}};
  checked.request.folder = std::move(folder);
  checked.options.rule = std::make_shared<const RenameRule>(frame, textServices, Text());
  checked.options.subfoldersOn = true;
  checked.options.list = request.namesFromList;
  SelectionProblem none = SelectionProblem::None;
  std::optional<Selection> selection = Selection::make({}, {}, {}, true, fileSystem.names(), none);
  if (request.leftOutFiles || request.leftOutIdentities) {
    // The files the user left out are named among the list's rows, in their places, as the
    // rest of the selection would choose them; they are none of the list's business otherwise.
    std::optional<Selection> chooser =
        Selection::make(request.extensionFilter, request.includePatterns, request.excludePatterns, request.hiddenOn,
                        fileSystem.names(), none);
    if (chooser) selection = std::move(chooser);
    if (request.leftOutFiles) selection->leaveOut(*request.leftOutFiles, fileSystem.names());
    if (request.leftOutIdentities) selection->leaveOut(*request.leftOutIdentities);
  }
  checked.options.selection = std::make_shared<const Selection>(std::move(*selection));
  return checked;
}

}  // namespace

Text normalizeExtensionFilter(TextView filter) {
  Text normalized;
  if (!filter.empty() && filter.front() != u'.') normalized.push_back(u'.');
  normalized.append(filter);
  return normalized;
}

Text cleanPath(TextView path) {
  if (path.starts_with(u"\\\\?\\") || path.starts_with(u"\\\\.\\")) return Text(path);
  const char16_t separator = !path.empty() && path[0] == u'/' ? u'/' : u'\\';
  const std::size_t root = rootLength(path);
  std::vector<TextView> names;
  for (std::size_t start = root; start < path.size();) {
    std::size_t end = start;
    while (end < path.size() && !isSeparator(path[end])) ++end;
    const TextView name = path.substr(start, end - start);
    if (name == u"..") {
      if (!names.empty() && names.back() != u"..") {
        names.pop_back();
      } else if (root == 0) {
        names.push_back(name);  // a relative path may begin above its folder; a root has nothing above it
      }
    } else if (!name.empty() && name != u".") {
      names.push_back(name);
    }
    start = end + 1;
  }
  Text clean;
  clean.reserve(path.size());
  for (std::size_t i = 0; i < root; ++i) clean.push_back(isSeparator(path[i]) ? separator : path[i]);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) clean.push_back(separator);
    clean.append(names[i]);
  }
  if (clean.empty() && !path.empty()) clean.push_back(u'.');  // one unit, which mingw reads without a false overlap
  return clean;
}

std::optional<Text> checkedFolder(FileSystem& fileSystem, Notifier& notifier, TextView folder) {
  Text whole = folder.empty() ? Text() : cleanPath(fileSystem.wholePath(Text(folder)));
  if (whole.empty() || !fileSystem.exists(whole) || !fileSystem.isDirectory(whole)) {
    notifier.showWarning(Text(messages::kFolderNotFound));
    return std::nullopt;
  }
  return whole;
}

std::optional<CheckedRequest> checkRequest(FileSystem& fileSystem, Notifier& notifier, const RenameRequest& request,
                                           const TextServices* textServices, LocalTimeOf localTimeOf) {
  std::optional<Text> folder = checkedFolder(fileSystem, notifier, request.folder);
  if (!folder) return std::nullopt;
  if (request.namesFromList) return checkListRequest(fileSystem, request, std::move(*folder), textServices);
  // A date token's own text ("{taken:HH.mm}") never reaches a name; what its format writes does.
  const Text written = request.datesOn ? textOutsideDates(request.replacementText, request.formatsWithGroups()) : Text();
  const TextView replacement = request.datesOn ? TextView(written) : TextView(request.replacementText);
  if (replacement.find_first_of(reservedNameCharacters) != TextView::npos) {
    notifier.showWarning(Text(messages::kReservedCharacter));
    return std::nullopt;
  }
  // Of the characters Windows keeps out of names, those this volume refuses too: the
  // conversions make no half-width form of them.
  Text cannotHold;
  for (const char16_t c : reservedNameCharacters) {
    if (!fileSystem.names().acceptsName(Text(1, c))) cannotHold.push_back(c);
  }
  auto rule = std::make_shared<const RenameRule>(request, textServices, cannotHold, localTimeOf);
  if (rule->problem() != RuleProblem::None) {
    notifier.showWarning(rule->problemMessage());
    return std::nullopt;
  }
  SelectionProblem selectionProblem = SelectionProblem::None;
  std::optional<Selection> selection =
      Selection::make(request.extensionFilter, request.includePatterns, request.excludePatterns, request.hiddenOn,
                      fileSystem.names(), selectionProblem);
  if (!selection) {
    notifier.showWarning(Text(messages::kPatternWithSeparator));
    return std::nullopt;
  }
  if (request.leftOutFiles) selection->leaveOut(*request.leftOutFiles, fileSystem.names());
  if (request.leftOutIdentities) selection->leaveOut(*request.leftOutIdentities);
  CheckedRequest checked{request, {}};
  checked.request.folder = std::move(*folder);
  // A depth counts levels of subfolders, so it walks them.
  checked.options = PassOptions{normalizeExtensionFilter(request.extensionFilter),
                                request.subfoldersOn || request.depth.has_value(), std::move(rule)};
  checked.options.depth = request.depth;
  if (!request.chosenFiles.empty()) {
    std::vector<Text> chosen;
    chosen.reserve(request.chosenFiles.size());
    for (const Text& file : request.chosenFiles) chosen.push_back(cleanPath(fileSystem.wholePath(file)));
    selection->chooseOnly(chosen, fileSystem.names());
    // Into every subfolder on the way to a chosen file, however deep, and no other.
    checked.options.subfoldersOn = true;
    checked.options.depth.reset();
  }
  checked.options.narrowedChoice = selection->narrowsBeyondOneExtension() || request.depth.has_value();
  checked.options.selection = std::make_shared<const Selection>(std::move(*selection));
  return checked;
}

}  // namespace orvalis
