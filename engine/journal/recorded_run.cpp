#include "recorded_run.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/journal/line_reading.h"
#include "engine/messages.h"
#include "engine/path_join.h"

namespace orvalis::journal {

namespace {

// The unit after the prefix must be a backslash, or a sibling would pass: for the run folder C:\a,
// the folder C:\a\b is inside, while C:\ab starts with the same text and is not.
bool insideRunFolder(TextView folder, TextView runFolder) {
  if (folder == runFolder) return true;
  // The run's own joins put one "\" after the folder as typed, even after a trailing one.
  return folder.size() > runFolder.size() && folder.starts_with(runFolder) && folder[runFolder.size()] == u'\\';
}

bool namesAFile(FileSystem& fileSystem, TextView name) {
  return !name.empty() && name != u"." && name != u".." && name.find_first_of(u"\\/") == TextView::npos &&
         fileSystem.names().nameFitsVolume(name) && fileSystem.names().acceptsName(name);
}

// FNV-1a over UTF-16 units: the same for the same text.
std::uint64_t hashOf(TextView text) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const char16_t unit : text) hash = (hash ^ unit) * 0x100000001B3ull;
  return hash;
}

// The offset breaks ties, so that after sorting, records with one hash lie in file order and the
// later of two neighbours is the repeat.
struct PathAt {
  std::uint64_t hash;
  std::uint64_t offset;
  friend bool operator<(const PathAt& a, const PathAt& b) {
    return a.hash != b.hash ? a.hash < b.hash : a.offset < b.offset;
  }
};

// The record at offset, read again.
std::optional<Record> recordAt(JournalFile& file, std::uint64_t offset, std::uint64_t limit, std::uint64_t version) {
  LineReader reader(file, offset, limit);
  std::string_view line;
  std::uint64_t at = 0;
  if (!reader.next(line, at)) return std::nullopt;
  return decode(line, version);
}

// The second of two records of the run that name one path, when there are such; the hashes
// only point at candidates, and the records themselves decide.
std::optional<std::uint64_t> firstRepeat(JournalFile& file, const JournalEntry& run, std::uint64_t version,
                                         std::vector<PathAt>& paths, bool newPaths) {
  std::sort(paths.begin(), paths.end());
  std::optional<std::uint64_t> first;
  // Neighbours are compared: a path at offsets 100, 300 and 500 gives the pairs 100-300 and
  // 300-500, and the smaller of their second offsets, 300, is the answer. The running minimum is
  // needed because the list is in hash order, so a pair met later may lie earlier in the file.
  for (std::size_t i = 1; i < paths.size(); ++i) {
    if (paths[i].hash != paths[i - 1].hash) continue;
    const std::optional<Record> a = recordAt(file, paths[i - 1].offset, run.limit, version);
    const std::optional<Record> b = recordAt(file, paths[i].offset, run.limit, version);
    if (!a || !b) continue;
    if ((newPaths ? a->newPath == b->newPath : a->oldPath == b->oldPath) && (!first || paths[i].offset < *first)) {
      first = paths[i].offset;
    }
  }
  return first;
}

// Where each rename's two names are looked up: the key's hash, then the rename (twice its index,
// plus one for its new name), sorted; a listed entry is matched against it.
struct KeyAt {
  std::uint32_t high;  // the hash, in two halves so that the whole takes 12 bytes
  std::uint32_t low;
  std::uint32_t slot;
  // Rename 3 has slot 6 for its old name and 7 for its new one; halving either gives 3 back, and
  // an odd slot means the new name.
  static KeyAt of(std::uint64_t hash, std::uint32_t slot) {
    return {static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(hash), slot};
  }
  bool sameHash(const KeyAt& other) const { return high == other.high && low == other.low; }
  // The slot is left out of the order, so lower_bound lands on the first key of a hash whatever
  // slot it is given.
  friend bool operator<(const KeyAt& a, const KeyAt& b) { return a.high != b.high ? a.high < b.high : a.low < b.low; }
};

}  // namespace

// oldAt and oldLength count chars of the encoded text in names, not UTF-16 units, so the piece is
// cut out first and decoded after. A piece that does not parse gives an empty name.
Text FolderRenames::oldName(const Rename& rename) const {
  return parseTextField(std::string_view(names).substr(rename.oldAt, rename.oldLength)).value_or(Text());
}

Text FolderRenames::newName(const Rename& rename) const {
  return parseTextField(std::string_view(names).substr(rename.oldAt + rename.oldLength, rename.newLength))
      .value_or(Text());
}

Text FolderRenames::temporaryName(const Rename& rename) const {
  if (rename.temporaryLength == 0) return Text();
  return parseTextField(std::string_view(names).substr(rename.oldAt + rename.oldLength + rename.newLength,
                                                       rename.temporaryLength))
      .value_or(Text());
}

Text FolderRenames::oldPath(const Rename& rename) const { return joinPath(folder, oldName(rename)); }
Text FolderRenames::newPath(const Rename& rename) const { return joinPath(folder, newName(rename)); }
Text FolderRenames::temporaryPath(const Rename& rename) const { return joinPath(folder, temporaryName(rename)); }

void PathSample::add(Text path) {
  ++total;
  if (!order) {
    if (shown.size() < messages::kPathsShown) shown.push_back(std::move(path));
    return;
  }
  // Only the first kPathsShown in the order are kept, however many come.
  const auto at = std::upper_bound(shown.begin(), shown.end(), path, [this](const Text& a, const Text& b) {
    return order->compareNatural(a, b) < 0;
  });
  // A path that sorts last with no room left is only counted. Otherwise the list may grow by one
  // before its last path goes: with room for 3 and a, c, d held, adding b leaves a, b, c.
  if (at == shown.end() && shown.size() >= messages::kPathsShown) return;
  shown.insert(at, std::move(path));
  if (shown.size() > messages::kPathsShown) shown.pop_back();
}

Text PathSample::message(TextView firstLine) const {
  Text text = messages::pathListMessage(firstLine, shown);
  if (total > shown.size()) text += u"\nほか " + messages::countText(total - shown.size()) + u" 件";
  return text;
}

std::optional<RecordProblem> readRecordedRun(FileSystem& fileSystem, JournalFile& file, const JournalSummary& summary,
                                             const JournalEntry& run, RecordedRun& recorded, bool& readable) {
  recorded = RecordedRun{};
  recorded.entry = &run;
  recorded.version = summary.version;
  recorded.cutShort = summary.isCutShort(run);
  std::optional<RecordProblem> problem;
  auto found = [&problem](RecordProblem::Kind kind, std::uint64_t offset, Damage why) {
    if (!problem || offset < problem->offset) problem = RecordProblem{kind, offset, why};
  };
  auto foundInEntry = [&found](const JournalEntry& read) {
    if (read.damagedAt) found(RecordProblem::Kind::Damaged, *read.damagedAt, read.damage);
  };
  // A path names its folder, so a name used twice in the run is used twice in one folder: the
  // check holds one folder's paths at a time. A folder's records come together; a folder that
  // comes back after another one is no plan this program writes.
  std::vector<PathAt> oldPaths;
  std::vector<PathAt> newPaths;
  std::vector<PathAt> folderStarts;  // each folder's hash, and its first record
  std::uint64_t cycleLeft = 0;  // records of the cycle under way still to come
  Text folder;
  auto endFolder = [&] {
    if (const std::optional<std::uint64_t> repeat = firstRepeat(file, run, summary.version, oldPaths, false)) {
      found(RecordProblem::Kind::Damaged, *repeat, Damage::Name);
    }
    if (const std::optional<std::uint64_t> repeat = firstRepeat(file, run, summary.version, newPaths, true)) {
      found(RecordProblem::Kind::Damaged, *repeat, Damage::Name);
    }
    if (cycleLeft > 0 && !oldPaths.empty()) found(RecordProblem::Kind::Damaged, oldPaths.back().offset, Damage::Place);
    cycleLeft = 0;
    oldPaths.clear();
    newPaths.clear();
  };
  auto mark = [&](const Record& record, std::uint64_t at) {
    if (record.kind == RecordKind::AtTemporary) {
      // Only a t record's file takes a temporary name; where it is now, the disk tells.
      if (record.number == 0 || record.number > recorded.marked.size() || !recorded.throughTemporary[record.number - 1]) {
        found(RecordProblem::Kind::Damaged, at, Damage::Place);
      }
      return;
    }
    if (record.kind != RecordKind::Done && record.kind != RecordKind::Reversed) return;
    if (record.number == 0 || record.number > recorded.marked.size()) {
      found(RecordProblem::Kind::Damaged, at, Damage::Place);
      return;
    }
    // A run's u mark: a step of a cycle put back.
    recorded.marked[record.number - 1] = record.kind == RecordKind::Done;
  };
  bool read = true;
  foundInEntry(readEntry(file, run.offset, run.limit, summary.version, read, [&](const Record& record, std::uint64_t at) {
    if (record.kind != RecordKind::Planned) return mark(record, at);
    const SplitPath oldPath = splitPath(record.oldPath);
    const SplitPath newPath = splitPath(record.newPath);
    // A rename to the very name it had is none this program plans.
    const bool detour = !record.temporaryPath.empty();
    const SplitPath temporaryPath = detour ? splitPath(record.temporaryPath) : newPath;
    if (!namesAFile(fileSystem, oldPath.name) || !namesAFile(fileSystem, newPath.name) ||
        !namesAFile(fileSystem, temporaryPath.name) || record.oldPath == record.newPath ||
        recorded.renameCount >= UINT32_MAX) {
      found(RecordProblem::Kind::Damaged, at, Damage::Name);
    } else if (oldPath.folder != newPath.folder || temporaryPath.folder != newPath.folder ||
               !insideRunFolder(oldPath.folder, run.request.folder)) {
      found(RecordProblem::Kind::Untrusted, at, Damage::Name);
    }
    if (recorded.folders.empty() || oldPath.folder != folder) {
      endFolder();
      folder.assign(oldPath.folder);
      folderStarts.push_back({hashOf(folder), at});
      recorded.folders.push_back({at, recorded.renameCount + 1, 0});
    }
    // A cycle's files come together, its t record first, all in one folder.
    if (cycleLeft > 0) {
      if (detour) found(RecordProblem::Kind::Damaged, at, Damage::Place);
      --cycleLeft;
    } else if (detour) {
      cycleLeft = record.cycleFiles - 1;
    }
    oldPaths.push_back({hashOf(record.oldPath), at});
    newPaths.push_back({hashOf(record.newPath), at});
    recorded.marked.push_back(false);
    recorded.throughTemporary.push_back(detour);
    ++recorded.renameCount;
    ++recorded.folders.back().count;
  }));
  readable = read;
  endFolder();
  // A folder that comes twice: the first record of its second coming is the damaged one.
  std::sort(folderStarts.begin(), folderStarts.end());
  for (std::size_t i = 1; i < folderStarts.size(); ++i) {
    if (folderStarts[i].hash != folderStarts[i - 1].hash) continue;
    const std::optional<Record> a = recordAt(file, folderStarts[i - 1].offset, run.limit, summary.version);
    const std::optional<Record> b = recordAt(file, folderStarts[i].offset, run.limit, summary.version);
    if (a && b && splitPath(a->oldPath).folder == splitPath(b->oldPath).folder) {
      found(RecordProblem::Kind::Damaged, folderStarts[i].offset, Damage::Place);
    }
  }
  for (const JournalEntry& entry : summary.entries) {
    if (entry.kind != EntryKind::Resume || entry.run != run.id || entry.offset <= run.offset) continue;
    foundInEntry(entry);
    foundInEntry(readEntry(file, entry.offset, entry.limit, summary.version, read, mark));
    readable = readable && read;
  }
  return problem;
}

std::optional<RecordedRun> loadRecordedRun(FileSystem& fileSystem, Notifier& notifier, JournalFile& file,
                                           JournalSummary& summary, RunChoice choice,
                                           TextView nothingMessage, bool& nothingToDo) {
  nothingToDo = false;
  summary = readSummary(file);
  switch (summary.status) {
    case JournalStatus::Readable: break;
    case JournalStatus::NewerVersion:
      notifier.showWarning(Text(messages::kJournalNewer));
      return std::nullopt;
    case JournalStatus::Unreadable:
      notifier.showWarning(Text(messages::kJournalUnreadable));
      return std::nullopt;
    case JournalStatus::Damaged:
      notifier.showWarning(messages::journalDamagedMessage(1));
      return std::nullopt;
  }
  const JournalEntry* entry = nullptr;
  // NewestIfCutShort looks at the newest run alone: when that one was not cut short or was undone,
  // there is nothing to do, even if an older run was cut short.
  if (choice == RunChoice::NewestNotUndone) {
    entry = summary.newestRunNotUndone();
  } else if (const JournalEntry* newest = summary.newestRun(); newest && summary.isCutShort(*newest) &&
                                                             !summary.isUndone(*newest)) {
    entry = newest;
  }
  if (!entry) {
    nothingToDo = true;
    notifier.showWarning(Text(nothingMessage));
    return std::nullopt;
  }
  if (entry->damagedAt) {
    notifier.showWarning(messages::journalDamagedMessage(lineNumberAt(file, *entry->damagedAt)));
    return std::nullopt;
  }
  RecordedRun run;
  bool readable = true;
  const std::optional<RecordProblem> problem = readRecordedRun(fileSystem, file, summary, *entry, run, readable);
  // Asked before problem: after a failed read the records seen may be only part of the run, so a
  // problem found in them says less than the failure does.
  if (!readable) {
    notifier.showWarning(Text(messages::kJournalUnreadable));
    return std::nullopt;
  }
  if (problem) {
    const std::size_t line = lineNumberAt(file, problem->offset);
    notifier.showWarning(problem->kind == RecordProblem::Kind::Damaged ? messages::journalDamagedMessage(line)
                                                                        : messages::journalUntrustedMessage(line));
    return std::nullopt;
  }
  return run;
}

bool readFolder(JournalFile& file, const RecordedRun& run, const RunFolder& folder, FolderRenames& renames) {
  renames.folder.clear();
  renames.names.clear();
  renames.renames.clear();
  renames.renames.reserve(folder.count);
  LineReader reader(file, folder.from, run.entry->limit);
  std::string_view line;
  std::uint64_t at = 0;
  while (renames.renames.size() < folder.count && reader.next(line, at)) {
    const std::optional<Record> record = decode(line, run.version);
    if (!record) return false;
    if (record->kind != RecordKind::Planned) continue;  // the marks of a folder the rename pass recorded
    const SplitPath oldPath = splitPath(record->oldPath);
    const SplitPath newPath = splitPath(record->newPath);
    if (renames.renames.empty()) renames.folder.assign(oldPath.folder);
    if (oldPath.folder != renames.folder || newPath.folder != renames.folder) return false;
    FolderRenames::Rename rename;
    rename.number = static_cast<std::uint32_t>(folder.firstNumber + renames.renames.size());
    rename.identity = record->identity;
    rename.oldAt = static_cast<std::uint32_t>(renames.names.size());
    appendText(renames.names, oldPath.name);
    rename.oldLength = static_cast<std::uint16_t>(renames.names.size() - rename.oldAt);
    const std::size_t newAt = renames.names.size();
    appendText(renames.names, newPath.name);
    rename.newLength = static_cast<std::uint16_t>(renames.names.size() - newAt);
    if (!record->temporaryPath.empty()) {
      const SplitPath temporaryPath = splitPath(record->temporaryPath);
      if (temporaryPath.folder != renames.folder) return false;
      const std::size_t temporaryAt = renames.names.size();
      appendText(renames.names, temporaryPath.name);
      rename.temporaryLength = static_cast<std::uint16_t>(renames.names.size() - temporaryAt);
      rename.cycleFiles = static_cast<std::uint32_t>(record->cycleFiles);
    }
    renames.renames.push_back(rename);
  }
  return !reader.failed() && renames.renames.size() == folder.count;
}

bool placeFolder(FileSystem& fileSystem, JournalFile& file, const RecordedRun& run, const RunFolder& folder,
                 FolderRenames& renames) {
  if (!readFolder(file, run, folder, renames)) return false;

  std::vector<KeyAt> keys;
  // Three slots a rename: its old name, its new name and, for a t record, its temporary name.
  keys.reserve(2 * renames.renames.size());
  Text key;
  for (std::size_t i = 0; i < renames.renames.size(); ++i) {
    const FolderRenames::Rename& rename = renames.renames[i];
    fileSystem.names().nameKeyInto(renames.oldName(rename), key);
    keys.push_back(KeyAt::of(hashOf(key), static_cast<std::uint32_t>(3 * i)));
    fileSystem.names().nameKeyInto(renames.newName(rename), key);
    keys.push_back(KeyAt::of(hashOf(key), static_cast<std::uint32_t>(3 * i + 1)));
    if (rename.temporaryLength == 0) continue;
    fileSystem.names().nameKeyInto(renames.temporaryName(rename), key);
    keys.push_back(KeyAt::of(hashOf(key), static_cast<std::uint32_t>(3 * i + 2)));
  }
  std::sort(keys.begin(), keys.end());

  if (std::unique_ptr<FolderListing> listing = fileSystem.openListing(renames.folder)) {
    ListingEntry listed;
    Text recordKey;
    while (listing->next(listed)) {
      if (listed.name == u"." || listed.name == u".." || !listed.representable) continue;
      fileSystem.names().nameKeyInto(listed.name, key);
      const KeyAt wanted = KeyAt::of(hashOf(key), 0);
      auto candidate = std::lower_bound(keys.begin(), keys.end(), wanted);
      // The renames that leave and take the entry's name: one of each at most, sources and
      // targets being unique.
      FolderRenames::Rename* leaving = nullptr;
      FolderRenames::Rename* taking = nullptr;
      for (; candidate != keys.end() && candidate->sameHash(wanted); ++candidate) {
        const std::size_t index = candidate->slot / 3;
        const std::uint32_t which = candidate->slot % 3;
        const bool isNew = which == 1;
        FolderRenames::Rename& rename = renames.renames[index];
        const Text name = which == 2 ? renames.temporaryName(rename) : isNew ? renames.newName(rename) : renames.oldName(rename);
        fileSystem.names().nameKeyInto(name, recordKey);
        if (recordKey != key) continue;
        const bool isFile = recognises(rename.identity, listed.identity);
        if (which == 2) {
          rename.atTemporary = rename.atTemporary || isFile;
        } else if (!isNew && !rename.listedAtOld) {
          rename.listedAtOld = true;
          rename.oldIsFile = isFile;
          rename.spelledNew = listed.name == renames.newName(rename);
          leaving = &rename;
        } else if (isNew && !rename.listedAtNew) {
          rename.listedAtNew = true;
          rename.newIsFile = isFile;
          taking = &rename;
        }
      }
      // A name one rename of the run leaves and another takes, held by the file of the other:
      // walked back, or gone on with, in order, the other moves out of the way first.
      if (leaving && taking && leaving != taking) {
        leaving->oldHeldByRun = recognises(taking->identity, listed.identity);
        taking->newHeldByRun = recognises(leaving->identity, listed.identity);
      }
    }
  }
  keys = {};
  Text newKey;
  for (FolderRenames::Rename& rename : renames.renames) {
    fileSystem.names().nameKeyInto(renames.oldName(rename), key);
    fileSystem.names().nameKeyInto(renames.newName(rename), newKey);
    if (key == newKey) {
      // One entry under two spellings (a change of letter case): its spelling tells, or the
      // file is at the temporary name the change went through where the volume kept the old.
      if (!rename.listedAtOld || !rename.oldIsFile) {
        rename.now = rename.atTemporary ? FileNow::AtTemporary : FileNow::Gone;
        rename.oldNameTaken = rename.listedAtOld;
        rename.newNameTaken = rename.listedAtOld;
        continue;
      }
      rename.now = rename.spelledNew ? FileNow::AtNewName : FileNow::AtOldName;
      continue;
    }
    // At both names (a hard link, or two files the identity cannot tell apart): not provably
    // renamed, so never moved.
    const bool fileAtOld = rename.listedAtOld && rename.oldIsFile;
    const bool fileAtNew = rename.listedAtNew && rename.newIsFile;
    rename.now = fileAtOld   ? FileNow::AtOldName
                 : fileAtNew ? FileNow::AtNewName
                 : rename.atTemporary ? FileNow::AtTemporary
                                      : FileNow::Gone;
    rename.oldNameTaken = rename.listedAtOld && !fileAtOld && !rename.oldHeldByRun;
    rename.newNameTaken = rename.listedAtNew && !fileAtNew && !rename.newHeldByRun;
  }
  return true;
}

std::optional<std::uint64_t> untrustedNewestRun(FileSystem& fileSystem, JournalFile& file,
                                                const JournalSummary& summary) {
  // Offset 0 is an answer here, the first line, so a caller must test whether the optional holds a
  // value and not the value itself.
  if (summary.status == JournalStatus::Damaged) return 0;
  const JournalEntry* newest = summary.newestRun();
  if (!newest || summary.isUndone(*newest)) return std::nullopt;
  if (newest->damagedAt) return newest->damagedAt;
  if (!summary.isCutShort(*newest)) return std::nullopt;
  RecordedRun run;
  bool readable = true;
  if (const std::optional<RecordProblem> problem = readRecordedRun(fileSystem, file, summary, *newest, run, readable)) {
    return problem->offset;
  }
  return std::nullopt;
}

}  // namespace orvalis::journal
