#include "ui/journal_state.h"

#include "engine/journal/journal_reader.h"
#include "platform/win32/win32_journal_file.h"

namespace orvalis::ui {

JournalState readJournalState(FileSystem& fileSystem, const std::wstring& journalPath) {
  Win32JournalFile file(journalPath);
  const journal::JournalSummary summary = journal::readSummary(file);
  JournalState state;
  // A journal that cannot be read, or was written by a newer version, may still hold runs:
  // undo is offered so that it can say why it cannot act, rather than staying silently grey.
  if (summary.status != journal::JournalStatus::Readable) {
    state.canUndo = true;
    return state;
  }
  state.canUndo = summary.newestRunNotUndone() != nullptr;
  state.cutShort = summary.cutShortRun() != nullptr;
  if (state.cutShort) state.cutShortRun = journal::describeCutShortRun(fileSystem, file);
  return state;
}

}  // namespace orvalis::ui
