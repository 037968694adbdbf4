// The table of rename rules, on the in-memory volume through the engine (with the request as
// orvalis-cli reads it) and through the real orvalis-cli on a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli_support.h"
#include "engine/photo_date/opened_file.h"
#include "engine/rename_run.h"
#include "engine/text_services.h"
#include "platform/posix/utf8_text.h"
#include "platform/posix/icu_text_services.h"
#include "rule_cases.h"
#include "support/fake_file_system.h"
#include "support/recording_notifier.h"
#include "temp_folder.h"

namespace orvalis::testing {
namespace {

// Text that fails to convert becomes "?", so a badly encoded case shows up as a wrong name in a
// comparison instead of throwing.
Text wide(const std::string& text) { return fromUtf8(text).value_or(u"?"); }

std::string narrow(TextView text) { return toUtf8(text).value_or("?"); }

// Works on its own copy, byte by byte. That is sound for UTF-8, where neither separator occurs
// inside a longer character: "d/e" becomes "d\e" for the fake volume.
std::string replaceAll(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

// The fake volume's tree in TempFolder::tree()'s form.
void collect(const FakeFileSystem& fs, const Text& folder, const std::string& prefix, std::vector<std::string>& out) {
  for (const Text& name : fs.names(folder)) {
    const Text path = folder + u"\\" + name;
    // The cast is defined only because the volumes the tests pass in are not const objects
    // themselves.
    if (const_cast<FakeFileSystem&>(fs).isDirectory(path)) {
      out.push_back(prefix + narrow(name) + "/");
      collect(fs, path, prefix + narrow(name) + "/", out);
    } else {
      out.push_back(prefix + narrow(name));
    }
  }
}

std::vector<std::string> treeOf(const FakeFileSystem& fs, const Text& root) {
  std::vector<std::string> tree;
  collect(fs, root, "", tree);
  // The walk puts a folder just before its contents, which is not sorted order: "a.txt" sorts
  // before "a/", since '.' comes before '/'.
  std::sort(tree.begin(), tree.end());
  return tree;
}

// What the file at the path holds, as text; "(none)" when nothing opens there.
std::string contentsOf(FakeFileSystem& fs, const Text& path) {
  const std::unique_ptr<OpenedFile> file = fs.openFile(path);
  if (!file) return "(none)";
  std::string bytes(static_cast<std::size_t>(file->size()), '\0');
  // Cut to the bytes really read, so a short read gives a shorter text, not one padded with zeros.
  bytes.resize(file->read(0, std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size())));
  return bytes;
}

std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "(none)";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Holds no state: each case builds its own volume or folder, so cases can run in any order.
class RuleTableTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleTableTest, GivesItsNamesOrItsRefusalOnTheInMemoryVolume) {
  const RuleCase& c = GetParam();
  FakeFileSystem fs;
  const Text root = u"C:\\r";
  fs.addFolder(root);
  for (const std::string& name : c.names) {
    // Each '/' ends a parent folder, outermost first: "a/b/c" adds "a", then "a\b". Names that
    // share a folder add it once.
    for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
      const Text folder = root + u"\\" + wide(replaceAll(name.substr(0, slash), '/', '\\'));
      if (!fs.exists(folder)) fs.addFolder(folder);
    }
    const Text path = root + u"\\" + wide(replaceAll(name, '/', '\\'));
    fs.addFile(path);
    // The file holds its original name, so its contents still tell which file it was after the
    // rename.
    fs.setContents(path, std::vector<std::uint8_t>(name.begin(), name.end()));
  }
  std::vector<Text> arguments{u"--folder", root};
  for (const std::string& option : c.options) arguments.push_back(wide(option));
  const cli::ParseResult parsed = cli::parseCommandLine(arguments);
  ASSERT_EQ(parsed.outcome, cli::ParseOutcome::Run) << narrow(parsed.problem);

  const std::unique_ptr<TextServices> services = makePlatformTextServices();
  RecordingNotifier notifier;
  RunControl control;
  // control keeps a plain pointer, so services has to outlive the run.
  control.textServices = services.get();
  const RunOutcome outcome = runRename(fs, notifier, parsed.commandLine.request, control);
  if (c.refusal.empty()) {
    EXPECT_EQ(outcome, RunOutcome::Completed);
    EXPECT_EQ(treeOf(fs, root), sortedTree(c.expected)) << fs;
  } else {
    EXPECT_EQ(outcome, RunOutcome::Refused);
    Text refusal = u"warning: " + wide(c.refusal);
    if (!c.refusedName.empty()) refusal += u"\n" + root + u"\\" + wide(c.refusedName);
    // front() on an empty list is undefined, so the test stops here if nothing was shown.
    ASSERT_FALSE(notifier.shown.empty());
    EXPECT_EQ(notifier.shown.front(), refusal);
    EXPECT_EQ(treeOf(fs, root), sortedTree(c.names)) << fs;
  }
  const std::vector<std::string>& after = c.refusal.empty() ? c.expected : c.names;
  // The two lists are paired by index, so expected gives the new names in the order of names; only
  // the tree comparisons sort.
  ASSERT_EQ(after.size(), c.names.size());
  for (std::size_t file = 0; file < c.names.size(); ++file) {
    // Catches what the tree cannot: if "a" and "b" should swap names, the tree looks the same when
    // nothing moved, but "b" must now hold "a".
    EXPECT_EQ(contentsOf(fs, root + u"\\" + wide(replaceAll(after[file], '/', '\\'))), c.names[file]) << after[file];
  }
}

TEST_P(RuleTableTest, GivesItsNamesOrItsRefusalThroughOrvalisCli) {
  const RuleCase& c = GetParam();
  TempFolder folder;
  for (const std::string& name : c.names) folder.addFile(name);
  std::vector<std::string> arguments{"--folder", folder.path(), "--no-journal"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  const ChildResult result = runCli(arguments);
  if (c.refusal.empty()) {
    EXPECT_EQ(result.exitStatus, 0) << result.error;
    EXPECT_EQ(folder.tree(), sortedTree(c.expected));
  } else {
    EXPECT_EQ(result.exitStatus, 1);
    // Standard error is compared whole, without the "warning: " prefix of the in-memory notifier,
    // so any extra line fails the case.
    std::string refusal = c.refusal + "\n";
    if (!c.refusedName.empty()) refusal += folder.path() + "/" + c.refusedName + "\n";
    EXPECT_EQ(result.error, refusal);
    EXPECT_EQ(folder.tree(), sortedTree(c.names));
  }
  // TempFolder makes each file holding its own path.
  const std::vector<std::string>& after = c.refusal.empty() ? c.expected : c.names;
  ASSERT_EQ(after.size(), c.names.size());
  for (std::size_t file = 0; file < c.names.size(); ++file) {
    EXPECT_EQ(contentsOf(folder.path() + "/" + after[file]), c.names[file]) << after[file];
  }
}

TEST(RuleDryRun, AMatchTooComplexIsARefusedLineAndEndsThePlan) {
  TempFolder folder;
  // With no "c" in the name the pattern cannot match, yet 60 letters split into ones and twos in
  // about 2.5 trillion ways, for one group alone.
  const std::string name(60, 'a');
  folder.addFile(name);
  // Boost gives up after six million states: about 50 ms in a release build, a second or so in
  // this sanitized debug one, longer on a busy machine; the time-out is only for a hang.
  const ChildResult result = runChild(
      kCli, {"--folder", folder.path(), "--regex", "--search", "(a|aa)*(a|aa)*(a|aa)*c", "--replace", "x", "--dry-run"},
      100000);
  ASSERT_TRUE(result.finished) << "orvalis-cli overran its time-out";
  EXPECT_EQ(result.exitStatus, 1);
  // The refusal is a line of the plan on standard output, while the message for the user goes to
  // standard error.
  EXPECT_EQ(result.output, "refused\tcomplex\t" + folder.path() + "/" + name + "\n");
  EXPECT_EQ(result.error, "正規表現の照合が複雑すぎるため実行できません。\n" + folder.path() + "/" + name + "\n");
}

// The title becomes part of the test's name, so GoogleTest needs it unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, RuleTableTest, ::testing::ValuesIn(ruleCases()),
                         [](const ::testing::TestParamInfo<RuleCase>& info) { return info.param.title; });

}  // namespace
}  // namespace orvalis::testing
