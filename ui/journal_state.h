// What the main window keeps of its journal between jobs: whether 元に戻す has anything to act
// on, and the run cut short (the process ended in the middle of it) that the window must ask
// about before any new run.
//
// Read on the worker (run_worker.h): at the start, and again after every job.
#pragma once

#include <optional>
#include <string>

#include "engine/file_system.h"
#include "engine/journal/run_facts.h"

namespace orvalis::ui {

struct JournalState {
  bool canUndo = false;
  bool cutShort = false;
  std::optional<journal::RunFacts> cutShortRun;  // when its records can be read and trusted
};

JournalState readJournalState(FileSystem& fileSystem, const std::wstring& journalPath);

}  // namespace orvalis::ui
