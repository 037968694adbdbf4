#include "folder_plan.h"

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
  keys_.reserve(kFirstKeyUnits);
  for (const TextView always : {u"", u".", u".."}) add(always);
}

FolderNames::Slot& FolderNames::slotFor(TextView key, std::uint32_t hash) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.start == kEmpty) return slot;
    if (slot.hash == hash && TextView(keys_).substr(slot.start, slot.length) == key) return slot;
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
        if (moved.start != kEmpty) slotFor(TextView(keys_).substr(moved.start, moved.length), moved.hash) = moved;
      }
      slot = &slotFor(key, hash);
    }
    *slot = Slot{hash, static_cast<std::uint32_t>(keys_.size()), static_cast<std::uint32_t>(key.size()), 0};
    keys_.append(key);
    ++used_;
  }
  if (by > 0 || slot->count > 0) slot->count += static_cast<std::uint32_t>(by);
}

bool FolderNames::holds(TextView key) {
  const Slot& slot = slotFor(key, hashOf(key));
  return slot.start != kEmpty && slot.count > 0;
}

void FolderNames::add(TextView name) {
  fileSystem_->nameKeyInto(name, scratch_);
  changeCount(scratch_, +1);
}

void decideRenames(FolderPlan& plan, FolderNames& names, bool caseOfAnyLetter) {
  for (PlannedFile& file : plan.files) {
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
    if (names.holds(targetKey) && !sameFileInOtherCase) {
      file.decision = FileDecision::NameTaken;
      continue;
    }
    file.decision = FileDecision::Rename;
    if (sourceKey == targetKey) continue;
    names.changeCount(sourceKey, -1);
    names.changeCount(targetKey, +1);
  }
}

}  // namespace orvalis
