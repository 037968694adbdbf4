/*
 * Keeps a tree of folders, files and links in memory and answers listing, lookup, opening and
 * moving requests from it, so the tests above can plan and rename without a disk. Reads of a path
 * go through find, which follows links, while adding, removing and moving split the path with
 * parentFor and work on the entry itself. A shared counter of stamps stands in for time, and
 * another gives out indexes, so no two entries are created with the same index. Setup mistakes in
 * add, addLink, remove, edit and makeAnew are reported as test failures instead of being ignored.
 */
#include "fake_file_system.h"
#include "vector_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <unordered_map>

namespace orvalis::testing {

namespace {

// Keys of byName must pass through this both when stored and when looked up, or a name differing
// only in case would not be found.
Text folded(TextView name) { return windowsFolded(name); }

std::vector<Text> components(TextView path) {
  std::vector<Text> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(u'\\', start);
    if (end == TextView::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

// The children vector owns the nodes; byName, parent and linkTarget only point at them. Nodes are
// held by unique_ptr, so those pointers stay good when the vector grows or a node changes folder.
// Whatever changes children must change byName with it.
struct FakeFileSystem::Node {
  Text name;
  std::uint32_t attributes = 0;
  std::uint64_t index = 0;
  std::uint64_t created = 0;
  std::uint64_t written = 0;
  Node* parent = nullptr;
  Node* linkTarget = nullptr;
  std::vector<std::unique_ptr<Node>> children;  // in listing order
  std::unordered_map<Text, Node*> byName;        // the same, by folded name
  std::vector<std::uint8_t> contents;            // what openFile reads
  std::optional<UtcTime> modifiedTime, createdTime;

  bool isFolder() const { return (attributes & kAttributeDirectory) != 0; }
  // A link's target comes from find and so is never itself a link, which makes one step enough.
  Node* followed() { return linkTarget ? linkTarget : this; }
  Node* child(TextView childName) const {
    const auto found = byName.find(folded(childName));
    return found == byName.end() ? nullptr : found->second;
  }
};

// The drive is an ordinary child of an unnamed root, so a path under any other drive needs that
// drive added first.
FakeFileSystem::FakeFileSystem(const VolumeNames& names) : names_(names), root_(std::make_unique<Node>()) {
  root_->attributes = kAttributeDirectory;
  root_->index = nextIndex_++;
  addFolder(u"C:");
}

// Defined here because destroying the unique_ptr to Node needs the complete type.
FakeFileSystem::~FakeFileSystem() = default;

// Returns null for a missing path, for a path that goes on below a file, and for the root itself,
// so an empty path does not exist. A link is replaced by its target, so .. after it leads to the
// target's parent, not to the folder holding the link.
FakeFileSystem::Node* FakeFileSystem::find(const Text& path) const {
  Node* node = root_.get();
  for (const Text& part : components(path)) {
    if (part == u".") continue;
    if (part == u"..") {
      if (node->parent) node = node->parent;
      continue;
    }
    if (!node->isFolder()) return nullptr;
    Node* child = node->child(part);
    if (!child) return nullptr;
    node = child->followed();
  }
  return node == root_.get() ? nullptr : node;
}

// Only the part before the last separator is looked up, so the last name need not exist. A path
// without a separator belongs to the root, which is how C: gets added. A trailing separator gives
// an empty name, which add refuses and move takes as the folder itself.
FakeFileSystem::Node* FakeFileSystem::parentFor(const Text& path, Text& name) const {
  const std::size_t slash = path.rfind(u'\\');
  if (slash == Text::npos) {
    name = path;
    return root_.get();
  }
  name = path.substr(slash + 1);
  Node* parent = find(path.substr(0, slash));
  return parent && parent->isFolder() ? parent : nullptr;
}

FakeFileSystem::Node* FakeFileSystem::add(const Text& path, std::uint32_t attributes) {
  Text name;
  Node* parent = parentFor(path, name);
  if (!parent || name.empty() || parent->child(name)) {
    ADD_FAILURE() << "cannot add " << printable(path) << " to\n" << toString();
    return nullptr;
  }
  auto node = std::make_unique<Node>();
  node->name = name;
  node->attributes = attributes;
  node->index = nextIndex_++;
  // Both stamps start equal; edit advances only the written one, makeAnew both.
  node->created = node->written = nextStamp_++;
  node->parent = parent;
  parent->byName.emplace(folded(name), node.get());
  parent->children.push_back(std::move(node));
  return parent->children.back().get();
}

void FakeFileSystem::addFolder(const Text& path, std::uint32_t attributes) {
  add(path, attributes | kAttributeDirectory);
}

void FakeFileSystem::addFile(const Text& path, std::uint32_t attributes) {
  add(path, attributes & ~kAttributeDirectory);
}

void FakeFileSystem::addLink(const Text& path, const Text& target) {
  Node* targetNode = find(target);
  if (!targetNode || !targetNode->isFolder()) {
    ADD_FAILURE() << "link target " << printable(target) << " is not a folder";
    return;
  }
  if (Node* link = add(path, kAttributeDirectory | kAttributeReparsePoint)) link->linkTarget = targetNode;
}

// Found through the parent and not through find, so removing a link takes away the link and leaves
// its target.
void FakeFileSystem::remove(const Text& path) {
  Text name;
  Node* parent = parentFor(path, name);
  Node* node = parent ? parent->child(name) : nullptr;
  if (!node) {
    ADD_FAILURE() << "cannot remove " << printable(path);
    return;
  }
  // Must come before the next line, which destroys the node whose name is read here.
  parent->byName.erase(folded(node->name));
  std::erase_if(parent->children, [node](const auto& c) { return c.get() == node; });
}

void FakeFileSystem::edit(const Text& path) {
  Node* node = find(path);
  if (!node) {
    ADD_FAILURE() << "cannot edit " << printable(path);
    return;
  }
  node->written = nextStamp_++;
}

// Keeps the index but renews the creation stamp, so with lastingIds the entry looks like a
// different file that got the same index.
void FakeFileSystem::makeAnew(const Text& path) {
  Node* node = find(path);
  if (!node) {
    ADD_FAILURE() << "cannot make " << printable(path) << " anew";
    return;
  }
  node->created = node->written = nextStamp_++;
}

// The limit belongs to this spelling of the path, ASCII case aside, so the same folder listed
// through a link is not cut short. With several limits the smallest holds.
void FakeFileSystem::endListingAfter(const Text& folder, std::size_t entries) {
  listingLimits_.emplace_back(asciiLower(folder), entries);
}

std::unique_ptr<FolderListing> FakeFileSystem::openListing(const Text& folder) {
  // Runs before any lookup, so the callback can still change the tree this listing will show, and
  // it hears of folders that then fail to list.
  if (beforeListing) beforeListing(folder);
  if (unlistable_.contains(asciiLower(folder))) return nullptr;
  Node* node = find(folder);
  if (!node || !node->isFolder()) return nullptr;

  std::size_t limit = node->children.size();
  for (const auto& [limitedFolder, entries] : listingLimits_) {
    if (limitedFolder == asciiLower(folder)) limit = std::min(limit, entries);
  }
  // These two come on top of the limit, which counts only children.
  std::vector<ListingEntry> entries{{u".", kAttributeDirectory}, {u"..", kAttributeDirectory}};
  for (std::size_t i = 0; i < limit; ++i) {
    const Node& child = *node->children[i];
    FileIdentity identity{0, child.written};
    if (lastingIds) {
      identity.lasting = true;
      identity.volume = 1;
      identity.index = child.index;
      identity.birth = child.created;
    }
    entries.push_back({child.name, child.attributes, identity});
  }
  return std::make_unique<VectorListing>(
      std::move(entries), folderIdentities ? std::optional<FolderIdentity>(FolderIdentity{1, node->index}) : std::nullopt);
}

void FakeFileSystem::setContents(const Text& path, std::vector<std::uint8_t> contents,
                                 std::optional<UtcTime> modified, std::optional<UtcTime> created) {
  Node* node = find(path);
  node->contents = std::move(contents);
  node->modifiedTime = modified;
  node->createdTime = created;
}

namespace {

class FakeOpenedFile final : public OpenedFile {
 public:
  FakeOpenedFile(const std::vector<std::uint8_t>& contents, std::optional<UtcTime> modified,
                 std::optional<UtcTime> created)
      : bytes_(contents), modified_(modified), created_(created) {}
  std::uint64_t size() const override { return bytes_.size(); }
  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> into) override { return bytes_.read(offset, into); }
  std::optional<UtcTime> modified() const override { return modified_; }
  std::optional<UtcTime> created() const override { return created_; }

 private:
  photo_date::MemoryBytes bytes_;
  std::optional<UtcTime> modified_, created_;
};

}  // namespace

std::unique_ptr<OpenedFile> FakeFileSystem::openFile(const Text& path) {
  // Counted before the lookup, so failed attempts count too.
  ++filesOpened_;
  const Node* node = find(path);
  if (!node || node->isFolder()) return nullptr;
  return std::make_unique<FakeOpenedFile>(node->contents, node->modifiedTime, node->createdTime);
}

bool FakeFileSystem::exists(const Text& path) { return find(path) != nullptr; }

bool FakeFileSystem::isDirectory(const Text& path) {
  const Node* node = find(path);
  return node && node->isFolder();
}

MoveResult FakeFileSystem::move(const Text& source, const Text& target) {
  if (unmovable_.contains(asciiLower(source))) return MoveResult::Failed;
  Text sourceName, targetName;
  Node* sourceParent = parentFor(source, sourceName);
  Node* targetParent = parentFor(target, targetName);
  // Takes the entry itself, so moving a link moves the link and not its target.
  Node* node = sourceParent ? sourceParent->child(sourceName) : nullptr;
  if (!node || !targetParent) return MoveResult::Failed;
  // An empty name is the folder itself, which is there.
  if (targetName.empty()) return MoveResult::TargetExists;
  if (!names_.acceptsName(targetName)) return MoveResult::Failed;
  // Checked and then looked up as stored: with Win32 names, cx moved to cy. lands on cy, and a
  // name of dots only becomes empty, meaning the folder itself.
  names_.toStoredName(targetName);
  if (targetName.empty()) return MoveResult::TargetExists;
  // Finding the moved node itself is no clash, which lets a.txt become A.TXT.
  if (Node* existing = targetParent->child(targetName); existing && existing != node) {
    return MoveResult::TargetExists;
  }
  // The move is reported and recorded as done, yet the name keeps its old case.
  if (keepsCaseOnMove && targetParent == sourceParent && targetParent->child(targetName) == node) {
    moves_.emplace_back(source, target);
    return MoveResult::Moved;
  }

  // Has to happen while the node still bears its old name, and before the new key goes in: in a
  // change of case both keys are equal, and a later erase would drop the new entry.
  sourceParent->byName.erase(folded(node->name));
  // A rename within one folder keeps its place in the listing, while a move to another folder goes
  // to the end of that one's.
  if (targetParent != sourceParent) {
    auto it = std::ranges::find_if(sourceParent->children, [node](const auto& c) { return c.get() == node; });
    std::unique_ptr<Node> owned = std::move(*it);
    sourceParent->children.erase(it);
    owned->parent = targetParent;
    targetParent->children.push_back(std::move(owned));
  }
  node->name = targetName;
  targetParent->byName.emplace(folded(targetName), node);
  // Records the target as asked for, not as stored.
  moves_.emplace_back(source, target);
  return MoveResult::Moved;
}

std::optional<Text> FakeFileSystem::storedName(const Text& path) {
  const Node* node = find(path);
  if (!node) return std::nullopt;
  return node->name;
}

std::vector<Text> FakeFileSystem::names(const Text& folder) const {
  std::vector<Text> result;
  if (const Node* node = find(folder)) {
    for (const auto& c : node->children) result.push_back(c->name);
  }
  return result;
}

std::string FakeFileSystem::toString() const {
  std::ostringstream out;
  auto print = [&out](auto& self, const Node& node, int depth) -> void {
    for (const auto& c : node.children) {
      out << std::string(2 * depth, ' ') << printable(c->name);
      if (c->attributes & kAttributeHidden) out << " [hidden]";
      if (c->attributes & kAttributeSystem) out << " [system]";
      if (c->linkTarget) {
        // Links are printed but not descended into, or one pointing back up would recurse without
        // end.
        out << " -> " << printable(c->linkTarget->name) << '\n';
      } else if (c->isFolder()) {
        out << "\\\n";
        self(self, *c, depth + 1);
      } else {
        out << '\n';
      }
    }
  };
  print(print, *root_, 0);
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const FakeFileSystem& fileSystem) {
  return out << fileSystem.toString();
}

std::string printable(TextView text) {
  std::string result;
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      result += static_cast<char>(c);
    } else {
      // Six characters and the terminator fit, as a unit never needs more than four hex digits.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
      result += escaped;
    }
  }
  return result;
}

}  // namespace orvalis::testing
