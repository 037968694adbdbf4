#include "selection.h"

#include <algorithm>
#include <limits>

#include "engine/extension.h"
#include "engine/file_system.h"
#include "engine/volume_names.h"
#include "engine/checked_request.h"
#include "engine/path_join.h"

namespace orvalis {

namespace {

// The parts of a field between any of the separators, empty ones left out.
std::vector<TextView> partsOf(TextView field, TextView separators) {
  std::vector<TextView> parts;
  std::size_t start = 0;
  while (start <= field.size()) {
    const std::size_t end = std::min(field.find_first_of(separators, start), field.size());
    if (end > start) parts.push_back(field.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool patternsOf(TextView field, const VolumeNames& names, std::vector<WildcardPattern>& patterns) {
  for (const TextView part : partsOf(field, u";")) {
    if (part.find_first_of(u"\\/") != TextView::npos) return false;
    patterns.emplace_back(names.nameKey(part));
  }
  return true;
}

// The files Explorer keeps in a folder for itself (its view, its thumbnails): hidden and system
// there, and never the user's to rename.
bool isExplorersOwn(TextView name) {
  return equalsIgnoringAsciiCase(name, u"desktop.ini") || equalsIgnoringAsciiCase(name, u"Thumbs.db");
}

// A path's key: its names as the volume matches them, every separator a backslash and none at
// its end, so that a walk's paths ("C:\\t\\sub", "/t\\sub") meet the ones given.
void pathKeyInto(TextView folder, TextView name, const VolumeNames& names, Text& key) {
  Text path(folder);
  if (!name.empty()) {
    if (!path.empty() && path.back() != u'\\' && path.back() != u'/') path.push_back(u'\\');
    path.append(name);
  }
  std::replace(path.begin(), path.end(), u'/', u'\\');
  while (path.size() > 1 && path.back() == u'\\') path.pop_back();
  names.nameKeyInto(path, key);
}

}  // namespace

ExtensionFilter::ExtensionFilter(TextView field) {
  for (const TextView part : partsOf(field, u"; ,")) extensions_.push_back(normalizeExtensionFilter(part));
}

bool ExtensionFilter::matches(TextView name) const {
  if (extensions_.empty()) return true;
  const TextView extension = findExtension(name);
  return std::any_of(extensions_.begin(), extensions_.end(),
                     [&](const Text& wanted) { return equalsIgnoringAsciiCase(extension, wanted); });
}

std::optional<Selection> Selection::make(TextView extensions, TextView include, TextView exclude, bool hidden,
                                         const VolumeNames& names, SelectionProblem& problem) {
  Selection selection;
  selection.extensions_ = ExtensionFilter(extensions);
  selection.hidden_ = hidden;
  if (hidden) {
    selection.explorersOwn_ = {names.nameKey(u"desktop.ini"), names.nameKey(u"Thumbs.db")};
  }
  if (!patternsOf(include, names, selection.include_) || !patternsOf(exclude, names, selection.exclude_)) {
    problem = SelectionProblem::PatternWithSeparator;
    return std::nullopt;
  }
  problem = SelectionProblem::None;
  return selection;
}

bool Selection::chooses(TextView name, std::uint32_t attributes, const VolumeNames& names, Text& scratch) const {
  if (hidden_) {
    // Asked for everything, the job must still leave Explorer's own files alone, marked or not
    // (a copy from elsewhere, a POSIX volume, which marks nothing) and however their letters run.
    names.nameKeyInto(name, scratch);
    if (scratch == explorersOwn_[0] || scratch == explorersOwn_[1]) return false;
  } else if (attributes & (kAttributeHidden | kAttributeSystem)) {
    return false;
  }
  if (!extensions_.matches(name)) return false;
  if (include_.empty() && exclude_.empty()) return true;
  if (!hidden_) names.nameKeyInto(name, scratch);
  auto matched = [&](const WildcardPattern& pattern) { return pattern.matches(scratch); };
  if (!include_.empty() && std::none_of(include_.begin(), include_.end(), matched)) return false;
  return std::none_of(exclude_.begin(), exclude_.end(), matched);
}

void Selection::chooseOnly(const std::vector<Text>& paths, const VolumeNames& names) {
  chosenFiles_.clear();
  chosenFolders_.clear();
  Text key;
  for (const Text& path : paths) {
    pathKeyInto(path, {}, names, key);
    if (key.empty()) continue;
    chosenFiles_.insert(key);
    // Every folder above it, up to the root: a walk from any of them goes down towards it.
    for (std::size_t slash = key.find_last_of(u'\\'); slash != Text::npos && slash > 0;
         slash = key.find_last_of(u'\\', slash - 1)) {
      if (!chosenFolders_.insert(key.substr(0, slash)).second) break;
    }
  }
}

bool Selection::choosesFile(TextView folder, TextView name, const VolumeNames& names, Text& scratch) const {
  if (isExplorersOwn(name)) return false;
  pathKeyInto(folder, name, names, scratch);
  return chosenFiles_.contains(scratch);
}

bool Selection::leadsToChosenFiles(TextView folder, const VolumeNames& names, Text& scratch) const {
  if (chosenFiles_.empty()) return true;
  pathKeyInto(folder, {}, names, scratch);
  return chosenFolders_.contains(scratch);
}

void Selection::leaveOut(const std::vector<Text>& paths, const VolumeNames& names) {
  for (const Text& path : paths) {
    const SplitPath parts = splitPath(path);
    leftOut_[Text(parts.folder)].insert(names.nameKey(parts.name));
  }
}

void Selection::leaveOut(const std::vector<FileIdentity>& files) {
  leftOutIdentities_.reserve(files.size());
  for (const FileIdentity& file : files) {
    if (file.lasting) leftOutIdentities_.insert(LastingKey{file.volume, file.index, file.birth});
  }
}

std::size_t Selection::LastingHash::operator()(const LastingKey& key) const noexcept {
  // The index tells files apart on its own nearly always; the rest is mixed in cheaply.
  std::uint64_t mixed = key.index * 0x9E3779B97F4A7C15ull;
  mixed ^= key.birth + 0x7F4A7C159E3779B9ull + (mixed << 6) + (mixed >> 2);
  mixed ^= key.volume + (mixed << 6) + (mixed >> 2);
  return static_cast<std::size_t>(mixed ^ (mixed >> 29));
}

const std::unordered_set<Text>* Selection::leftOutOf(TextView folder) const {
  if (leftOut_.empty()) return nullptr;
  const auto found = leftOut_.find(Text(folder));
  return found == leftOut_.end() ? nullptr : &found->second;
}

bool entersFolder(TextView name) {
  return !equalsIgnoringAsciiCase(name, u"$RECYCLE.BIN") && !equalsIgnoringAsciiCase(name, u"System Volume Information");
}

std::optional<unsigned> parseDepth(TextView text) {
  if (text.empty()) return std::nullopt;
  unsigned depth = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    const unsigned digit = c - u'0';
    depth = depth > (std::numeric_limits<unsigned>::max() - digit) / 10 ? std::numeric_limits<unsigned>::max()
                                                                          : depth * 10 + digit;
  }
  return depth;
}

}  // namespace orvalis
