#include "rename_run.h"

#include "folder_pass.h"
#include "messages.h"

namespace orvalis {

namespace {

// The characters Windows refuses in a file name; with none of them in the replacement a new
// name cannot leave its folder.
constexpr TextView reservedNameCharacters = u"\\/:*?\"<>|";

}  // namespace

Text normalizeExtensionFilter(TextView filter) {
  Text normalized;
  if (!filter.empty() && filter.front() != u'.') normalized.push_back(u'.');
  normalized.append(filter);
  return normalized;
}

bool validateRequest(FileSystem& fileSystem, Notifier& notifier, const Text& folder,
                     TextView replacementText) {
  if (folder.empty() || !fileSystem.exists(folder) || !fileSystem.isDirectory(folder)) {
    notifier.showWarning(Text(messages::kFolderNotFound));
    return false;
  }
  if (replacementText.find_first_of(reservedNameCharacters) != TextView::npos) {
    notifier.showWarning(Text(messages::kReservedCharacter));
    return false;
  }
  return true;
}

bool runRename(FileSystem& fileSystem, Notifier& notifier, const RenameRequest& request) {
  if (!validateRequest(fileSystem, notifier, request.folder, request.replacementText)) return false;

  FolderPass pass(fileSystem, notifier,
                  PassOptions{normalizeExtensionFilter(request.extensionFilter), request.searchText,
                              request.replacementText, request.subfoldersOn, request.replaceAllOn});
  if (!pass.run(request.folder, PassMode::CheckOnly)) return false;
  // The tree may have changed since the check: whatever this pass meets, it has already said so,
  // and the run still ends with the completion message.
  pass.run(request.folder, PassMode::Rename);
  if (!pass.failedRenames().empty()) {
    notifier.showWarning(messages::failedRenamesMessage(pass.failedRenames()));
  }
  notifier.showCompletion(Text(messages::kCompleted));
  return true;
}

}  // namespace orvalis
