// --dry-run's lines read back by a parser of their quoting rule: however a name is made (tabs,
// line breaks, other control characters, a leading double quote), each planned rename is one
// line of two fields that give back the names exactly, and every other field is as it was.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "cli/plan_printer.h"
#include "cli_support.h"
#include "temp_folder.h"

namespace orvalis::testing {
namespace {

using Fields = std::vector<std::string>;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One line's fields: split at tabs; a field beginning with a double quote runs to the closing
// one, with \\ \" \t \n \r and \xHH inside. A line that breaks the rule gives {"<bad line>"}.
Fields fieldsOf(std::string_view line) {
  const Fields bad{"<bad line>"};
  Fields fields;
  std::size_t i = 0;
  while (true) {
    std::string field;
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (true) {
        if (i >= line.size()) return bad;
        const char c = line[i++];
        if (c == '"') break;
        if (c != '\\') {
          field += c;
          continue;
        }
        if (i >= line.size()) return bad;
        const char escaped = line[i++];
        switch (escaped) {
          case '\\': field += '\\'; break;
          case '"': field += '"'; break;
          case 't': field += '\t'; break;
          case 'n': field += '\n'; break;
          case 'r': field += '\r'; break;
          case 'x': {
            if (i + 2 > line.size() || hexValue(line[i]) < 0 || hexValue(line[i + 1]) < 0) return bad;
            field += static_cast<char>(hexValue(line[i]) * 16 + hexValue(line[i + 1]));
            i += 2;
            break;
          }
          default: return bad;
        }
      }
      if (i < line.size() && line[i] != '\t') return bad;
    } else {
      const std::size_t end = std::min(line.find('\t', i), line.size());
      field.assign(line.substr(i, end - i));
      i = end;
    }
    fields.push_back(field);
    if (i >= line.size()) return fields;
    ++i;  // the tab
  }
}

// Every line of the output, read back, sorted: the listing order is the file system's.
std::vector<Fields> planOf(const std::string& output) {
  std::vector<Fields> lines;
  std::size_t start = 0;
  while (start < output.size()) {
    const std::size_t end = std::min(output.find('\n', start), output.size());
    lines.push_back(fieldsOf(std::string_view(output).substr(start, end - start)));
    start = end + 1;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(PlanQuoting, EachRenameStaysOneLineOfTwoFieldsThatGiveBackTheNames) {
  TempFolder folder;
  const std::string root = folder.path();
  for (const char* name : {"IMG_\ttab", "IMG_\nline", "IMG_\rreturn", "IMG_\x01start", "IMG_\x7f", "\"IMG_quote",
                           "IMG_plain"}) {
    folder.addFile(name);
  }
  const ChildResult plan = runCli({"--folder", root, "--search", "IMG_", "--replace", "x\t", "--dry-run"});
  ASSERT_EQ(plan.exitStatus, 0) << plan.error;
  const std::string r = root + "/";
  EXPECT_EQ(planOf(plan.output), (std::vector<Fields>{
                                     {r + "\"IMG_quote", r + "\"x\tquote"},
                                     {r + "IMG_\x01start", r + "x\t\x01start"},
                                     {r + "IMG_\ttab", r + "x\t\ttab"},
                                     {r + "IMG_\nline", r + "x\t\nline"},
                                     {r + "IMG_\rreturn", r + "x\t\rreturn"},
                                     {r + "IMG_plain", r + "x\tplain"},
                                     {r + "IMG_\x7f", r + "x\t\x7f"},
                                 }));
  // Quoted only where the rule says: a quote inside a field and a plain name stay as they are.
  EXPECT_NE(plan.output.find("\n" + r + "IMG_plain\t\"" + r + "x\\tplain\"\n"), std::string::npos) << plan.output;
  EXPECT_NE(plan.output.find("\"" + r + "IMG_\\x01start\"\t\"" + r + "x\\t\\x01start\"\n"), std::string::npos);
  EXPECT_NE(plan.output.find("\"" + r + "IMG_\\x7F\"\t\"" + r + "x\\t\\x7F\"\n"), std::string::npos);
  EXPECT_NE(plan.output.find(r + "\"IMG_quote\t\"" + r + "\\\"x\\tquote\"\n"), std::string::npos);
}

TEST(PlanQuoting, AFieldBeginningWithADoubleQuoteIsQuoted) {
  // orvalis-cli makes every folder whole, so no path it prints begins with a quote; the rule
  // still holds for whatever field does.
  EXPECT_EQ(cli::planField(u"\"q\\IMG_1"), u"\"\\\"q\\\\IMG_1\"");
  EXPECT_EQ(cli::planField(u"q\"\\IMG_1"), u"q\"\\IMG_1");
}

TEST(PlanQuoting, ARelativeFolderIsPlannedRecordedAndUndoneAsTheWholePathItNames) {
  TempFolder folder;
  folder.addFile("\"q/IMG_1");
  folder.addFile("\"q/IMG_\n2");
  TempFolder elsewhere;
  char before[PATH_MAX];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(chdir(folder.path().c_str()), 0);
  const std::string journal = folder.path() + "/orvalis.journal";
  const std::vector<std::string> arguments{"--folder", "\"q/", "--search", "IMG_", "--replace", "x_", "--journal", journal};
  std::vector<std::string> dryRun = arguments;
  dryRun.push_back("--dry-run");
  const ChildResult plan = runCli(dryRun);
  const ChildResult run = runCli(arguments);
  // Undone from another working folder, where a relative path would name another folder.
  ASSERT_EQ(chdir(elsewhere.path().c_str()), 0);
  const ChildResult undoPlan = runCli({"--undo", "--dry-run", "--journal", journal});
  ASSERT_EQ(chdir(before), 0);

  const std::string q = folder.path() + "/\"q/";
  EXPECT_EQ(plan.exitStatus, 0) << plan.error;
  EXPECT_EQ(planOf(plan.output), (std::vector<Fields>{{q + "IMG_\n2", q + "x_\n2"}, {q + "IMG_1", q + "x_1"}}));
  EXPECT_NE(plan.output.find(q + "IMG_1\t" + q + "x_1\n"), std::string::npos) << plan.output;
  EXPECT_EQ(run.exitStatus, 0) << run.error;
  EXPECT_EQ(undoPlan.exitStatus, 0) << undoPlan.error;
  EXPECT_EQ(planOf(undoPlan.output), (std::vector<Fields>{{q + "x_\n2", q + "IMG_\n2"}, {q + "x_1", q + "IMG_1"}}));
}

TEST(PlanQuoting, AFolderTypedWithDotsOrDoubledSeparatorsIsPlannedRecordedAndUndoneAsItsCleanWholePath) {
  TempFolder folder;
  folder.addFile("d/IMG_1");
  folder.addFolder("d/sub");
  char before[PATH_MAX];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(chdir(folder.path().c_str()), 0);
  const std::string base = folder.path().substr(folder.path().rfind('/') + 1);
  const std::string d = folder.path() + "/d/";
  for (const std::string& typed : std::vector<std::string>{"d/./", "./d//", "d/sub/..", "../" + base + "/d", "d/sub/../../d/."}) {
    const std::string journal = folder.path() + "/orvalis.journal";
    const std::vector<std::string> arguments{"--folder", typed, "--search", "IMG_", "--replace", "x_", "--journal", journal};
    std::vector<std::string> dryRun = arguments;
    dryRun.push_back("--dry-run");
    const ChildResult plan = runCli(dryRun);
    const ChildResult run = runCli(arguments);
    const ChildResult undoPlan = runCli({"--undo", "--dry-run", "--journal", journal});
    const ChildResult undo = runCli({"--undo", "--journal", journal});
    EXPECT_EQ(plan.output, d + "IMG_1\t" + d + "x_1\n") << typed;
    EXPECT_EQ(run.exitStatus, 0) << typed << run.error;
    EXPECT_EQ(undoPlan.output, d + "x_1\t" + d + "IMG_1\n") << typed;
    // The undo names the run by the folder it worked in.
    EXPECT_NE(undo.error.find(" に " + folder.path() + "/d で行った 1 件"), std::string::npos) << typed << undo.error;
  }
  ASSERT_EQ(chdir(before), 0);
}

}  // namespace
}  // namespace orvalis::testing
