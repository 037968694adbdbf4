// A run cut short by a crash, on an in-memory volume: a new run is refused until the user
// deals with it, and keeping it as it is lets new runs go ahead while undo still reverses
// exactly the renames it made, those whose marks the crash took included.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/journal/journal_reader.h"
#include "engine/journal/keep.h"
#include "engine/journal/run_journal.h"
#include "engine/journal/undo.h"
#include "engine/messages.h"
#include "engine/rename_run.h"
#include "support/fake_file_system.h"
#include "support/memory_journal_file.h"
#include "support/recording_notifier.h"

namespace orvalis {
namespace {

using namespace testing;

// The replacement holds the search text: a second run over the half-renamed tree renames the
// finished files again (IMG_x1 becomes IMG_xx1).
const RenameRequest kRequest{u"C:\\t", u"", u"IMG_", u"IMG_x", true, false};

void buildTree(FakeFileSystem& fs) {
  fs.addFolder(u"C:\\t");
  fs.addFile(u"C:\\t\\IMG_1.jpg");
  fs.addFile(u"C:\\t\\IMG_2.jpg");
  fs.addFile(u"C:\\t\\IMG_3.jpg");
}

// Dies after `steps` changes (moves and journal writes).
struct CrashedRun {
  explicit CrashedRun(long steps) {
    buildTree(disk);
    Crash crash{steps};
    journal.crash = &crash;
    CrashingFileSystem dying(disk, crash);
    RecordingNotifier ignored;
    RunJournal runJournal(journal);
    runRename(dying, ignored, kRequest, {}, &runJournal);
    journal.crash = nullptr;
  }
  FakeFileSystem disk;
  MemoryJournalFile journal;
};

TEST(CutShortRun, IsRefusedANewRunUntilKeptAndKeptIsStillUndoneToTheTreeAsItWas) {
  FakeFileSystem untouched;
  buildTree(untouched);
  const std::string before = untouched.toString();
  int cutPoints = 0;
  for (long steps = 0; steps < 40; ++steps) {
    CrashedRun crashed(steps);
    const journal::JournalSummary summary = journal::readSummary(crashed.journal);
    const journal::JournalEntry* cut = summary.cutShortRun();
    if (!cut) continue;
    ++cutPoints;
    SCOPED_TRACE("crash after " + std::to_string(steps) + " steps");
    const std::string left = crashed.disk.toString();

    // The engine refuses the run and tells the caller which run is in the way.
    std::optional<std::uint64_t> toldOf;
    RunControl control;
    control.refusedForCutShortRun = [&](const journal::JournalEntry& run) { toldOf = run.id; };
    RecordingNotifier refused;
    {
      RunJournal again(crashed.journal);
      EXPECT_EQ(runRename(crashed.disk, refused, kRequest, control, &again), RunOutcome::Refused);
    }
    EXPECT_EQ(toldOf, std::optional<std::uint64_t>(1));
    EXPECT_TRUE(refused.shown.empty());
    EXPECT_EQ(crashed.disk.toString(), left);
    // Without a caller to ask, the refusal is a warning.
    {
      RunJournal again(crashed.journal);
      EXPECT_EQ(runRename(crashed.disk, refused, kRequest, {}, &again), RunOutcome::Refused);
    }
    EXPECT_EQ(refused.shown, std::vector<Text>{u"warning: " + Text(messages::kCutShortRunFirst)});

    RecordingNotifier notifier;
    ASSERT_EQ(keepCutShortRun(crashed.disk, notifier, crashed.journal), KeepOutcome::Kept);
    EXPECT_TRUE(notifier.shown.empty());
    EXPECT_EQ(crashed.disk.toString(), left);
    const journal::JournalSummary kept = journal::readSummary(crashed.journal);
    EXPECT_EQ(kept.cutShortRun(), nullptr);
    ASSERT_EQ(kept.entries.size(), 2u);
    EXPECT_EQ(kept.entries[1].kind, journal::EntryKind::Resume);
    EXPECT_EQ(kept.entries[1].end, journal::EndOutcome::Kept);
    EXPECT_EQ(crashed.journal.synced, crashed.journal.content.size());
    const std::size_t made = static_cast<std::size_t>(std::count(left.begin(), left.end(), 'x'));
    EXPECT_TRUE(crashed.journal.content.find("\nend\tkept\t" + std::to_string(made) + "\t") != std::string::npos)
        << crashed.journal.content;

    // Kept twice: there is nothing left to keep.
    RecordingNotifier nothing;
    EXPECT_EQ(keepCutShortRun(crashed.disk, nothing, crashed.journal), KeepOutcome::NothingToKeep);
    EXPECT_EQ(nothing.shown, std::vector<Text>{u"warning: " + Text(messages::kNothingToResume)});

    // A new run goes ahead; undo twice reverses it, then the kept run.
    {
      RunJournal next(crashed.journal);
      EXPECT_EQ(runRename(crashed.disk, notifier, kRequest, {}, &next), RunOutcome::Completed);
    }
    EXPECT_EQ(undoNewestRun(crashed.disk, notifier, crashed.journal), UndoOutcome::Undone);
    EXPECT_EQ(crashed.disk.toString(), left);
    EXPECT_EQ(undoNewestRun(crashed.disk, notifier, crashed.journal), UndoOutcome::Undone);
    EXPECT_EQ(crashed.disk.toString(), before);
  }
  EXPECT_GT(cutPoints, 2) << "crashes before, during and after the renames";
}

}  // namespace
}  // namespace orvalis
