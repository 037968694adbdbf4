// What the tests that run orvalis-cli from outside share: the program, run to its end with a
// time-out, and a look at a folder's names. Every test program that links this also gets a state
// folder of its own (XDG_STATE_HOME), so the default journal of one test's runs is never
// another's.
#pragma once

#include <string>
#include <vector>

#include "child_process.h"

namespace orvalis::testing {

inline const std::string kCli = ORVALIS_CLI_PATH;

// orvalis-cli with the arguments; a test failure if it overruns its time-out.
ChildResult runCli(const std::vector<std::string>& arguments);

// How many names in the folder begin with the prefix.
std::size_t countNamesStartingWith(const std::string& folder, const std::string& prefix);

}  // namespace orvalis::testing
