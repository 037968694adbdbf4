// The paths a warning lists come in the natural order of full paths (IMG_9 before IMG_10),
// however the run met them, and a long list shows the first of that order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/journal/recorded_run.h"
#include "engine/messages.h"
#include "engine/rename_run.h"
#include "support/fake_file_system.h"
#include "support/recording_notifier.h"
#include "support/test_text_services.h"

namespace orvalis {
namespace {

using namespace testing;

TEST(WarningOrder, ARunsFailedRenamesAreListedInTheNaturalOrderOfTheirPaths) {
  FakeFileSystem fs;
  fs.addFolder(u"C:\\t");
  fs.addFolder(u"C:\\t\\a");
  fs.addFolder(u"C:\\t\\b");
  for (const char16_t* name : {u"C:\\t\\IMG_10", u"C:\\t\\IMG_9", u"C:\\t\\b\\IMG_1", u"C:\\t\\a\\IMG_2"}) {
    fs.addFile(name);
    fs.failMove(name);
  }
  RecordingNotifier notifier;
  RunControl control;
  control.textServices = &testTextServices();
  const RenameRequest request{u"C:\\t", u"", u"IMG_", u"x_", true, false};
  EXPECT_EQ(runRename(fs, notifier, request, control), RunOutcome::CompletedWithFailures);
  ASSERT_FALSE(notifier.shown.empty());
  // By full path, not as the walk met them (a folder's own files before its subfolders):
  // letter case aside (a, b before IMG), digits by their value.
  EXPECT_EQ(notifier.shown[0], u"warning: リネームできなかったファイルがあります。\n"
                               u"C:\\t\\a\\IMG_2\nC:\\t\\b\\IMG_1\nC:\\t\\IMG_9\nC:\\t\\IMG_10");
}

TEST(WarningOrder, ASampleOfAManyPathListKeepsTheFirstInNaturalOrder) {
  journal::PathSample sample;
  sample.order = &testTextServices();
  for (int i = 12; i >= 1; --i) sample.add(u"C:\\t\\IMG_" + numberText(static_cast<std::uint64_t>(i)));
  EXPECT_EQ(sample.message(u"一覧"),
            u"一覧\nC:\\t\\IMG_1\nC:\\t\\IMG_2\nC:\\t\\IMG_3\nC:\\t\\IMG_4\nC:\\t\\IMG_5\nC:\\t\\IMG_6\n"
            u"C:\\t\\IMG_7\nC:\\t\\IMG_8\nC:\\t\\IMG_9\nC:\\t\\IMG_10\nほか 2 件");
}

}  // namespace
}  // namespace orvalis
