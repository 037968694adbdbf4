/*
 * Counts the numbered files ahead of each folder with an explicit stack and one running counter. A
 * folder is popped and listed in one pass that counts its own files and collects its subfolders;
 * these are sorted and pushed, so one sibling's tree is finished before the next begins. The keys
 * are the paths joinPath builds.
 */
#include "numbering_order.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

#include "path_join.h"
#include "text_services.h"
#include "stop_request.h"

namespace orvalis {

namespace {

struct IdentityHash {
  std::size_t operator()(const FolderIdentity& id) const noexcept {
    return std::hash<std::uint64_t>{}(id.index * 0x9E3779B97F4A7C15ull ^ id.volume);
  }
};

}  // namespace

std::unordered_map<Text, std::uint64_t> firstNumberOfEachFolder(FileSystem& fileSystem, const Text& root,
                                                                const NumberedFiles& numbered,
                                                                const TextServices& services,
                                                                const std::atomic<bool>* stop) {
  std::unordered_map<Text, std::uint64_t> firstNumbers;
  std::unordered_set<FolderIdentity, IdentityHash> walked;
  std::uint64_t next = 0;
  // Folders still to visit, the next one last: a folder's subfolders go on in reverse natural
  // order, so the first of them is visited next, and all of its tree before its sibling.
  std::vector<Text> toVisit{root};
  std::vector<Text> subfolders;
  ListingEntry entry;
  while (!toVisit.empty() && !stopRequested(stop)) {
    const Text folder = std::move(toVisit.back());
    toVisit.pop_back();
    std::unique_ptr<FolderListing> listing = fileSystem.openListing(folder);
    if (!listing) continue;
    // A link can lead back to a folder above it, so an identity seen before ends that branch. A
    // listing that reports no identity is walked without this check.
    if (const std::optional<FolderIdentity> identity = listing->folderIdentity();
        identity && !walked.insert(*identity).second) {
      continue;
    }
    // Stored before the folder's own files are counted. With 3 numbered files in root and 2 in its
    // first subfolder, root gets 0, that subfolder 3 and the next one 5.
    firstNumbers.emplace(folder, next);
    subfolders.clear();
    while (!stopRequested(stop) && listing->next(entry)) {
      if (entry.name == u"." || entry.name == u"..") continue;
      if (entry.attributes & kAttributeDirectory) {
        if (entry.representable) subfolders.push_back(std::move(entry.name));
      } else if (numbered.takesNumber(entry)) {
        ++next;
      }
    }
    listing.reset();
    std::sort(subfolders.begin(), subfolders.end(),
              [&services](const Text& a, const Text& b) { return services.compareNatural(a, b) > 0; });
    for (const Text& name : subfolders) toVisit.push_back(joinPath(folder, name));
  }
  return firstNumbers;
}

}  // namespace orvalis
