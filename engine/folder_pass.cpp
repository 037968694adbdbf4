#include "folder_pass.h"

#include <string_view>
#include <utility>

#include "extension.h"
#include "messages.h"
#include "name_rewriting.h"
#include "path_join.h"

namespace orvalis {

// One folder being walked. Its listing stays open while its subfolders are handled; the names
// of its selected files wait here until the listing has ended. Its path is the first
// folderLength characters of the walk's current path, so a deep tree costs one path, not one
// per level.
struct FolderPass::Frame {
  std::size_t folderLength = 0;
  std::unique_ptr<FolderListing> listing;
  std::vector<Text> sourceNames;
  std::vector<Text> targetNames;  // element i is the new name of sourceNames[i]
};

std::size_t FolderPass::IdentityHash::operator()(const FolderIdentity& id) const noexcept {
  return std::hash<std::uint64_t>{}(id.index * 0x9E3779B97F4A7C15ull ^ id.volume);
}

FolderPass::FolderPass(FileSystem& fileSystem, Notifier& notifier, PassOptions options)
    : fileSystem_(fileSystem), notifier_(notifier), options_(std::move(options)) {}

bool FolderPass::run(const Text& folder, PassMode mode) {
  walked_.clear();
  failedRenames_.clear();

  std::vector<Frame> stack;
  path_.clear();
  firstVisit(folder);
  if (!enter(stack, folder)) return false;

  ListingEntry entry;
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (!frame.listing->next(entry)) {
      frame.listing.reset();
      if (!finish(frame, mode)) return false;
      stack.pop_back();
      if (!stack.empty()) path_.resize(stack.back().folderLength);
      continue;
    }
    if (entry.name == u"." || entry.name == u"..") continue;

    if (entry.attributes & kAttributeDirectory) {
      if (!options_.subfoldersOn) continue;
      const std::size_t parentLength = path_.size();
      path_ = joinPath(path_, entry.name);
      if (!firstVisit(path_)) {
        path_.resize(parentLength);
        continue;
      }
      if (!enter(stack, path_)) return false;
      continue;
    }

    if (!isSelected(entry)) continue;
    Text newName = rewriteName(entry.name, options_.searchText, options_.replacementText, options_.replaceAllOn);
    // Only a new name that still holds the search text is tested here; the test does not ask
    // whether the name changed, so a name the rewrite leaves as it was finds the file itself.
    if (TextView(newName).find(options_.searchText) != TextView::npos &&
        fileSystem_.exists(joinPath(path_, newName))) {
      notifier_.showWarning(Text(messages::kNameTaken));
      return false;
    }
    frame.sourceNames.push_back(std::move(entry.name));
    frame.targetNames.push_back(std::move(newName));
  }
  return true;
}

bool FolderPass::enter(std::vector<Frame>& stack, const Text& folder) {
  std::unique_ptr<FolderListing> listing = fileSystem_.openListing(folder);
  if (!listing) {
    notifier_.showWarning(Text(messages::kCannotList));
    return false;
  }
  if (stack.empty()) path_ = folder;
  stack.push_back(Frame{path_.size(), std::move(listing), {}, {}});
  return true;
}

bool FolderPass::firstVisit(const Text& folder) {
  const std::optional<FolderIdentity> identity = fileSystem_.folderIdentity(folder);
  return !identity || walked_.insert(*identity).second;
}

bool FolderPass::isSelected(const ListingEntry& entry) const {
  if (entry.attributes & (kAttributeHidden | kAttributeSystem)) return false;
  return options_.extensionFilter.empty() ||
         equalsIgnoringAsciiCase(findExtension(entry.name), options_.extensionFilter);
}

bool FolderPass::finish(Frame& frame, PassMode mode) {
  // All paths of one folder share its prefix, so equal new names are equal new paths. Unchanged
  // names are in the set too: a new name equal to a sibling's current name is caught here.
  std::unordered_set<TextView> newNames;
  newNames.reserve(frame.targetNames.size());
  for (const Text& name : frame.targetNames) {
    if (!newNames.insert(name).second) {
      notifier_.showWarning(Text(messages::kSameName));
      return false;
    }
  }
  if (mode == PassMode::CheckOnly) return true;

  for (std::size_t i = 0; i < frame.sourceNames.size(); ++i) {
    if (frame.sourceNames[i] == frame.targetNames[i]) continue;
    Text source = joinPath(path_, frame.sourceNames[i]);
    Text target = joinPath(path_, frame.targetNames[i]);
    // Something at the target that is not this same file under other ASCII letter case belongs
    // to someone else: leave this file as it is, without a word.
    if (fileSystem_.exists(target) && !equalsIgnoringAsciiCase(source, target)) {
      if (observer_) observer_->onNameTaken(source, target);
      continue;
    }
    const bool moved = fileSystem_.move(source, target);
    if (observer_) observer_->onMove(source, target, moved);
    if (!moved) failedRenames_.push_back(std::move(source));
  }
  return true;
}

}  // namespace orvalis
