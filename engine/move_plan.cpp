#include "move_plan.h"

#include <unordered_set>

namespace orvalis {

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// FNV-1a over the key's units: names are short, and this is cheaper than a general hash.
std::uint32_t hashOf(TextView key) {
  std::uint32_t hash = 2166136261u;
  for (const char16_t unit : key) hash = (hash ^ unit) * 16777619u;
  return hash;
}

// The folder's names as the planner looks them up: the renames' names and their new names, each kept as its hash alone. Where two hashes meet the two keys are worked out
// again and compared, which in a folder of distinct names happens about once per real match.
class FolderKeys {
 public:
  enum Source : std::uint8_t { Old, New };

  FolderKeys(FileSystem& names, const MoveRequests& requests) : names_(names), requests_(requests) {
    const std::size_t count = requests.size();
    hashes_[Old].reserve(count);
    hashes_[New].reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      hashes_[Old].push_back(hashOf(key(requests.name(i))));
      hashes_[New].push_back(hashOf(key(requests.newName(i))));
    }
  }

  std::uint32_t hash(Source source, std::uint32_t entry) const { return hashes_[source][entry]; }
  std::size_t size(Source source) const { return hashes_[source].size(); }
  TextView text(Source source, std::uint32_t entry) const {
    switch (source) {
      case Old: return requests_.name(entry);
      case New: return requests_.newName(entry);
    }
    return {};
  }
  // The key, in a string that stays the caller's until the next call with the same one.
  const Text& key(TextView name, Text& into) {
    names_.names().nameKeyInto(name, into);
    return into;
  }
  const Text& key(TextView name) { return key(name, scratch_); }

 private:
  FileSystem& names_;
  const MoveRequests& requests_;
  std::vector<std::uint32_t> hashes_[2];
  Text scratch_;
};

// One source's entries by key, through open addressing over their places alone: made once at
// the size the folder needs, since a table that grew would hold both copies.
class KeyIndex {
 public:
  KeyIndex(FolderKeys& keys, FolderKeys::Source source) : keys_(keys), source_(source) {
    std::size_t size = 16;
    while (keys.size(source) * 4 > size * 3) size *= 2;
    slots_.assign(size, kNone);
  }

  // The entry whose key is the key of text, whose hash is hash.
  std::uint32_t find(TextView text, std::uint32_t hash) {
    bool worked = false;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const std::uint32_t entry = slots_[i];
      if (entry == kNone) return kNone;
      if (keys_.hash(source_, entry) != hash) continue;
      if (!worked) keys_.key(text, probe_);
      worked = true;
      if (keys_.key(keys_.text(source_, entry), other_) == probe_) return entry;
    }
  }
  std::uint32_t find(FolderKeys::Source source, std::uint32_t entry) {
    return find(keys_.text(source, entry), keys_.hash(source, entry));
  }
  // Puts the entry in; with checked, only when no entry has its key yet, and returns that entry.
  std::uint32_t insert(std::uint32_t entry, bool checked) {
    const std::uint32_t hash = keys_.hash(source_, entry);
    if (checked) {
      const std::uint32_t found = find(keys_.text(source_, entry), hash);
      if (found != kNone) return found;
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i] != kNone) i = (i + 1) & mask;
    slots_[i] = entry;
    return kNone;
  }

 private:
  FolderKeys& keys_;
  FolderKeys::Source source_;
  std::vector<std::uint32_t> slots_;
  Text probe_;
  Text other_;
};

bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Cuts name's tail, never below keep units nor through a character, until the volume takes it
// as it is: within its length, and without the trailing dots and spaces a Windows volume drops.
void fitName(FileSystem& names, Text& name, std::size_t keep) {
  auto cutOne = [&] {
    const bool pair = name.size() >= keep + 2 && isLowSurrogate(name.back()) && isHighSurrogate(name[name.size() - 2]);
    name.pop_back();
    if (pair) name.pop_back();
  };
  while (name.size() > keep && !names.names().nameFitsVolume(name)) cutOne();
  Text stored;
  for (;;) {
    while (name.size() > keep && (name.back() == u'.' || name.back() == u' ')) cutOne();
    stored = name;
    names.names().toStoredName(stored);
    if (stored == name || name.size() <= keep) break;
    cutOne();
  }
  // A name the volume would not take as a whole (a character it refuses, say) is not worth
  // cutting further: the mark alone is name enough.
  if (name.size() > keep && !names.names().acceptsName(name)) name.erase(keep);
}

Text numberText(std::size_t number) {
  Text text;
  do {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + number % 10));
    number /= 10;
  } while (number > 0);
  return text;
}

}  // namespace

std::size_t MovePlan::moving() const {
  std::size_t count = 0;
  for (const MoveOutcome outcome : outcomes) count += outcome == MoveOutcome::Moves;
  return count;
}

Text temporaryNameFor(FileSystem& names, TextView runMark, TextView name) {
  Text temporary(u"~orvalis-");
  temporary.append(runMark).append(1, u'-');
  const std::size_t keep = temporary.size();
  temporary.append(name);
  fitName(names, temporary, keep);
  return temporary;
}

Text freeTemporaryNameFor(FileSystem& names, TextView runMark, TextView name,
                          const std::function<bool(const Text&)>& isFree) {
  Text temporary = temporaryNameFor(names, runMark, name);
  for (std::size_t attempt = 2; !isFree(temporary); ++attempt) {
    Text mark(runMark);
    mark.append(1, u'.').append(numberText(attempt));
    temporary = temporaryNameFor(names, mark, name);
  }
  return temporary;
}

ListedNameSet::ListedNameSet(FileSystem& names, const std::vector<TextView>& listed) : names_(names) {
  for (const TextView name : listed) keys_.insert(names.names().nameKey(name));
}

bool ListedNameSet::listed(TextView name) {
  names_.names().nameKeyInto(name, scratch_);
  return keys_.contains(scratch_);
}

MovePlan planMoves(FileSystem& names, const MoveRequests& requests, ListedNames& listed, TextView runMark) {
  using enum FolderKeys::Source;
  const auto count = static_cast<std::uint32_t>(requests.size());
  MovePlan plan;
  plan.outcomes.assign(count, MoveOutcome::Moves);
  plan.cycleOf.assign(count, kNoCycle);

  FolderKeys keys(names, requests);
  // A folder's listing names each entry once, as the volume compares names.
  KeyIndex byOld(keys, Old);
  for (std::uint32_t i = 0; i < count; ++i) byOld.insert(i, false);
  KeyIndex byTarget(keys, New);

  // Files that stay where they are, whose names the files wanting them must be decided again for.
  std::vector<std::uint32_t> staying;
  auto leave = [&](std::uint32_t file) {
    plan.outcomes[file] = requests.searchStillFinds(file) ? MoveOutcome::Refused : MoveOutcome::NameTaken;
    staying.push_back(file);
  };
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t first = byTarget.insert(i, true);
    if (first == kNone) continue;
    if (plan.outcomes[first] != MoveOutcome::SameName) {
      plan.outcomes[first] = MoveOutcome::SameName;
      staying.push_back(first);
    }
    plan.outcomes[i] = MoveOutcome::SameName;
    staying.push_back(i);
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    if (plan.outcomes[i] != MoveOutcome::Moves) continue;
    // "", "." and ".." name the folder and its parent, which are there.
    const TextView newName = requests.newName(i);
    const bool namesFolder = newName.empty() || newName == u"." || newName == u"..";
    // Listed under no rename's name: something the job leaves in place. A file of the job that
    // stays already, for another reason, holds it too; one found to stay further on reaches
    // this one through the queue below.
    const std::uint32_t holder = byOld.find(New, i);
    if (namesFolder || (holder == kNone && listed.listed(newName)) ||
        (holder != kNone && holder != i && plan.outcomes[holder] != MoveOutcome::Moves)) {
      leave(i);
    }
  }
  while (!staying.empty()) {
    const std::uint32_t file = staying.back();
    staying.pop_back();
    const std::uint32_t wanting = byTarget.find(Old, file);
    if (wanting != kNone && wanting != file && plan.outcomes[wanting] == MoveOutcome::Moves) leave(wanting);
  }

  // The file that arrives once this one has left; a file whose new name is its own name in
  // another case is not its own.
  auto previous = [&](std::uint32_t file) {
    const std::uint32_t wanting = byTarget.find(Old, file);
    return wanting != file && wanting != kNone && plan.outcomes[wanting] == MoveOutcome::Moves ? wanting : kNone;
  };
  std::vector<bool> done(count);
  plan.steps.reserve(count);
  std::vector<std::uint32_t> caseChanged;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (plan.outcomes[i] != MoveOutcome::Moves || done[i]) continue;
    const std::uint32_t holder = byOld.find(New, i);
    if (holder != i && holder != kNone && plan.outcomes[holder] == MoveOutcome::Moves) continue;
    // Only a chain's free end can want its own name in another spelling.
    if (holder == i) caseChanged.push_back(i);
    // The free end of a chain: each rename frees the name of the one before it.
    for (std::uint32_t file = i; file != kNone && !done[file]; file = previous(file)) {
      plan.steps.push_back(MoveStep{file, StepKind::Direct});
      done[file] = true;
      if (file != i) ++plan.reordered;
    }
  }

  // What a temporary name must differ from: every name the folder listed, every new name, and
  // the temporary names made before it, of which only the hashes are kept (two that meet by chance
  // cost one more attempt, never a clash).
  std::unordered_set<std::uint32_t> temporaryHashes;
  Text temporaryKey;
  auto isFree = [&](const Text& temporary) {
    keys.key(temporary, temporaryKey);
    const std::uint32_t hash = hashOf(temporaryKey);
    return !listed.listed(temporary) && byTarget.find(temporary, hash) == kNone && !temporaryHashes.contains(hash);
  };
  // A temporary name for the file, free of them all.
  auto reserve = [&](std::uint32_t file) {
    Text temporary = freeTemporaryNameFor(names, runMark, requests.name(file), isFree);
    temporaryHashes.insert(hashOf(temporaryKey));
    return temporary;
  };
  for (std::uint32_t i = 0; i < count; ++i) {
    if (plan.outcomes[i] != MoveOutcome::Moves || done[i]) continue;
    // Every file left is in a cycle: its first file steps aside, the rest follow it round.
    const auto cycle = static_cast<std::uint32_t>(plan.cycles.size());
    MoveCycle& made = plan.cycles.emplace_back();
    made.firstStep = static_cast<std::uint32_t>(plan.steps.size());
    plan.steps.push_back(MoveStep{i, StepKind::ToTemporary});
    done[i] = true;
    plan.cycleOf[i] = cycle;
    std::uint32_t files = 1;
    for (std::uint32_t file = previous(i); file != i && file != kNone && !done[file]; file = previous(file)) {
      plan.steps.push_back(MoveStep{file, StepKind::Direct});
      done[file] = true;
      plan.cycleOf[file] = cycle;
      ++files;
    }
    plan.steps.push_back(MoveStep{i, StepKind::FromTemporary});
    made.files = files;
    plan.reordered += files;

    made.temporaryName = reserve(i);
  }
  for (const std::uint32_t file : caseChanged) plan.caseChanges.push_back(CaseChange{file, reserve(file)});
  return plan;
}

}  // namespace orvalis
