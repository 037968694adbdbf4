/*
 * Turns names relative to the test's temporary folder into full paths and makes or lists what is
 * there, reporting a failed creation as a test failure without stopping the test.
 */
#include "test_folder.h"

#include <gtest/gtest.h>

namespace orvalis::e2e {

std::wstring TestFolder::pathOf(const std::wstring& relative) const {
  // An empty name means the folder itself.
  return relative.empty() ? path() : folder_.at(relative);
}

void TestFolder::addFolder(const std::wstring& relative) const {
  EXPECT_TRUE(testing::makeFolder(pathOf(relative))) << "cannot make folder";
}

void TestFolder::addFile(const std::wstring& relative) const {
  EXPECT_TRUE(testing::writeFile(pathOf(relative), "")) << "cannot make file";
}

std::vector<std::wstring> TestFolder::names(const std::wstring& relative) const {
  return testing::namesIn(pathOf(relative));
}

}  // namespace orvalis::e2e
