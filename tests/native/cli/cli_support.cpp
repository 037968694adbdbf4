/*
 * Gives the test program a temporary state folder through a GoogleTest global environment, and
 * runs orvalis-cli through runChild, which hands the changed environment on to the child.
 */
#include "cli_support.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "temp_folder.h"

namespace orvalis::testing {

namespace {

class OwnStateFolder final : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::make_unique<TempFolder>();
    setenv("XDG_STATE_HOME", folder_->path().c_str(), 1);
  }
  void TearDown() override { folder_.reset(); }

 private:
  std::unique_ptr<TempFolder> folder_;
};

// Registered while statics are initialised, so it is in place before the tests run; GoogleTest
// owns the object and deletes it.
const auto* const kOwnStateFolder = ::testing::AddGlobalTestEnvironment(new OwnStateFolder);

}  // namespace

ChildResult runCli(const std::vector<std::string>& arguments) {
  ChildResult result = runChild(kCli, arguments);
  EXPECT_TRUE(result.finished) << "orvalis-cli overran its time-out";
  return result;
}

std::size_t countNamesStartingWith(const std::string& folder, const std::string& prefix) {
  std::size_t count = 0;
  DIR* directory = opendir(folder.c_str());
  // A folder that cannot be opened counts as holding no names.
  if (!directory) return 0;
  while (const dirent* entry = readdir(directory)) count += std::string(entry->d_name).starts_with(prefix);
  closedir(directory);
  return count;
}

}  // namespace orvalis::testing
