// orvalis-cli making a swap and a rotation on a real folder: the dry run's lines in the order
// the run makes its steps, the run through POSIX's renames that never replace, and its undo.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cli_support.h"
#include "temp_folder.h"

namespace orvalis::testing {
namespace {

// The dry run's lines, the temporary name's run mark (which follows the clock) made "*".
std::vector<std::string> linesWithoutMark(const std::string& output, const std::string& folder) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = output.substr(start, end - start);
    for (std::size_t at; (at = line.find(folder)) != std::string::npos;) line.replace(at, folder.size(), "D");
    const std::size_t mark = line.find("~orvalis-");
    if (mark != std::string::npos) {
      const std::size_t dash = line.find('-', mark + 9);
      line.replace(mark + 9, dash - (mark + 9), "*");
    }
    lines.push_back(line);
  }
  return lines;
}

TEST(CliMoves, DryRunPrintsACyclesStepsInTheOrderTheRunMakesThemAndTheRunAndItsUndoFollowThem) {
  TempFolder folder;
  for (const char* name : {"a_b_c.jpg", "b_c_a.jpg", "c_a_b.jpg", "p_q_r.jpg"}) folder.addFile(name);
  const std::string journal = folder.path() + ".journal";
  const std::vector<std::string> rule{"--regex", "--search", "^(\\w)_(\\w)_(\\w)\\.", "--replace", "$2_$3_$1.",
                                      "--journal", journal};
  std::vector<std::string> dryRun{"--folder", folder.path(), "--dry-run"};
  dryRun.insert(dryRun.end(), rule.begin(), rule.end());
  const ChildResult planned = runCli(dryRun);
  ASSERT_EQ(planned.exitStatus, 0) << planned.error;
  // The chain's line, then the rotation: which of its files goes first follows the folder's
  // order, the rest follow from it.
  const std::vector<std::string> lines = linesWithoutMark(planned.output, folder.path());
  ASSERT_EQ(lines.size(), 4u) << planned.output;
  EXPECT_EQ(lines[0], "D/p_q_r.jpg\tD/q_r_p.jpg");
  const std::vector<std::pair<std::string, std::string>> rotation{
      {"a_b_c.jpg", "b_c_a.jpg"}, {"b_c_a.jpg", "c_a_b.jpg"}, {"c_a_b.jpg", "a_b_c.jpg"}};
  std::size_t first = 0;
  while (first < 3 && !lines[1].starts_with("via\tD/" + rotation[first].first + "\t")) ++first;
  ASSERT_LT(first, 3u) << lines[1];
  EXPECT_EQ(lines[1], "via\tD/" + rotation[first].first + "\tD/~orvalis-*-" + rotation[first].first + "\tD/" +
                          rotation[first].second);
  // Each next line takes the name the line before it left.
  const auto& second = rotation[(first + 2) % 3];
  const auto& third = rotation[(first + 1) % 3];
  EXPECT_EQ(lines[2], "D/" + second.first + "\tD/" + second.second);
  EXPECT_EQ(lines[3], "D/" + third.first + "\tD/" + third.second);

  std::vector<std::string> run{"--folder", folder.path()};
  run.insert(run.end(), rule.begin(), rule.end());
  const ChildResult made = runCli(run);
  ASSERT_EQ(made.exitStatus, 0) << made.error;
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{"a_b_c.jpg", "b_c_a.jpg", "c_a_b.jpg", "q_r_p.jpg"}));
  EXPECT_EQ(countNamesStartingWith(folder.path(), "~orvalis-"), 0u);

  // The undo's plan, in its order: the cycle walked back first, its first file through its
  // temporary name where it leaves its new one, the chain last.
  const ChildResult undoPlan = runCli({"--undo", "--dry-run", "--journal", journal});
  ASSERT_EQ(undoPlan.exitStatus, 0) << undoPlan.error;
  const std::vector<std::string> back = linesWithoutMark(undoPlan.output, folder.path());
  ASSERT_EQ(back.size(), 4u) << undoPlan.output;
  EXPECT_EQ(back[0], "via\tD/" + rotation[first].second + "\tD/~orvalis-*-" + rotation[first].first + "\tD/" +
                         rotation[first].first);
  EXPECT_EQ(back[1], "D/" + third.second + "\tD/" + third.first);
  EXPECT_EQ(back[2], "D/" + second.second + "\tD/" + second.first);
  EXPECT_EQ(back[3], "D/q_r_p.jpg\tD/p_q_r.jpg");

  const ChildResult undone = runCli({"--undo", "--journal", journal});
  ASSERT_EQ(undone.exitStatus, 0) << undone.error;
  EXPECT_EQ(folder.tree(), (std::vector<std::string>{"a_b_c.jpg", "b_c_a.jpg", "c_a_b.jpg", "p_q_r.jpg"}));
  EXPECT_EQ(countNamesStartingWith(folder.path(), "~orvalis-"), 0u);
  std::remove(journal.c_str());
  std::remove((journal + ".lock").c_str());
}

}  // namespace
}  // namespace orvalis::testing
