#include "folder_plan.h"

namespace orvalis {

FolderNames::FolderNames(FileSystem& fileSystem) : fileSystem_(&fileSystem) {
  for (const TextView always : {u"", u".", u".."}) add(always);
}

void FolderNames::add(TextView name) { ++keys_[fileSystem_->nameKey(name)]; }

void decideRenames(FolderPlan& plan, FolderNames& names) {
  for (PlannedFile& file : plan.files) {
    if (file.decision != FileDecision::Unchanged || file.newName == file.name) continue;
    Text targetKey = names.fileSystem_->nameKey(file.newName);
    const Text sourceKey = names.fileSystem_->nameKey(file.name);
    // Something at the target that is not this same file under other ASCII letter case belongs
    // to someone else (on a volume that tells letter case apart, even when only case differs).
    const bool sameFileInOtherCase = sourceKey == targetKey && equalsIgnoringAsciiCase(file.name, file.newName);
    if (names.keys_.contains(targetKey) && !sameFileInOtherCase) {
      file.decision = FileDecision::NameTaken;
      continue;
    }
    file.decision = FileDecision::Rename;
    if (sourceKey == targetKey) continue;
    if (const auto held = names.keys_.find(sourceKey); held != names.keys_.end() && --held->second == 0) {
      names.keys_.erase(held);
    }
    ++names.keys_[std::move(targetKey)];
  }
}

}  // namespace orvalis
