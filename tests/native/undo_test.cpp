// Undo's rules on an in-memory volume: checked first and all or nothing, never a file it cannot
// trust, older runs walked back newest first, and a journal that is damaged, cut, newer or
// edited by hand never moves anything it should not.
#include "engine/journal/undo.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "engine/journal/journal_reader.h"
#include "engine/journal/journal_format.h"
#include "engine/journal/recorded_run.h"
#include "engine/journal/run_journal.h"
#include "engine/messages.h"
#include "engine/rename_run.h"
#include "case_name.h"
#include "support/fake_file_system.h"
#include "support/memory_journal_file.h"
#include "support/recording_notifier.h"

namespace orvalis {
namespace {

using namespace testing;
using Names = std::vector<Text>;

// The volume, the journal and the notifier live as long as one test, so what a run leaves in them
// is what the next run or undo meets. A test can change the files or the journal's text between
// the two calls, as if something had happened while the program was closed.
class UndoTest : public ::testing::Test {
 protected:
  UndoTest() { fs.addFolder(u"C:\\t"); }

  // The RunJournal object lasts for this call only, while the journal member stays. Nothing but
  // the recorded content passes from a run to a later undo, and several runs in one test add up in
  // the same journal.
  RunOutcome run(const RenameRequest& request) {
    RunJournal runJournal(journal);
    return runRename(fs, notifier, request, {}, &runJournal);
  }
  UndoOutcome undo() { return undoNewestRun(fs, notifier, journal); }

  FakeFileSystem fs;
  MemoryJournalFile journal;
  // Messages pile up in shown in the order they came, each beginning with its kind, such as
  // "warning: " or "completion: ". Tests clear it after the run so that they compare the undo's
  // messages alone.
  RecordingNotifier notifier;
};

TEST_F(UndoTest, AnOriginalNameTakenByAnotherFileRefusesTheWholeUndo) {
  for (const char16_t* name : {u"C:\\t\\IMG_1", u"C:\\t\\IMG_2"}) fs.addFile(name);
  ASSERT_EQ(run({u"C:\\t", u"", u"IMG_", u"x_"}), RunOutcome::Completed);
  // Added after the run, because IMG_2 is free only once that file has become x_2.
  fs.addFile(u"C:\\t\\img_2");  // the original name, as the volume matches it
  // Taken after the intruding file is in place, so the comparison at the end covers the undo
  // alone. x_1 could have gone back by itself, and finding it still there is what shows that the
  // undo is all or nothing.
  const std::string before = fs.toString();
  notifier.shown.clear();

  EXPECT_EQ(undo(), UndoOutcome::Refused);
  EXPECT_EQ(notifier.shown, (std::vector<Text>{
                                u"warning: 元の名前がほかのファイルに使われているため、元に戻せません。何も変えていません。\nC:\\t\\IMG_2"}));
  EXPECT_EQ(fs.toString(), before);
}

// Three files become x_1, x_2 and x_3. One is then missing and one replaced, so only x_3 returns
// to IMG_3, and the messages must count 1 restored and 2 left. Unlike a taken original name, a
// missing or replaced file does not stop the others.
TEST_F(UndoTest, AGoneOrReplacedFileIsLeftAloneAndTheOthersAreReversed) {
  for (const char16_t* name : {u"C:\\t\\IMG_1", u"C:\\t\\IMG_2", u"C:\\t\\IMG_3"}) fs.addFile(name);
  ASSERT_EQ(run({u"C:\\t", u"", u"IMG_", u"x_"}), RunOutcome::Completed);
  fs.remove(u"C:\\t\\x_1");                             // gone
  // Removing and adding again leaves a file with the expected name but another identity, so a
  // check by name alone would wrongly move it to IMG_2.
  fs.remove(u"C:\\t\\x_2");
  fs.addFile(u"C:\\t\\x_2");                            // another file under the new name
  notifier.shown.clear();

  EXPECT_EQ(undo(), UndoOutcome::UndoneWithLeft);
  EXPECT_EQ(fs.names(u"C:\\t"), (Names{u"IMG_3", u"x_2"})) << fs;
  // x_2 is listed before x_1 because the undo takes the renames last first, and no text services
  // are given here to sort the paths.
  EXPECT_EQ(notifier.shown, (std::vector<Text>{
                                u"completion: 1 件のファイル名を元に戻しました。\n2 件は変更されていたため、そのままにしました。",
                                u"warning: 見つからないか別のファイルに変わっていたため、元に戻さなかったファイルがあります。\nC:\\t\\x_2\nC:\\t\\x_1"}));
}

TEST_F(UndoTest, RepeatedUndoWalksBackOlderRunsNewestFirstThenSaysThereIsNothingLeft) {
  fs.addFile(u"C:\\t\\IMG_1");
  fs.addFolder(u"C:\\t\\s");
  fs.addFile(u"C:\\t\\s\\IMG_2");
  // The last field, true, takes in subfolders, so s\IMG_2 is renamed too. It goes from IMG_2 to
  // A_2 and then to B_2, and the two undos must retrace those steps in the opposite order.
  ASSERT_EQ(run({u"C:\\t", u"", u"IMG_", u"A_", true}), RunOutcome::Completed);
  ASSERT_EQ(run({u"C:\\t", u"", u"A_", u"B_", true}), RunOutcome::Completed);

  EXPECT_EQ(undo(), UndoOutcome::Undone);
  EXPECT_EQ(fs.names(u"C:\\t\\s"), Names{u"A_2"});
  // The first undo must not count as the newest run here. If it did, this call would bring back
  // B_2 instead of going on to the older run and IMG_2.
  EXPECT_EQ(undo(), UndoOutcome::Undone);
  EXPECT_EQ(fs.names(u"C:\\t\\s"), Names{u"IMG_2"});
  EXPECT_EQ(fs.names(u"C:\\t"), (Names{u"IMG_1", u"s"})) << fs;
  notifier.shown.clear();
  EXPECT_EQ(undo(), UndoOutcome::NothingToUndo);
  EXPECT_EQ(notifier.shown, std::vector<Text>{u"warning: 元に戻せるリネームはありません。"});
}

TEST_F(UndoTest, TheUndoPlanIsWhatUndoThenDoes) {
  for (const char16_t* name : {u"C:\\t\\IMG_1", u"C:\\t\\IMG_2"}) fs.addFile(name);
  ASSERT_EQ(run({u"C:\\t", u"", u"IMG_", u"x_"}), RunOutcome::Completed);
  fs.remove(u"C:\\t\\x_1");
  // Taken after x_1 is removed, to show that planning reports the outcome and fills in the steps
  // without touching the volume.
  const std::string before = fs.toString();
  std::vector<UndoStep> steps;
  EXPECT_EQ(planUndo(fs, notifier, journal, steps), UndoOutcome::UndoneWithLeft);
  EXPECT_EQ(fs.toString(), before);
  // An assertion that ends the test, since the lines below index both steps.
  ASSERT_EQ(steps.size(), 2u);
  // The steps come in undo order, last rename first, so x_2 precedes x_1 although x_1 was renamed
  // first. A file that cannot go back still gets a step, which lets a caller show it.
  EXPECT_EQ(steps[0].kind, UndoStep::Kind::MoveBack);
  EXPECT_EQ(steps[0].from, u"C:\\t\\x_2");
  EXPECT_EQ(steps[0].to, u"C:\\t\\IMG_2");
  EXPECT_EQ(steps[1].kind, UndoStep::Kind::LeftAlone);
  EXPECT_EQ(steps[1].from, u"C:\\t\\x_1");
}

TEST_F(UndoTest, NamesWithLineBreaksAndTabsComeBackExactly) {
  // Line feeds and tabs are also what separates the journal's records and fields, so names must be
  // escaped there. Written raw, the old and new names of these two renames would add four line
  // feeds to the eight counted below.
  fs.addFile(u"C:\\t\\IMG_\nline");
  fs.addFile(u"C:\\t\\IMG_\ttab");
  ASSERT_EQ(run({u"C:\\t", u"", u"IMG_", u"x\r\n_"}), RunOutcome::Completed);
  // One line for each of: the version, the run, two renames, the plan's end, two marks, the end.
  EXPECT_EQ(std::count(journal.content.begin(), journal.content.end(), '\n'), 8) << journal.content;
  EXPECT_EQ(undo(), UndoOutcome::Undone);
  EXPECT_EQ(fs.names(u"C:\\t"), (Names{u"IMG_\nline", u"IMG_\ttab"})) << fs;
}

// What happens to the renamed file between the run and the undo.
enum class Since { Untouched, Edited, MadeAnew };

// The two flags are separate because the record keeps the kind of identity the volume gave during
// the run, while the undo may meet a volume that now gives the other kind. The undo has to compare
// by the kind that was recorded.
struct IdentityCase {
  const char* description;
  bool lastingIdsAtRun;   // false: the run recorded size and last-write time only
  bool lastingIdsAtUndo;
  Since since;
  bool goesBack;
};

class RecognisedFile : public UndoTest, public ::testing::WithParamInterface<IdentityCase> {};

// GoogleTest finds this overload through the parameter's namespace and shows the description in
// place of the struct's raw bytes.
void PrintTo(const IdentityCase& c, std::ostream* out) { *out << c.description; }

TEST_P(RecognisedFile, GoesBackAndAnyOtherFileAtItsNameStays) {
  const IdentityCase& c = GetParam();
  fs.addFile(u"C:\\t\\IMG_1");
  // Must be set before the run, as that is when the file's identity goes into the journal. The
  // second assignment, after the run, affects only what the undo reads from the volume.
  fs.lastingIds = c.lastingIdsAtRun;
  ASSERT_EQ(run({u"C:\\t", u"", u"IMG_", u"x_"}), RunOutcome::Completed);
  fs.lastingIds = c.lastingIdsAtUndo;
  if (c.since == Since::Edited) fs.edit(u"C:\\t\\x_1");
  if (c.since == Since::MadeAnew) fs.makeAnew(u"C:\\t\\x_1");
  notifier.shown.clear();

  if (c.goesBack) {
    EXPECT_EQ(undo(), UndoOutcome::Undone);
    EXPECT_EQ(fs.names(u"C:\\t"), Names{u"IMG_1"});
    EXPECT_EQ(notifier.shown, std::vector<Text>{u"completion: 1 件のファイル名を元に戻しました。"});
    return;
  }
  EXPECT_EQ(undo(), UndoOutcome::UndoneWithLeft);
  EXPECT_EQ(fs.names(u"C:\\t"), Names{u"x_1"});
  // The completion message appears even with a count of 0, followed by the warning that names the
  // file left behind.
  EXPECT_EQ(notifier.shown, (std::vector<Text>{
                                u"completion: 0 件のファイル名を元に戻しました。\n1 件は変更されていたため、そのままにしました。",
                                u"warning: 見つからないか別のファイルに変わっていたため、元に戻さなかったファイルがあります。\nC:\\t\\x_1"}));
}

INSTANTIATE_TEST_SUITE_P(Identities, RecognisedFile, ::testing::Values(
  IdentityCase{"an edited file on a volume whose ids persist", true, true, Since::Edited, true},
  IdentityCase{"a file made anew under the freed id", true, true, Since::MadeAnew, false},
  // Size and last-write time are all such a volume gives, and an edit changes them.
  IdentityCase{"an edited file on a volume whose ids move", false, false, Since::Edited, false},
  IdentityCase{"an untouched file on a volume whose ids move", false, false, Since::Untouched, true},
  // A record of the two numbers, as the journal's first version wrote, keeps their meaning.
  IdentityCase{"an untouched file recorded by size and time", false, true, Since::Untouched, true},
  IdentityCase{"an edited file recorded by size and time", false, true, Since::Edited, false}
), [](const ::testing::TestParamInfo<IdentityCase>& info) {
  std::string name;
  // GoogleTest allows only letters, digits and underscores in these names, so "an edited file"
  // becomes "an_edited_file". Two descriptions must not become equal this way, since names within
  // a suite have to be unique. The cast is needed because isalnum is undefined for negative char
  // values.
  for (const char c : std::string(info.param.description)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

struct BadJournalCase {
  const char* description;
  // Changes the journal's text in place, after the run has finished and before the undo reads it.
  std::function<void(std::string& journal)> edit;
  Text message;  // empty: the undo goes ahead
};

class BadJournal : public UndoTest, public ::testing::WithParamInterface<BadJournalCase> {};

void PrintTo(const BadJournalCase& c, std::ostream* out) { *out << c.description; }

TEST_P(BadJournal, NeverMovesAFileItCannotTrust) {
  fs.addFile(u"C:\\t\\IMG_1");
  fs.addFile(u"C:\\t\\IMG_2");
  // Gives the records that lead to another folder a real place to go, so their refusal comes from
  // the rule about the run's folder and not from a missing target.
  fs.addFolder(u"C:\\other");
  ASSERT_EQ(run({u"C:\\t", u"", u"IMG_", u"x_"}), RunOutcome::Completed);
  GetParam().edit(journal.content);
  const std::string before = fs.toString();
  notifier.shown.clear();

  const UndoOutcome outcome = undo();
  if (GetParam().message.empty()) {
    // On a failure this prints the first message shown, which tells why the undo did not go ahead.
    EXPECT_EQ(outcome, UndoOutcome::Undone) << printable(notifier.shown.empty() ? Text() : notifier.shown[0]);
    EXPECT_EQ(fs.names(u"C:\\t"), (Names{u"IMG_1", u"IMG_2"})) << fs;
    return;
  }
  EXPECT_EQ(outcome, UndoOutcome::Refused);
  EXPECT_EQ(notifier.shown, std::vector<Text>{u"warning: " + GetParam().message});
  // The message alone would not prove that nothing moved, so the whole volume is compared as well.
  EXPECT_EQ(fs.toString(), before);
}

// Changes the first match only, which is why callers include a neighbouring tab or line feed to
// pin down the record they mean. A text that is not found fails the test, so a change of format
// cannot turn a case into one that edits nothing. The assertion returns from this function alone,
// and it needs the void return type.
void replace(std::string& text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " in\n" << text;
  text.replace(at, from.size(), to);
}

// Sums every record again, as someone who knows the format would after editing it by hand.
void resign(std::string& journal) {
  std::string out;
  std::size_t start = 0;
  while (start < journal.size()) {
    const std::size_t end = journal.find('\n', start);
    std::string line = journal.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The version line carries no checksum, so it gets back only its line feed. Any other line
    // must hold a tab, because the part from its last tab on is taken to be the old checksum.
    if (!line.starts_with("orvalis-journal")) {
      // The old checksum is dropped unread, so a case may append a record with any filler there:
      // in "d, 1, ffffffff" the last field is cut and a computed one takes its place.
      line.erase(line.rfind('\t'));
      journal::endLine(line, 0);
    } else {
      line.push_back('\n');
    }
    out += line;
    // The last line had no line feed. Without this exit, adding 1 to npos would wrap to 0 and the
    // loop would start over.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  journal = out;
}

// A line edited by hand and summed again.
std::function<void(std::string&)> edited(std::string from, std::string to) {
  // The texts are captured by value because the returned function is called long after edited has
  // returned. Summing again matters: otherwise each of these cases would stop at the checksum and
  // never reach the rule it is meant for.
  return [from, to](std::string& j) {
    replace(j, from, to);
    resign(j);
  };
}

// The run's time made fixed, so that its line's checksum is too, and then every checksum written
// in upper case, as a tool that "tidies" hex digits would.
void upperCaseChecksums(std::string& journal) {
  // The 7 is the length of the searched text, line feed and tabs included, so time is the first
  // character of the time field. A checksum that happened to hold only decimal digits would look
  // the same in upper case, and a changing time would make that a matter of chance.
  const std::size_t time = journal.find("\nrun\t1\t") + 7;
  journal.replace(time, journal.find('\t', time) - time, "2027-01-02T03:04:05Z");
  // Has to come before the change to upper case, since it writes fresh checksums and would undo
  // that change.
  resign(journal);
  for (std::size_t end = journal.find('\n'); end != std::string::npos; end = journal.find('\n', end + 1)) {
    // A checksum is eight digits after a tab, so the tab stands nine characters before the line
    // feed. The version line has another character there and is passed over.
    if (end < 9 || journal[end - 9] != '\t') continue;
    for (std::size_t i = end - 8; i < end; ++i) journal[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(journal[i])));
  }
}

// Everything after the version line overwritten with bytes that are no records.
void randomBytesAfterTheVersionLine(std::string& journal) {
  journal = "orvalis-journal\t2\n\x8f\x01zq\tx\xff\n\xfe\xc3( 12\t\t9\n\x7f\x7f\n";
}

Text damagedAt(int line) {
  return u"元に戻すための記録の " + messages::countText(static_cast<std::size_t>(line)) +
         u" 行目が壊れているため、このリネームは元に戻せません。何も変えていません。";
}
// Kept apart from damagedAt because these records are well formed and correctly summed; they are
// refused for where they would move a file.
const Text kUntrustedThirdLine =
    u"元に戻すための記録の 3 行目は、フォルダの外へ移すか使えない名前にするものなので信用できません。何も変えていません。";

// The journal: 1 version, 2 run, 3 and 4 the renames of IMG_1 and IMG_2, 5 planned, 6 and 7
// their marks, 8 the end.
INSTANTIATE_TEST_SUITE_P(Journals, BadJournal, ::testing::Values(
  BadJournalCase{"a torn last line is no record", [](std::string& j) { j += "p\tC:\\\\t\\\\x"; }, u""},
  BadJournalCase{"a tail of NUL bytes is no record", [](std::string& j) { j += std::string(4096, '\0'); }, u""},
  BadJournalCase{"CRLF line ends read as LF", [](std::string& j) {
                   std::string crlf;
                   // The checksums are left as they were, computed without the carriage return, so
                   // this case passes only if the reader drops that character before it checks a
                   // line.
                   for (const char c : j) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
                   j = crlf; }, u""},
  BadJournalCase{"a record edited without its checksum", [](std::string& j) { replace(j, "\\IMG_1\t", "\\zz-never-was.txt\t"); },
                 damagedAt(3)},
  BadJournalCase{"a damaged line in the run", edited("\nd\t1\t", "\nd\tone\t"), damagedAt(6)},
  BadJournalCase{"a record after the end", [](std::string& j) { j += "d\t1\tffffffff\n"; resign(j); },
                 damagedAt(9)},
  BadJournalCase{"a run header whose id is not a number", edited("run\t1\t", "run\tone\t"), damagedAt(2)},
  BadJournalCase{"an old name used twice", edited("p\tC:\\\\t\\\\IMG_2", "p\tC:\\\\t\\\\IMG_1"), damagedAt(4)},
  BadJournalCase{"a new name used twice", edited("\\x_2\t", "\\x_1\t"), damagedAt(4)},
  BadJournalCase{"an old name longer than a volume allows", edited("\\IMG_1\t", "\\" + std::string(300, 'a') + "\t"),
                 damagedAt(3)},
  BadJournalCase{"an empty name", edited("\\IMG_1\t", "\\\t"), damagedAt(3)},
  BadJournalCase{"a name with a reserved character", edited("\\IMG_1\t", "\\IMG:1\t"), damagedAt(3)},
  BadJournalCase{"a name that climbs out", edited("\\IMG_1\t", "\\..\t"), damagedAt(3)},
  BadJournalCase{"a newer version", [](std::string& j) { replace(j, "orvalis-journal\t3", "orvalis-journal\t4"); },
                 u"元に戻すための記録は新しい版のプログラムが書いたもので、読めません。"},
  BadJournalCase{"version 0", [](std::string& j) { replace(j, "orvalis-journal\t3", "orvalis-journal\t0"); },
                 damagedAt(1)},
  BadJournalCase{"a version that is not a number", [](std::string& j) { replace(j, "orvalis-journal\t3", "orvalis-journal\tv3"); },
                 damagedAt(1)},
  BadJournalCase{"not a journal", [](std::string& j) { j = "garbage\n" + j; }, damagedAt(1)},
  BadJournalCase{"every checksum in upper case", upperCaseChecksums, damagedAt(2)},
  BadJournalCase{"random bytes after the version line", randomBytesAfterTheVersionLine, damagedAt(2)},
  BadJournalCase{"a rename to the name it had", edited("\tC:\\\\t\\\\x_1\t", "\tC:\\\\t\\\\IMG_1\t"), damagedAt(3)},
  BadJournalCase{"a planned count that is not the number of renames before it", edited("\nplanned\t2\t", "\nplanned\t3\t"),
                 damagedAt(5)},
  BadJournalCase{"a mark above the planned count", edited("\nd\t2\t", "\nd\t3\t"), damagedAt(7)},
  BadJournalCase{"a rename recorded after the plan was complete",
                 [](std::string& j) { replace(j, "\nd\t1\t", "\np\tC:\\\\t\\\\a\tC:\\\\t\\\\b\t1:1\t0\nd\t1\t"); resign(j); },
                 damagedAt(6)},
  // The run's process ended before its last mark and its end: the disk says what was made.
  BadJournalCase{"fewer marks than planned is a run cut short",
                 [](std::string& j) { j.erase(j.find("\nd\t2\t") + 1); }, u""},
  BadJournalCase{"a new path in another folder", edited("\tC:\\\\t\\\\x_1\t", "\tC:\\\\other\\\\x_1\t"),
                 kUntrustedThirdLine},
  BadJournalCase{"a path outside the run's folder",
                 edited("p\tC:\\\\t\\\\IMG_1\tC:\\\\t\\\\x_1", "p\tC:\\\\other\\\\IMG_1\tC:\\\\other\\\\x_1"),
                 kUntrustedThirdLine}
), testing_support::CaseName{});

// Why the reader finds the first damaged record of the run undo would act on, as the tests and
// whoever opens the journal at the line the message names need to know.
journal::Damage damageFound(FileSystem& fs, MemoryJournalFile& journal) {
  const journal::JournalSummary summary = journal::readSummary(journal);
  const journal::JournalEntry* run = summary.newestRunNotUndone();
  if (run == nullptr) return journal::Damage::Field;
  // The summary already notices some damage. Only when it found none are the run's records read in
  // full, which is where the remaining problems come to light.
  if (run->damagedAt) return run->damage;
  journal::RecordedRun recorded;
  bool readable = false;
  const std::optional<journal::RecordProblem> problem =
      journal::readRecordedRun(fs, journal, summary, *run, recorded, readable);
  return problem ? problem->why : journal::Damage::Field;
}

TEST_F(UndoTest, TheReaderSaysWhyARecordIsDamaged) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> edit;
    journal::Damage why;
  };
  // The first two cases break the checksum itself. Most others are summed again and so get past
  // it: a number that cannot be read gives Field, a record or count that does not fit where it
  // stands gives Place, and a clash of names gives Name.
  const Case cases[] = {
      {"a record edited without its checksum", [](std::string& j) { replace(j, "\\IMG_1\t", "\\zz.txt\t"); },
       journal::Damage::Checksum},
      {"every checksum in upper case", upperCaseChecksums, journal::Damage::Checksum},
      {"a mark whose number is no number", edited("\nd\t1\t", "\nd\tone\t"), journal::Damage::Field},
      {"a record after the end", [](std::string& j) { j += "d\t1\tffffffff\n"; resign(j); }, journal::Damage::Place},
      {"a planned count that is not the number of renames before it", edited("\nplanned\t2\t", "\nplanned\t3\t"),
       journal::Damage::Place},
      {"a mark above the planned count", edited("\nd\t2\t", "\nd\t3\t"), journal::Damage::Place},
      {"random bytes after the version line", randomBytesAfterTheVersionLine, journal::Damage::Place},
      {"an old name used twice", edited("p\tC:\\\\t\\\\IMG_2", "p\tC:\\\\t\\\\IMG_1"), journal::Damage::Name},
      {"a rename to the name it had", edited("\tC:\\\\t\\\\x_1\t", "\tC:\\\\t\\\\IMG_1\t"), journal::Damage::Name},
  };
  fs.addFile(u"C:\\t\\IMG_1");
  fs.addFile(u"C:\\t\\IMG_2");
  ASSERT_EQ(run({u"C:\\t", u"", u"IMG_", u"x_"}), RunOutcome::Completed);
  const std::string written = journal.content;
  for (const Case& c : cases) {
    // Each case starts from the journal as the run wrote it, so edits do not add up. One run is
    // enough for all of them because the files are not moved back in between.
    journal.content = written;
    c.edit(journal.content);
    EXPECT_EQ(damageFound(fs, journal), c.why) << c.what;
  }
}

TEST_F(UndoTest, AVersionOneJournalIsStillUndoneAndRewrittenOnceAsVersionThree) {
  fs.addFile(u"C:\\t\\IMG_1");
  fs.addFile(u"C:\\t\\IMG_2");
  ASSERT_EQ(run({u"C:\\t", u"", u"IMG_", u"x_"}), RunOutcome::Completed);
  // As the previous version wrote it: no checksums, no entry length in the end record.
  std::string versionOne;
  std::size_t start = 0;
  // Works on complete lines only; each ends in a line feed, which is put back when the line is
  // added to versionOne.
  for (std::size_t end; (end = journal.content.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = journal.content.substr(start, end - start);
    if (line.starts_with("orvalis-journal")) {
      line = "orvalis-journal\t1";
    } else {
      line.erase(line.rfind('\t'));
      // The checksum is gone by now, so the end record's last field is the entry length. The order
      // matters: the same erase run first would remove the checksum instead.
      if (line.starts_with("end\t")) line.erase(line.rfind('\t'));
    }
    versionOne += line + "\n";
  }
  journal.content = versionOne;
  ASSERT_TRUE(journal.content.starts_with("orvalis-journal\t1\nrun\t1\t")) << journal.content;

  EXPECT_EQ(undo(), UndoOutcome::Undone);
  EXPECT_EQ(fs.names(u"C:\\t"), (Names{u"IMG_1", u"IMG_2"})) << fs;
  // One replacement means the older journal was converted as a whole a single time.
  EXPECT_EQ(journal.replaced, 1);
  EXPECT_TRUE(journal.content.starts_with("orvalis-journal\t3\nrun\t1\t")) << journal.content;
  // Two entries are expected: the run, and the one the undo added. The run must still be readable
  // after the conversion and count as undone, which is why the second undo finds nothing left.
  const journal::JournalSummary summary = journal::readSummary(journal, journal::Reach::Everything);
  ASSERT_EQ(summary.entries.size(), 2u);
  EXPECT_FALSE(summary.entries[0].damagedAt.has_value());
  EXPECT_TRUE(summary.isUndone(summary.entries[0]));
  notifier.shown.clear();
  EXPECT_EQ(undo(), UndoOutcome::NothingToUndo);
}

TEST_F(UndoTest, AVersionTwoJournalIsStillUndoneAndRewrittenOnceAsVersionThreeWithItsLinesAsTheyWere) {
  fs.addFile(u"C:\\t\\IMG_1");
  ASSERT_EQ(run({u"C:\\t", u"", u"IMG_", u"x_"}), RunOutcome::Completed);
  // Version 2 wrote the same lines as version 3 does for a run without a temporary name.
  const std::string records = journal.content.substr(journal.content.find('\n'));
  journal.content = "orvalis-journal\t2" + records;

  EXPECT_EQ(undo(), UndoOutcome::Undone);
  EXPECT_EQ(fs.names(u"C:\\t"), Names{u"IMG_1"}) << fs;
  EXPECT_EQ(journal.replaced, 1);
  // Only the version line may change here. The old records must follow it byte for byte, while
  // whatever the undo appends after them is not compared.
  EXPECT_TRUE(journal.content.starts_with("orvalis-journal\t3" + records)) << journal.content;
}

TEST_F(UndoTest, AJournalThatCannotBeReadOrWrittenMovesNothing) {
  fs.addFile(u"C:\\t\\IMG_1");
  ASSERT_EQ(run({u"C:\\t", u"", u"IMG_", u"x_"}), RunOutcome::Completed);
  const std::string before = fs.toString();
  notifier.shown.clear();
  journal.failReads = true;
  EXPECT_EQ(undo(), UndoOutcome::Refused);
  journal.failReads = false;
  // Now the journal can be read, so the undo knows what it would move, yet it still has to refuse.
  // That holds only if the failed write comes to light before the first file is moved.
  journal.failWrites = true;
  EXPECT_EQ(undo(), UndoOutcome::Refused);
  // The notifier is not cleared between the two attempts, so both warnings are expected, the
  // reading failure first.
  EXPECT_EQ(notifier.shown, (std::vector<Text>{u"warning: 元に戻すための記録を読めません。",
                                               u"warning: 元に戻すための記録を書けません。"}));
  EXPECT_EQ(fs.toString(), before);
}

}  // namespace
}  // namespace orvalis
