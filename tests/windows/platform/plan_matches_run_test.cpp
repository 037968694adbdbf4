// The plan against the run on real folders under Wine, for names the volume matches in ways the
// engine's own rules do not: letters other than A-Z that differ only in case. Whichever file
// the listing gives first, the plan must name the renames the run then makes, and the file it
// leaves alone. (Names the volume changes as it stores them: volume_names_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/rename_plan.h"
#include "engine/rename_run.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_file_system.h"
#include "support/temp_folder.h"
#include "tests/native/support/recording_notifier.h"

namespace orvalis {
namespace {

using Names = std::vector<std::wstring>;

struct PlanCase {
  const char* description;
  Names files;
  const char16_t* search;
  const char16_t* replacement;
  std::size_t renames;
  std::size_t skips;  // files left alone, their new name taken
};

void PrintTo(const PlanCase& planCase, std::ostream* out) { *out << planCase.description; }

class PlanMatchesRun : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanMatchesRun, ThePlanNamesWhatTheRunDoes) {
  testing::TempFolder temp;
  for (const std::wstring& name : GetParam().files) ASSERT_TRUE(testing::writeFile(temp.at(name), "x"));
  const RenameRequest request{.folder = fromWide(temp.path()), .searchText = GetParam().search,
                              .replacementText = GetParam().replacement};
  Win32FileSystem fs;
  testing::RecordingNotifier notifier;
  RenamePlan plan;
  ASSERT_EQ(planRename(fs, notifier, request, plan), PlanOutcome::Planned);

  std::multiset<std::wstring> expected(GetParam().files.begin(), GetParam().files.end());
  std::size_t renames = 0;
  std::size_t skipped = 0;
  for (const PlanRow& row : plan.rows()) {
    if (row.kind == PlanRowKind::NameTaken) ++skipped;
    if (row.kind != PlanRowKind::Rename) continue;
    ++renames;
    expected.erase(expected.find(toWide(row.name)));
    expected.insert(toWide(row.newName));
  }
  EXPECT_EQ(renames, GetParam().renames);
  EXPECT_EQ(skipped, GetParam().skips);

  EXPECT_EQ(runRename(fs, notifier, request), RunOutcome::Completed);
  EXPECT_EQ(testing::namesIn(temp.path()), Names(expected.begin(), expected.end()));
}

INSTANTIATE_TEST_SUITE_P(Names, PlanMatchesRun, ::testing::Values(
  PlanCase{"AccentedCaseFolded", {L"\u00E9_1", L"\u00C91_"}, u"_", u"", 1, 1},
  PlanCase{"FullWidthCaseFolded", {L"\uFF41_1", L"\uFF211_"}, u"_", u"", 1, 1},
  PlanCase{"AsciiCaseFolded", {L"x_1", L"X1_"}, u"_", u"", 1, 1}
), [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.description); });

}  // namespace
}  // namespace orvalis
