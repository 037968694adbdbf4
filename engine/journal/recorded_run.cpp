#include "recorded_run.h"

#include <unordered_map>

#include "engine/messages.h"
#include "engine/path_join.h"

namespace orvalis::journal {

namespace {

bool insideRunFolder(TextView folder, TextView runFolder) {
  if (folder == runFolder) return true;
  // The run's own joins put one "\" after the folder as typed, even after a trailing one.
  return folder.size() > runFolder.size() && folder.starts_with(runFolder) && folder[runFolder.size()] == u'\\';
}

// Where one folder's names are now, as the volume matches them.
struct FolderNow {
  struct Entry {
    Text name;
    FileIdentity identity;
  };
  bool listed = false;
  std::unordered_map<Text, Entry> byKey;
};

void placeOnDisk(FileSystem& fileSystem, RecordedRename& rename, FolderNow& folder) {
  const SplitPath oldPath = splitPath(rename.record.oldPath);
  const SplitPath newPath = splitPath(rename.record.newPath);
  const Text oldKey = fileSystem.nameKey(oldPath.name);
  const Text newKey = fileSystem.nameKey(newPath.name);
  const auto atOld = folder.byKey.find(oldKey);
  const auto atNew = folder.byKey.find(newKey);
  const FileIdentity& identity = rename.record.identity;
  if (oldKey == newKey) {
    // One entry under two spellings (a change of letter case): its spelling tells.
    if (atOld == folder.byKey.end() || !recognises(identity, atOld->second.identity)) {
      rename.now = FileNow::Gone;
      rename.oldNameTaken = atOld != folder.byKey.end();
      return;
    }
    rename.now = atOld->second.name == newPath.name ? FileNow::AtNewName : FileNow::AtOldName;
    return;
  }
  const bool fileAtOld = atOld != folder.byKey.end() && recognises(identity, atOld->second.identity);
  const bool fileAtNew = atNew != folder.byKey.end() && recognises(identity, atNew->second.identity);
  // At both names (a hard link, or two files the identity cannot tell apart): not provably
  // renamed, so never moved.
  rename.now = fileAtOld ? FileNow::AtOldName : fileAtNew ? FileNow::AtNewName : FileNow::Gone;
  rename.oldNameTaken = atOld != folder.byKey.end() && !fileAtOld;
  rename.newNameTaken = atNew != folder.byKey.end() && !fileAtNew;
}

}  // namespace

std::optional<RecordedRun> loadRecordedRun(FileSystem& fileSystem, Notifier& notifier, JournalFile& file,
                                           JournalSummary& summary, RunChoice choice,
                                           TextView nothingMessage, bool& nothingToDo,
                                           RunProgress* progress) {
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
  if (choice == RunChoice::NewestNotUndone) {
    entry = summary.newestRunNotUndone();
  } else {
    entry = summary.cutShortRun();
  }
  if (!entry) {
    nothingToDo = true;
    notifier.showWarning(Text(nothingMessage));
    return std::nullopt;
  }
  if (entry->damagedLine) {
    notifier.showWarning(messages::journalDamagedMessage(*entry->damagedLine));
    return std::nullopt;
  }

  RunRenames read = readRunRenames(file, *entry);
  if (!read.readable) {
    notifier.showWarning(Text(messages::kJournalUnreadable));
    return std::nullopt;
  }
  if (read.damagedLine) {
    notifier.showWarning(messages::journalDamagedMessage(*read.damagedLine));
    return std::nullopt;
  }

  RecordedRun run;
  run.entry = entry;
  run.cutShort = summary.isCutShort(*entry);
  run.renames.reserve(read.renames.size());
  for (PlannedRename& record : read.renames) {
    const SplitPath oldPath = splitPath(record.oldPath);
    const SplitPath newPath = splitPath(record.newPath);
    if (oldPath.folder != newPath.folder || !insideRunFolder(oldPath.folder, entry->request.folder) ||
        !fileSystem.acceptsName(oldPath.name) || !fileSystem.acceptsName(newPath.name)) {
      notifier.showWarning(messages::journalUntrustedMessage(record.line));
      return std::nullopt;
    }
    run.renames.push_back({std::move(record)});
  }
  read.renames = {};

  // A run's renames come folder by folder: each folder is listed when its first rename comes up,
  // and only one folder's names are held at a time. A folder whose renames come in two runs
  // (the rename pass found it changed) is listed again, which finds it as it was: nothing has
  // moved since.
  Text listedFolder;
  FolderNow folder;
  for (RecordedRename& rename : run.renames) {
    const TextView folderPath = splitPath(rename.record.oldPath).folder;
    if (!folder.listed || folderPath != listedFolder) {
      listedFolder.assign(folderPath);
      folder = FolderNow{};
      folder.listed = true;
      if (std::unique_ptr<FolderListing> listing = fileSystem.openListing(listedFolder)) {
        ListingEntry listed;
        while (listing->next(listed)) {
          if (listed.name == u"." || listed.name == u".." || !listed.representable) continue;
          Text key = fileSystem.nameKey(listed.name);
          folder.byKey.emplace(std::move(key), FolderNow::Entry{std::move(listed.name), listed.identity});
        }
      }
    }
    placeOnDisk(fileSystem, rename, folder);
    if (progress) progress->checking(static_cast<std::size_t>(&rename - run.renames.data()) + 1);
  }
  return run;
}

}  // namespace orvalis::journal
