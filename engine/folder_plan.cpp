#include "folder_plan.h"

#include <algorithm>

namespace orvalis {

namespace {

// FNV-1a over the key's bytes: names are short, and this is cheaper than a general hash.
std::uint32_t hashOf(std::string_view key) {
  std::uint32_t hash = 2166136261u;
  for (const char byte : key) hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
  return hash;
}

// The table's size for this many entries: a power of two, never more than three quarters used.
std::size_t tableSizeFor(std::size_t entries, std::size_t size) {
  while (entries * 4 > size * 3) size *= 2;
  return size;
}

}  // namespace

std::size_t FolderPlan::add(TextView name, const FileIdentity& identity, FileDecision decision) {
  PlannedFile& file = files_.emplace_back();
  file.lasting = identity.lasting;
  if (identity.lasting) {
    file.identity[0] = identity.volume;
    file.identity[1] = identity.index;
    file.identity[2] = identity.birth;
  } else {
    file.identity[0] = identity.first;
    file.identity[1] = identity.second;
    file.identity[2] = 0;
  }
  file.name = names_.append(name);
  file.nameLength = static_cast<std::uint16_t>(name.size());
  file.newName = file.name;
  file.newNameLength = 0;
  file.decision = decision;
  return files_.size() - 1;
}

void FolderPlan::setNewName(std::size_t index, TextView newName) {
  PlannedFile& file = files_[index];
  // A new name made again no longer (the volume's stored form of it, say) takes the old one's
  // room; and a new name equal to the name is the name's own text.
  if (newName == name(index)) {
    file.newName = file.name;
  } else if (newName.size() > file.newNameLength || file.newName == file.name) {
    file.newName = names_.append(newName);
  } else {
    names_.overwrite(file.newName, newName);
  }
  file.newNameLength = static_cast<std::uint32_t>(newName.size());
}

void FolderPlan::setDate(std::size_t file, const FileDate& date) {
  if (dates_.size() < files_.size()) dates_.resize(files_.size());
  dates_[file] = date;
}

// In place, one cycle of the permutation at a time: a folder of a million files is not held
// twice over.
void FolderPlan::reorder(const std::vector<std::size_t>& order) {
  std::vector<bool> placed(order.size());
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (placed[start] || order[start] == start) continue;
    const PlannedFile first = files_[start];
    std::size_t at = start;
    while (order[at] != start) {
      files_[at] = files_[order[at]];
      placed[at] = true;
      at = order[at];
    }
    files_[at] = first;
    placed[at] = true;
  }
  if (dates_.empty()) return;
  std::vector<std::optional<FileDate>> dates(files_.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] < dates_.size()) dates[i] = dates_[order[i]];
  }
  dates_ = std::move(dates);
}

FileIdentity FolderPlan::identity(std::size_t index) const {
  const PlannedFile& file = files_[index];
  FileIdentity identity;
  identity.lasting = file.lasting;
  if (file.lasting) {
    identity.volume = file.identity[0];
    identity.index = file.identity[1];
    identity.birth = file.identity[2];
  } else {
    identity.first = file.identity[0];
    identity.second = file.identity[1];
  }
  return identity;
}

FolderNames::FolderNames(const VolumeNames& volumeNames) : volumeNames_(&volumeNames), slots_(kFirstSlots) {
  for (const TextView always : {u"", u".", u".."}) add(always);
}

void FolderNames::keyOf(TextView name, std::string& key) {
  volumeNames_->nameKeyInto(name, unitScratch_);
  // Written through a pointer into room made first: this runs several times for every file.
  key.resize(unitScratch_.size() * 3);
  char* out = key.data();
  for (const char16_t unit : unitScratch_) {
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

void FolderNames::reserve(std::size_t names) {
  const std::size_t size = tableSizeFor(used_ + names, slots_.size());
  if (size == slots_.size()) return;
  std::vector<Slot> old(size);
  old.swap(slots_);
  for (const Slot& moved : old) {
    if (moved.start != kEmpty) slotFor(keyOf(moved), moved.hash) = moved;
  }
}

FolderNames::Key FolderNames::keyOf(const Slot& slot) const { return keys_.view(slot.start, slot.length); }

FolderNames::Slot& FolderNames::slotFor(Key key, std::uint32_t hash) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.start == kEmpty) return slot;
    if (slot.hash == hash && keyOf(slot) == key) return slot;
  }
}

void FolderNames::changeCount(Key key, int by) {
  const std::uint32_t hash = hashOf(key);
  Slot* slot = &slotFor(key, hash);
  if (slot->start == kEmpty) {
    if (by < 0) return;
    if ((used_ + 1) * 4 > slots_.size() * 3) {
      reserve(1);
      slot = &slotFor(key, hash);
    }
    *slot = Slot{hash, keys_.append(key), static_cast<std::uint32_t>(key.size()), 0};
    ++used_;
  }
  if (by > 0 || slot->count > 0) slot->count += static_cast<std::uint32_t>(by);
}

bool FolderNames::holds(Key key, const FolderPlan& plan) {
  const std::uint32_t hash = hashOf(key);
  const Slot& slot = slotFor(key, hash);
  if (slot.start != kEmpty && slot.count > 0) return true;
  if (takenUsed_ == 0) return false;
  const std::size_t mask = taken_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Taken& taken = taken_[i];
    if (taken.file == kEmpty) return false;
    if (taken.hash != hash) continue;
    keyOf(plan.newName(taken.file), takenScratch_);
    if (takenScratch_ == key) return true;
  }
}

// Made once, before the first rename is decided, as large as the folder's files could need:
// a table that grew would hold its old and new copies at once.
void FolderNames::reserveTaken(std::size_t files) {
  taken_.assign(tableSizeFor(files, kFirstSlots), Taken{});
  takenUsed_ = 0;
}

// Only a name nothing holds is taken, and a name taken is never freed again: its old holder
// has moved away, and no file after it can have it as its old name.
void FolderNames::take(Key key, std::uint32_t file) {
  const std::uint32_t hash = hashOf(key);
  const std::size_t mask = taken_.size() - 1;
  std::size_t i = hash & mask;
  while (taken_[i].file != kEmpty) i = (i + 1) & mask;
  taken_[i] = Taken{hash, file};
  ++takenUsed_;
}

void FolderNames::add(TextView name) {
  keyOf(name, scratch_);
  changeCount(scratch_, +1);
}

bool FolderNames::heldByAnother(TextView name, TextView newName) {
  keyOf(newName, scratch_);
  keyOf(name, otherScratch_);
  if (scratch_ == otherScratch_) return false;
  const Slot& slot = slotFor(scratch_, hashOf(scratch_));
  return slot.start != kEmpty && slot.count > 0;
}

bool FolderNames::lists(TextView name) {
  keyOf(name, scratch_);
  const Slot& slot = slotFor(scratch_, hashOf(scratch_));
  return slot.start != kEmpty && slot.count > 0;
}

bool FolderNames::freeForTemporary(TextView name, const FolderPlan& plan) {
  keyOf(name, scratch_);
  return slotFor(scratch_, hashOf(scratch_)).start == kEmpty && !holds(scratch_, plan);
}

void decideRenames(FolderPlan& plan, FolderNames& names, bool caseOfAnyLetter, std::vector<std::uint32_t>* caseChanges) {
  const VolumeNames& volume = *names.volumeNames_;
  Text& stored = names.storedScratch_;
  names.reserveTaken(plan.size());
  for (std::size_t index = 0; index < plan.size(); ++index) {
    if (plan.decision(index) != FileDecision::Unchanged) continue;
    stored.assign(plan.newName(index));
    volume.toStoredName(stored);
    if (stored.size() != plan.newName(index).size()) plan.setNewName(index, stored);
    const TextView name = plan.name(index);
    const TextView newName = plan.newName(index);
    if (newName == name) continue;
    // A new name the platform cannot give a file (on Windows a device name or one holding a
    // control character) would only make the rename fail, or make a file other programs choke
    // on. "", "." and ".." name the folder or its parent, which are there: such a file is left
    // alone as any whose new name is taken.
    const bool namesAnEntry = newName != u"" && newName != u"." && newName != u"..";
    if (namesAnEntry && !volume.acceptsName(newName)) {
      plan.decide(index, FileDecision::UnusableName);
      continue;
    }
    std::string& targetKey = names.scratch_;
    std::string& sourceKey = names.otherScratch_;
    names.keyOf(newName, targetKey);
    names.keyOf(name, sourceKey);
    // Something at the target that is not this same file under other ASCII letter case belongs
    // to someone else (on a volume that tells letter case apart, even when only case differs).
    const bool sameFileInOtherCase =
        sourceKey == targetKey && (caseOfAnyLetter || equalsIgnoringAsciiCase(name, newName));
    if (names.holds(targetKey, plan) && !sameFileInOtherCase) {
      plan.decide(index, FileDecision::NameTaken);
      continue;
    }
    plan.decide(index, FileDecision::Rename);
    if (sourceKey == targetKey) {
      if (caseChanges) caseChanges->push_back(static_cast<std::uint32_t>(index));
      continue;
    }
    names.changeCount(sourceKey, -1);
    names.take(targetKey, static_cast<std::uint32_t>(index));
  }
}

}  // namespace orvalis
