#include "move_plan.h"

#include <string>
#include <string_view>
#include <unordered_set>

#include "text_blocks.h"

namespace orvalis {

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// FNV-1a over the key's bytes: names are short, and this is cheaper than a general hash.
std::uint32_t hashOf(std::string_view key) {
  std::uint32_t hash = 2166136261u;
  for (const char byte : key) hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
  return hash;
}

struct KeyRef {
  std::uint32_t place = 0;
  std::uint32_t length = 0;
  std::uint32_t hash = 0;
};

// Every key of the folder, end to end, a unit below 0x80 in one byte, below 0x800 in two and
// any other in three (the same for every key, so equal keys stay equal): a folder of a million
// names keeps its keys in a few dozen bytes apiece rather than a string each.
class Keys {
 public:
  explicit Keys(FileSystem& names) : names_(names) {}

  KeyRef add(TextView name) {
    encode(name, scratch_);
    return KeyRef{blocks_.append(scratch_), static_cast<std::uint32_t>(scratch_.size()), hashOf(scratch_)};
  }
  std::string_view view(const KeyRef& key) const { return blocks_.view(key.place, key.length); }
  // The key of a name not kept, in a string of the caller's.
  void encode(TextView name, std::string& key) {
    names_.nameKeyInto(name, units_);
    key.resize(units_.size() * 3);
    char* out = key.data();
    for (const char16_t unit : units_) {
      if (unit < 0x80) {
        *out++ = static_cast<char>(unit);
      } else if (unit < 0x800) {
        *out++ = static_cast<char>(0xC0 | unit >> 6);
        *out++ = static_cast<char>(0x80 | (unit & 0x3F));
      } else {
        *out++ = static_cast<char>(0xE0 | unit >> 12);
        *out++ = static_cast<char>(0x80 | (unit >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (unit & 0x3F));
      }
    }
    key.resize(static_cast<std::size_t>(out - key.data()));
  }

 private:
  FileSystem& names_;
  ByteBlocks blocks_;
  Text units_;
  std::string scratch_;
};

// Keys to the places of the entries that hold them, by open addressing over the places alone:
// made once at the size the folder needs, since a table that grew would hold both copies.
class KeyIndex {
 public:
  KeyIndex(const Keys& keys, const std::vector<KeyRef>& entries) : keys_(keys), entries_(entries) {
    std::size_t size = 16;
    while (entries.size() * 4 > size * 3) size *= 2;
    slots_.assign(size, Slot{});
  }

  std::uint32_t find(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.entry == kNone) return kNone;
      if (slot.hash == hash && keys_.view(entries_[slot.entry]) == key) return slot.entry;
    }
  }
  std::uint32_t find(const KeyRef& key) const { return find(keys_.view(key), key.hash); }
  // The entry already under the entry's key, or kNone once the entry has been put there.
  std::uint32_t insert(std::uint32_t entry) {
    const KeyRef& key = entries_[entry];
    const std::string_view text = keys_.view(key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = key.hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.entry == kNone) {
        slot = Slot{key.hash, entry};
        return kNone;
      }
      if (slot.hash == key.hash && keys_.view(entries_[slot.entry]) == text) return slot.entry;
    }
  }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t entry = kNone;
  };
  const Keys& keys_;
  const std::vector<KeyRef>& entries_;
  std::vector<Slot> slots_;
};

bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Cuts name's tail, never below keep units nor through a character, until the volume takes it
// as it is: within its length, and without the trailing dots and spaces a Windows volume drops.
void fitName(FileSystem& names, Text& name, std::size_t keep) {
  auto cutOne = [&] {
    const bool pair = name.size() >= keep + 2 && isLowSurrogate(name.back()) && isHighSurrogate(name[name.size() - 2]);
    name.resize(name.size() - (pair ? 2 : 1));
  };
  while (name.size() > keep && !names.nameFitsVolume(name)) cutOne();
  Text stored;
  for (;;) {
    while (name.size() > keep && (name.back() == u'.' || name.back() == u' ')) cutOne();
    stored = name;
    names.toStoredName(stored);
    if (stored == name || name.size() <= keep) break;
    cutOne();
  }
  // A name the volume would not take as a whole (a character it refuses, say) is not worth
  // cutting further: the mark alone is name enough.
  if (name.size() > keep && !names.acceptsName(name)) name.resize(keep);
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

bool MovePlan::inCycle(std::uint32_t file) const { return file < cycleOf.size() && cycleOf[file] != kNoCycle; }

Text temporaryNameFor(FileSystem& names, TextView runMark, TextView name) {
  Text temporary(u"~orvalis-");
  temporary.append(runMark).append(1, u'-');
  const std::size_t keep = temporary.size();
  temporary.append(name);
  fitName(names, temporary, keep);
  return temporary;
}

MovePlan planMoves(FileSystem& names, const std::vector<MoveRequest>& requests, const std::vector<TextView>& held,
                   TextView runMark) {
  const auto count = static_cast<std::uint32_t>(requests.size());
  MovePlan plan;
  plan.outcomes.assign(count, MoveOutcome::Moves);
  plan.cycleOf.assign(count, kNoCycle);

  Keys keys(names);
  std::vector<KeyRef> oldKeys(count);
  std::vector<KeyRef> newKeys(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    oldKeys[i] = keys.add(requests[i].name);
    newKeys[i] = keys.add(requests[i].newName);
  }
  std::vector<KeyRef> heldKeys;
  heldKeys.reserve(held.size() + 3);
  // The names that always resolve to something: the folder and its parent.
  for (const TextView always : {TextView(u""), TextView(u"."), TextView(u"..")}) heldKeys.push_back(keys.add(always));
  for (const TextView name : held) heldKeys.push_back(keys.add(name));

  KeyIndex heldIndex(keys, heldKeys);
  for (std::uint32_t i = 0; i < heldKeys.size(); ++i) heldIndex.insert(i);
  KeyIndex byOld(keys, oldKeys);
  for (std::uint32_t i = 0; i < count; ++i) byOld.insert(i);
  KeyIndex byTarget(keys, newKeys);

  // Files that stay where they are, whose names the files wanting them must be decided again for.
  std::vector<std::uint32_t> staying;
  auto leave = [&](std::uint32_t file) {
    plan.outcomes[file] = requests[file].searchStillFinds ? MoveOutcome::Refused : MoveOutcome::NameTaken;
    staying.push_back(file);
  };
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t first = byTarget.insert(i);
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
    if (heldIndex.find(newKeys[i]) != kNone) {
      leave(i);
      continue;
    }
    // A file of the job that stays already, for another reason; one that is found to stay
    // further on reaches this one through the queue below.
    const std::uint32_t holder = byOld.find(newKeys[i]);
    if (holder != kNone && holder != i && plan.outcomes[holder] != MoveOutcome::Moves) leave(i);
  }
  while (!staying.empty()) {
    const std::uint32_t file = staying.back();
    staying.pop_back();
    const std::uint32_t wanting = byTarget.find(oldKeys[file]);
    if (wanting != kNone && wanting != file && plan.outcomes[wanting] == MoveOutcome::Moves) leave(wanting);
  }

  // The file that must leave before this one can arrive, and the one that arrives once it has
  // left; a file whose new name is its own name in another case is neither its own.
  auto next = [&](std::uint32_t file) {
    const std::uint32_t holder = byOld.find(newKeys[file]);
    return holder != file && holder != kNone && plan.outcomes[holder] == MoveOutcome::Moves ? holder : kNone;
  };
  auto previous = [&](std::uint32_t file) {
    const std::uint32_t wanting = byTarget.find(oldKeys[file]);
    return wanting != file && wanting != kNone && plan.outcomes[wanting] == MoveOutcome::Moves ? wanting : kNone;
  };
  std::vector<bool> done(count);
  plan.steps.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (plan.outcomes[i] != MoveOutcome::Moves || done[i] || next(i) != kNone) continue;
    // The free end of a chain: each rename frees the name of the one before it.
    for (std::uint32_t file = i; file != kNone && !done[file]; file = previous(file)) {
      plan.steps.push_back(MoveStep{file, StepKind::Direct, kNoCycle});
      done[file] = true;
      if (file != i) ++plan.reordered;
    }
  }

  // What a temporary name must differ from: every name of the folder, every new name, and the
  // temporary names made before it.
  std::unordered_set<std::string> temporaryKeys;
  std::string temporaryKey;
  auto isFree = [&](const Text& temporary) {
    keys.encode(temporary, temporaryKey);
    const std::uint32_t hash = hashOf(temporaryKey);
    return heldIndex.find(temporaryKey, hash) == kNone && byOld.find(temporaryKey, hash) == kNone &&
           byTarget.find(temporaryKey, hash) == kNone && !temporaryKeys.contains(temporaryKey);
  };
  for (std::uint32_t i = 0; i < count; ++i) {
    if (plan.outcomes[i] != MoveOutcome::Moves || done[i]) continue;
    // Every file left is in a cycle: its first file steps aside, the rest follow it round.
    const auto cycle = static_cast<std::uint32_t>(plan.cycles.size());
    MoveCycle& made = plan.cycles.emplace_back();
    made.firstStep = static_cast<std::uint32_t>(plan.steps.size());
    plan.steps.push_back(MoveStep{i, StepKind::ToTemporary, cycle});
    done[i] = true;
    plan.cycleOf[i] = cycle;
    std::uint32_t files = 1;
    for (std::uint32_t file = previous(i); file != i && file != kNone && !done[file]; file = previous(file)) {
      plan.steps.push_back(MoveStep{file, StepKind::Direct, cycle});
      done[file] = true;
      plan.cycleOf[file] = cycle;
      ++files;
    }
    plan.steps.push_back(MoveStep{i, StepKind::FromTemporary, cycle});
    made.files = files;
    plan.reordered += files;

    made.temporaryName = temporaryNameFor(names, runMark, requests[i].name);
    for (std::size_t attempt = 2; !isFree(made.temporaryName); ++attempt) {
      // Only a name cut to the same stem as another's, or a folder that holds such names
      // already, comes here: the mark is told apart by a number.
      Text mark(runMark);
      mark.append(1, u'.').append(numberText(attempt));
      made.temporaryName = temporaryNameFor(names, mark, requests[i].name);
    }
    temporaryKeys.insert(temporaryKey);
  }
  return plan;
}

}  // namespace orvalis
