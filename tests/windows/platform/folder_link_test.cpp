// A folder link that leads back to an ancestor. Wine cannot make one (CreateSymbolicLinkW does
// nothing), so a CMake fixture builds the tree with a Unix symbolic link and names its folder
// in ORVALIS_LINK_TREE:
//   tree\a.txt   tree\sub\b.txt   tree\sub\up -> tree
// and beside it, in the same name with "_numbered" after it, x1.txt, x2.txt, b\x1.txt,
// b\x2.txt and a -> b.
#include "engine/rename_run.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/text_services.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_text_services.h"
#include "platform/win32/win32_file_system.h"
#include "support/temp_folder.h"
#include "tests/native/support/recording_notifier.h"

namespace orvalis {
namespace {

using Names = std::vector<std::wstring>;

// Wine shows the Unix folder /x/y as Z:\x\y.
std::wstring linkTree() {
  const char* unixPath = std::getenv("ORVALIS_LINK_TREE");
  if (!unixPath) return {};
  std::wstring path = L"Z:";
  for (const char* c = unixPath; *c; ++c) path.push_back(*c == '/' ? L'\\' : static_cast<wchar_t>(*c));
  return path;
}

TEST(FolderLinkTest, ALinkBackToAnAncestorIsNotWalkedAgainAndTheRunEnds) {
  const std::wstring tree = linkTree();
  ASSERT_FALSE(tree.empty()) << "ORVALIS_LINK_TREE is set by the test's fixture";
  ASSERT_EQ(GetFileAttributesW((tree + L"\\sub\\up").c_str()) &
                (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));

  Win32FileSystem fs;
  testing::RecordingNotifier notifier;
  EXPECT_EQ(runRename(fs, notifier,
                        {.folder = fromWide(tree), .searchText = u".txt",
                         .replacementText = u"_1.txt", .subfoldersOn = true}),
            RunOutcome::Completed);
  EXPECT_EQ(notifier.shown, std::vector<Text>{u"completion: リネームが完了しました。\n2 件のファイル名を変更しました。"});
  // A second walk through the link would have renamed a_1.txt once more.
  EXPECT_EQ(testing::namesIn(tree), (Names{L"a_1.txt", L"sub"}));
  EXPECT_EQ(testing::namesIn(tree + L"\\sub"), (Names{L"b_1.txt", L"up"}));
}

// The walk reaches b first as a, after the folder's own files, and numbers its files on from them.
TEST(FolderLinkTest, AFolderReachedThroughALinkIsNumberedOnceAfterTheFilesBeforeIt) {
  const std::wstring tree = linkTree();
  ASSERT_FALSE(tree.empty()) << "ORVALIS_LINK_TREE is set by the test's fixture";
  const std::wstring numbered = tree + L"_numbered";

  Win32FileSystem fs;
  testing::RecordingNotifier notifier;
  const std::unique_ptr<TextServices> services = makePlatformTextServices();
  RenameRequest request{.folder = fromWide(numbered), .searchText = u"x", .replacementText = u"{n}_",
                        .subfoldersOn = true};
  request.numbering.on = true;
  RunControl control;
  control.textServices = services.get();
  EXPECT_EQ(runRename(fs, notifier, request, control), RunOutcome::Completed);
  EXPECT_EQ(testing::namesIn(numbered), (Names{L"1_1.txt", L"2_2.txt", L"a", L"b"}));
  EXPECT_EQ(testing::namesIn(numbered + L"\\b"), (Names{L"3_1.txt", L"4_2.txt"}));
}

}  // namespace
}  // namespace orvalis
