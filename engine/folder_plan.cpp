#include "folder_plan.h"

#include <algorithm>

namespace orvalis {

namespace {

// FNV-1a over the UTF-16 units: names are short, and this is cheaper than a general hash.
std::uint32_t hashOf(TextView key) {
  std::uint32_t hash = 2166136261u;
  for (const char16_t unit : key) hash = (hash ^ unit) * 16777619u;
  return hash;
}

}  // namespace

FolderNames::FolderNames(FileSystem& fileSystem) : fileSystem_(&fileSystem), slots_(kFirstSlots) {
  blocks_.emplace_back().reserve(kFirstKeyUnits);
  for (const TextView always : {u"", u".", u".."}) add(always);
}

void FolderNames::reserve(std::size_t names) {
  std::size_t size = slots_.size();
  while ((used_ + names) * 4 > size * 3) size *= 2;
  if (size == slots_.size()) return;
  std::vector<Slot> old(size);
  old.swap(slots_);
  for (const Slot& moved : old) {
    if (moved.start != kEmpty) slotFor(keyOf(moved), moved.hash) = moved;
  }
}

TextView FolderNames::keyOf(const Slot& slot) const {
  return TextView(blocks_[slot.start / kBlockUnits]).substr(slot.start % kBlockUnits, slot.length);
}

FolderNames::Slot& FolderNames::slotFor(TextView key, std::uint32_t hash) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.start == kEmpty) return slot;
    if (slot.hash == hash && keyOf(slot) == key) return slot;
  }
}

void FolderNames::changeCount(TextView key, int by) {
  const std::uint32_t hash = hashOf(key);
  Slot* slot = &slotFor(key, hash);
  if (slot->start == kEmpty) {
    if (by < 0) return;
    if ((used_ + 1) * 4 > slots_.size() * 3) {
      std::vector<Slot> old(slots_.size() * 2);
      old.swap(slots_);
      for (const Slot& moved : old) {
        if (moved.start != kEmpty) slotFor(keyOf(moved), moved.hash) = moved;
      }
      slot = &slotFor(key, hash);
    }
    if (blocks_.back().size() + key.size() > kBlockUnits) blocks_.emplace_back().reserve(kBlockUnits);
    Text& block = blocks_.back();
    const std::size_t start = (blocks_.size() - 1) * kBlockUnits + block.size();
    *slot = Slot{hash, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(key.size()), 0};
    block.append(key);
    ++used_;
  }
  if (by > 0 || slot->count > 0) slot->count += static_cast<std::uint32_t>(by);
}

bool FolderNames::holds(TextView key, const std::vector<PlannedFile>& files) {
  const std::uint32_t hash = hashOf(key);
  const Slot& slot = slotFor(key, hash);
  if (slot.start != kEmpty && slot.count > 0) return true;
  if (taken_.empty()) return false;
  const std::size_t mask = taken_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Taken& taken = taken_[i];
    if (taken.file == kEmpty) return false;
    if (taken.hash != hash) continue;
    fileSystem_->nameKeyInto(files[taken.file].newName, takenScratch_);
    if (takenScratch_ == key) return true;
  }
}

// Only a name nothing holds is taken, and a name taken is never freed again: its old holder
// has moved away, and no file after it can have it as its old name.
void FolderNames::take(TextView key, std::uint32_t file) {
  if ((takenUsed_ + 1) * 4 > taken_.size() * 3) {
    std::vector<Taken> old(std::max<std::size_t>(kFirstSlots, taken_.size() * 2));
    old.swap(taken_);
    const std::size_t mask = taken_.size() - 1;
    for (const Taken& moved : old) {
      if (moved.file == kEmpty) continue;
      std::size_t i = moved.hash & mask;
      while (taken_[i].file != kEmpty) i = (i + 1) & mask;
      taken_[i] = moved;
    }
  }
  const std::uint32_t hash = hashOf(key);
  const std::size_t mask = taken_.size() - 1;
  std::size_t i = hash & mask;
  while (taken_[i].file != kEmpty) i = (i + 1) & mask;
  taken_[i] = Taken{hash, file};
  ++takenUsed_;
}

void FolderNames::add(TextView name) {
  fileSystem_->nameKeyInto(name, scratch_);
  changeCount(scratch_, +1);
}

bool FolderNames::heldByAnother(TextView name, TextView newName) {
  fileSystem_->nameKeyInto(newName, scratch_);
  fileSystem_->nameKeyInto(name, otherScratch_);
  if (scratch_ == otherScratch_) return false;
  const Slot& slot = slotFor(scratch_, hashOf(scratch_));
  return slot.start != kEmpty && slot.count > 0;
}

void decideRenames(FolderPlan& plan, FolderNames& names, bool caseOfAnyLetter) {
  for (std::size_t index = 0; index < plan.files.size(); ++index) {
    PlannedFile& file = plan.files[index];
    if (file.decision != FileDecision::Unchanged) continue;
    names.fileSystem_->toStoredName(file.newName);
    if (file.newName == file.name) continue;
    // A new name the platform cannot give a file (on Windows a device name or one holding a
    // control character) would only make the rename fail, or make a file other programs choke
    // on. "", "." and ".." name the folder or its parent, which are there: such a file is left
    // alone as any whose new name is taken.
    const bool namesAnEntry = file.newName != u"" && file.newName != u"." && file.newName != u"..";
    if (namesAnEntry && !names.fileSystem_->acceptsName(file.newName)) {
      file.decision = FileDecision::UnusableName;
      continue;
    }
    Text& targetKey = names.scratch_;
    Text& sourceKey = names.otherScratch_;
    names.fileSystem_->nameKeyInto(file.newName, targetKey);
    names.fileSystem_->nameKeyInto(file.name, sourceKey);
    // Something at the target that is not this same file under other ASCII letter case belongs
    // to someone else (on a volume that tells letter case apart, even when only case differs).
    const bool sameFileInOtherCase =
        sourceKey == targetKey && (caseOfAnyLetter || equalsIgnoringAsciiCase(file.name, file.newName));
    if (names.holds(targetKey, plan.files) && !sameFileInOtherCase) {
      file.decision = FileDecision::NameTaken;
      continue;
    }
    file.decision = FileDecision::Rename;
    if (sourceKey == targetKey) continue;
    names.changeCount(sourceKey, -1);
    names.take(targetKey, static_cast<std::uint32_t>(index));
  }
}

}  // namespace orvalis
