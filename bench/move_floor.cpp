// The floor a job of moves is measured against: the renames of a plan, read from a dry run's
// lines, made in its order with the same call the program makes (renameat2, never replacing),
// and nothing else. A via line's second step is made before the next via line or at the end, as
// a folder's cycles follow its chains and each cycle's other lines follow its first.
//   move_floor PLAN      (lines: old<TAB>new, via<TAB>old<TAB>temporary<TAB>new)
#include <fcntl.h>
#include <stdio.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

bool move(const std::string& from, const std::string& to) {
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ifstream in(argv[1]);
  // Read whole before the first rename: the program too has its plan before it renames.
  std::vector<std::vector<std::string>> steps;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
      fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    steps.push_back(std::move(fields));
  }
  std::pair<std::string, std::string> waiting;
  bool failed = false;
  for (const std::vector<std::string>& step : steps) {
    if (step.size() == 4 && step[0] == "via") {
      if (!waiting.first.empty()) failed |= !move(waiting.first, waiting.second);
      failed |= !move(step[1], step[2]);
      waiting = {step[2], step[3]};
    } else if (step.size() == 2) {
      failed |= !move(step[0], step[1]);
    }
  }
  if (!waiting.first.empty()) failed |= !move(waiting.first, waiting.second);
  return failed ? 1 : 0;
}
