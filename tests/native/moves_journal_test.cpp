// Jobs whose new names are names their own files leave, run through the journal on an in-memory
// volume: made in an order in which every rename finds its new name free, and, killed after
// any single step, undone to every old name or resumed to every new one, each file keeping
// its identity.
#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "case_name.h"
#include "engine/journal/resume.h"
#include "engine/journal/run_journal.h"
#include "engine/journal/undo.h"
#include "engine/rename_run.h"
#include "support/fake_file_system.h"
#include "support/memory_journal_file.h"
#include "support/recording_notifier.h"
#include "support/test_text_services.h"

namespace orvalis {

// A file's identity in a failure's output: the fake volume's file id is enough to tell files apart.
void PrintTo(const FileIdentity& identity, std::ostream* out) { *out << "#" << identity.index; }

namespace {

using namespace testing;

const Text kFolder = u"C:\\t";

struct MovesJob {
  const char* description;
  std::vector<Text> names;  // the folder's files, in the order they are made
  RenameRequest request;    // its folder is kFolder
  std::vector<std::pair<Text, Text>> renamed;  // old name, new name: the rest stay
};

void PrintTo(const MovesJob& job, std::ostream* out) { *out << job.description; }

RenameRequest numbering(Text search, Text replacement, std::uint64_t start) {
  RenameRequest request{kFolder, u"", std::move(search), std::move(replacement)};
  request.regexOn = true;
  request.numbering.on = true;
  request.numbering.start = start;
  return request;
}

RenameRequest regex(Text search, Text replacement) {
  RenameRequest request{kFolder, u"", std::move(search), std::move(replacement)};
  request.regexOn = true;
  return request;
}

using Files = std::map<Text, FileIdentity>;

Files filesIn(FakeFileSystem& fs) {
  Files files;
  auto listing = fs.openListing(kFolder);
  ListingEntry entry;
  while (listing->next(entry)) {
    if (entry.name != u"." && entry.name != u"..") files[entry.name] = entry.identity;
  }
  return files;
}

class MovesJobTest : public ::testing::TestWithParam<MovesJob> {
 protected:
  void build(FakeFileSystem& fs) const {
    fs.addFolder(kFolder);
    for (const Text& name : GetParam().names) fs.addFile(kFolder + u"\\" + name);
  }
  // The files once the job is done: each renamed file's identity under its new name.
  Files planned() const {
    FakeFileSystem fs;
    build(fs);
    Files before = filesIn(fs);
    Files after = before;
    for (const auto& [name, newName] : GetParam().renamed) after.erase(name);
    for (const auto& [name, newName] : GetParam().renamed) after[newName] = before[name];
    return after;
  }
  RunControl control() const {
    RunControl control;
    control.textServices = &testTextServices();
    return control;
  }
};

TEST_P(MovesJobTest, RenamesEveryFileIntoANameItsFilesLeaveAndUndoesIt) {
  FakeFileSystem fs;
  build(fs);
  const Files before = filesIn(fs);
  MemoryJournalFile journal;
  RecordingNotifier notifier;
  RunJournal runJournal(journal);
  ASSERT_EQ(runRename(fs, notifier, GetParam().request, control(), &runJournal), RunOutcome::Completed) << fs;
  EXPECT_EQ(filesIn(fs), planned());
  ASSERT_EQ(undoNewestRun(fs, notifier, journal, control()), UndoOutcome::Undone) << fs;
  EXPECT_EQ(filesIn(fs), before);
}

TEST_P(MovesJobTest, KilledAfterAnySingleStepIsUndoneToEveryOldNameOrResumedToEveryNewOne) {
  FakeFileSystem fresh;
  build(fresh);
  const Files before = filesIn(fresh);
  const Files after = planned();
  for (long steps = 0;; ++steps) {
    SCOPED_TRACE("killed after " + std::to_string(steps) + " steps");
    bool crashed = false;
    for (const bool undo : {true, false}) {
      FakeFileSystem disk;
      build(disk);
      MemoryJournalFile journal;
      {
        Crash crash{steps};
        journal.crash = &crash;
        CrashingFileSystem dying(disk, crash);
        RecordingNotifier ignored;
        RunJournal runJournal(journal);
        runRename(dying, ignored, GetParam().request, control(), &runJournal);
        crashed = crash.crashed;
        journal.crash = nullptr;
      }
      RecordingNotifier notifier;
      if (undo) {
        const UndoOutcome undone = undoNewestRun(disk, notifier, journal, control());
        EXPECT_TRUE(undone == UndoOutcome::Undone || undone == UndoOutcome::NothingToUndo) << disk;
        EXPECT_EQ(filesIn(disk), before);
      } else if (crashed) {
        const RunOutcome resumed = resumeCutShortRun(disk, notifier, journal, control());
        // A kill before the plan was whole leaves nothing renamed and nothing to resume.
        EXPECT_EQ(filesIn(disk), resumed == RunOutcome::Refused ? before : after) << disk;
      }
    }
    if (!crashed) break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, MovesJobTest,
    ::testing::Values(
        MovesJob{"a shift up by one",
                 {u"f_1.jpg", u"f_2.jpg", u"f_3.jpg", u"f_4.jpg"},
                 numbering(u"^f_\\d+", u"f_{n}", 2),
                 {{u"f_1.jpg", u"f_2.jpg"}, {u"f_2.jpg", u"f_3.jpg"}, {u"f_3.jpg", u"f_4.jpg"}, {u"f_4.jpg", u"f_5.jpg"}}},
        MovesJob{"a shift down by one",
                 {u"f_2.jpg", u"f_3.jpg", u"f_4.jpg"},
                 numbering(u"^f_\\d+", u"f_{n}", 1),
                 {{u"f_2.jpg", u"f_1.jpg"}, {u"f_3.jpg", u"f_2.jpg"}, {u"f_4.jpg", u"f_3.jpg"}}},
        MovesJob{"gaps closed in place",
                 {u"1.jpg", u"2.jpg", u"4.jpg", u"7.jpg", u"9.jpg"},
                 numbering(u"^\\d+", u"{n}", 1),
                 {{u"4.jpg", u"3.jpg"}, {u"7.jpg", u"4.jpg"}, {u"9.jpg", u"5.jpg"}}},
        MovesJob{"a chain of names that grow",
                 {u"a", u"ab", u"abb"},
                 regex(u"^a", u"ab"),
                 {{u"a", u"ab"}, {u"ab", u"abb"}, {u"abb", u"abbb"}}}),
    testing_support::CaseName{});

}  // namespace
}  // namespace orvalis
