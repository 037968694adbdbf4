// Folders deeper than the ordinary path form reaches. Wine takes long paths in the ordinary form
// as well, so these runs prove that nothing overruns, nothing is skipped and the long form gives
// the same names; path_form_test proves the long form is chosen where Windows needs it.
#include "engine/rename_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "case_name.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_file_system.h"
#include "support/temp_folder.h"
#include "tests/native/support/recording_notifier.h"
#include "tests/native/support/shown_messages.h"

namespace orvalis {
namespace {

using testing::namesIn;
using testing::TempFolder;
using testing::writeFile;
using Names = std::vector<std::wstring>;
using testing::completed;
using testing::Messages;

// A chain of nested folders with 95-character names below `top`: each level adds 96 characters.
std::vector<std::wstring> makeChain(const std::wstring& top, int levels) {
  std::vector<std::wstring> folders{top};
  for (int level = 0; level < levels; ++level) {
    folders.push_back(folders.back() + L"\\" + std::wstring(95, static_cast<wchar_t>(L'a' + level % 26)));
    if (!testing::makeFolder(folders.back())) return {};
  }
  return folders;
}

TEST(DeepTreeTest, EveryLevelIsRenamedPastTheOrdinaryLimitToAFewThousandCharacters) {
  TempFolder temp;
  const std::vector<std::wstring> folders = makeChain(temp.path(), 30);
  ASSERT_EQ(folders.size(), 31u);
  ASSERT_GT(folders.back().size(), 2900u);
  for (const std::wstring& folder : folders) ASSERT_TRUE(writeFile(folder + L"\\IMG_1.jpg", "x"));

  Win32FileSystem fs;
  testing::RecordingNotifier notifier;
  EXPECT_EQ(runRename(fs, notifier,
                        {.folder = fromWide(temp.path()), .searchText = u"IMG_",
                         .replacementText = u"trip_", .subfoldersOn = true}),
            RunOutcome::Completed);
  EXPECT_EQ(notifier.shown, Messages{completed(31)});
  for (std::size_t level = 0; level < folders.size(); ++level) {
    Names expected{L"trip_1.jpg"};
    if (level + 1 < folders.size()) expected.push_back(folders[level + 1].substr(folders[level].size() + 1));
    std::ranges::sort(expected);
    EXPECT_EQ(namesIn(folders[level]), expected) << "level " << level << ", " << folders[level].size() << " characters";
  }
}

struct TrailingCase {
  const char* edge;
  int levels;  // 0 keeps the folder short; 3 puts it past 260 characters
  const char16_t* replacement;
};

void PrintTo(const TrailingCase& c, std::ostream* out) { *out << c.edge; }

class TrailingDotOrSpaceTest : public ::testing::TestWithParam<TrailingCase> {};

// In the ordinary form Windows strips a trailing dot or space from the last name; the long form
// alone would keep it. The new name "x." must come out as "x" at every depth.
TEST_P(TrailingDotOrSpaceTest, ANewNameEndingInOneComesOutTheSameAtAnyDepth) {
  TempFolder temp;
  const std::vector<std::wstring> folders = makeChain(temp.path(), GetParam().levels);
  ASSERT_FALSE(folders.empty());
  const std::wstring& folder = folders.back();
  ASSERT_EQ(folder.size() > 260, GetParam().levels > 0) << folder.size();
  ASSERT_TRUE(writeFile(folder + L"\\x.tmp", "content"));

  Win32FileSystem fs;
  testing::RecordingNotifier notifier;
  EXPECT_EQ(runRename(fs, notifier,
                        {.folder = fromWide(temp.path()), .searchText = u".tmp",
                         .replacementText = GetParam().replacement, .subfoldersOn = true}),
            RunOutcome::Completed);
  EXPECT_EQ(notifier.shown, Messages{completed(1)});
  EXPECT_EQ(namesIn(folder), Names{L"x"});
  EXPECT_EQ(testing::readFile(folder + L"\\x"), "content");
}

INSTANTIATE_TEST_SUITE_P(Table, TrailingDotOrSpaceTest,
                         ::testing::Values(TrailingCase{"shallow, dot", 0, u"."},
                                           TrailingCase{"deep, dot", 3, u"."},
                                           TrailingCase{"shallow, space", 0, u" "},
                                           TrailingCase{"deep, space", 3, u" "},
                                           TrailingCase{"deep, dots and spaces", 3, u". ."}),
                         testing_support::CaseName{});

}  // namespace
}  // namespace orvalis
