// Whole runs through the engine on real folders with the Win32 adapter: what is renamed, what a
// collision anywhere leaves alone, and what the user reads when a rename fails.
#include "engine/rename_run.h"

#include <gtest/gtest.h>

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

// Googletest builds a new fixture for each test, so every test starts with its own temporary
// folder and a notifier that has recorded nothing.
class RenameRunTest : public ::testing::Test {
 protected:
  // Fills in the folder itself, overwriting one set by the caller, so the tests leave it out. The
  // result says only whether the run reached completion; what the user was told stays in
  // `notifier`.
  bool run(RenameRequest request) {
    request.folder = fromWide(temp.path());
    return reachedCompletion(runRename(fs, notifier, request));
  }

  TempFolder temp;
  Win32FileSystem fs;
  testing::RecordingNotifier notifier;
};

TEST_F(RenameRunTest, RenamesTheSelectedFilesOfTheWholeTree) {
  ASSERT_TRUE(writeFile(temp.at(L"IMG_0001.jpg"), "1"));
  ASSERT_TRUE(writeFile(temp.at(L"IMG_0002.JPG"), "2"));
  ASSERT_TRUE(writeFile(temp.at(L"IMG_0003.png"), "3"));
  // Matches both the filter and the search text, so only its hidden attribute can keep it out of
  // the run.
  ASSERT_TRUE(writeFile(temp.at(L"IMG_0004.jpg"), "4", FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(testing::makeFolder(temp.at(L"IMG_sub")));
  // The doubled prefix tests replaceAllOn: replacing the first match alone would give
  // trip_IMG_0005.jpg.
  ASSERT_TRUE(writeFile(temp.at(L"IMG_sub\\IMG_IMG_0005.jpg"), "5"));

  EXPECT_TRUE(run({.extensionFilter = u"jpg", .searchText = u"IMG_", .replacementText = u"trip_",
                   .subfoldersOn = true, .replaceAllOn = true}));
  // Files 0001, 0002 and 0005: the filter "jpg" also takes ".JPG", and the folder IMG_sub keeps
  // its name.
  EXPECT_EQ(notifier.shown, Messages{completed(3)});
  EXPECT_EQ(namesIn(temp.path()),
            (Names{L"IMG_0003.png", L"IMG_0004.jpg", L"IMG_sub", L"trip_0001.jpg", L"trip_0002.JPG"}));
  EXPECT_EQ(namesIn(temp.at(L"IMG_sub")), Names{L"trip_trip_0005.jpg"});
  EXPECT_EQ(testing::readFile(temp.at(L"trip_0001.jpg")), "1");
}

TEST_F(RenameRunTest, ACollisionInASubfolderLeavesTheWholeTreeAsItWas) {
  // Its new name, b0.txt, is free, so it stays put only because the collision in sub refuses the
  // whole run.
  ASSERT_TRUE(writeFile(temp.at(L"a0.txt"), "0"));
  ASSERT_TRUE(testing::makeFolder(temp.at(L"sub")));
  ASSERT_TRUE(writeFile(temp.at(L"sub\\a1.txt"), "a"));
  ASSERT_TRUE(writeFile(temp.at(L"sub\\b1.txt"), "b"));

  EXPECT_FALSE(run({.searchText = u"a", .replacementText = u"b", .subfoldersOn = true}));
  // Which of the two it names first is the volume's listing order.
  ASSERT_EQ(notifier.shown.size(), 1u);
  EXPECT_TRUE(notifier.shown[0] == testing::kSameName + u"\na1.txt → b1.txt ほか 1 件" ||
              notifier.shown[0] == testing::kSameName + u"\nb1.txt → b1.txt ほか 1 件");
  EXPECT_EQ(namesIn(temp.path()), (Names{L"a0.txt", L"sub"}));
  EXPECT_EQ(namesIn(temp.at(L"sub")), (Names{L"a1.txt", L"b1.txt"}));
}

TEST_F(RenameRunTest, AFileHeldOpenIsNamedInAWarningBeforeTheCompletionMessage) {
  ASSERT_TRUE(writeFile(temp.at(L"a_held.txt"), "held"));
  ASSERT_TRUE(writeFile(temp.at(L"a_free.txt"), "free"));
  // Without FILE_SHARE_DELETE in the share mode, Windows refuses to rename the file while this
  // handle is open.
  const HANDLE held = CreateFileW(temp.at(L"a_held.txt").c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  const bool ended = run({.searchText = u"a_", .replacementText = u"b_"});
  // Closed before the checks, so the file is no longer held when the fixture is torn down.
  CloseHandle(held);

  EXPECT_TRUE(ended);
  // The failure does not stop the run: a_free.txt is still renamed, and the completion message
  // counts it alone.
  EXPECT_EQ(notifier.shown,
            (Messages{u"warning: リネームできなかったファイルがあります。\n" + fromWide(temp.at(L"a_held.txt")),
                      completed(1)}));
  EXPECT_EQ(namesIn(temp.path()), (Names{L"a_held.txt", L"b_free.txt"}));
}

}  // namespace
}  // namespace orvalis
