// Runs a program to its end with a time-out and collects what it wrote, for the tests that
// drive orvalis-cli from outside.
#pragma once

#include <string>
#include <vector>

namespace orvalis::testing {

struct ChildResult {
  bool finished = false;  // false: it overran the time-out and was killed
  int exitStatus = -1;
  std::string output;  // standard output, bytes as written
  std::string error;   // standard error
};

// The program is started directly, not through a shell; only the child it started is killed.
// With ownGroup the child leads a process group of its own, and on a time-out that group is
// killed: what the child started in turn (an editor it waits for) goes with it.
ChildResult runChild(const std::string& program, const std::vector<std::string>& arguments,
                     int timeoutMilliseconds = 30000, bool ownGroup = false);

}  // namespace orvalis::testing
