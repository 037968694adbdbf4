// The dry run's stand-in file system: a Rename pass over it must take the decisions a real
// Rename pass takes on the same tree, although nothing moves on disk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/dry_run_plan.h"
#include "engine/folder_pass.h"
#include "support/fake_file_system.h"
#include "support/recording_notifier.h"

namespace orvalis::testing {
namespace {

class RecordingObserver final : public RenameStepObserver {
 public:
  void onMove(const Text& source, const Text& target, bool succeeded) override {
    steps.push_back((succeeded ? u"move " : u"failed ") + source + u" -> " + target);
  }
  void onNameTaken(const Text& source, const Text& target) override {
    steps.push_back(u"taken " + source + u" -> " + target);
  }
  std::vector<Text> steps;
};

std::vector<Text> renameSteps(FileSystem& fileSystem, const PassOptions& options) {
  RecordingObserver observer;
  RecordingNotifier notifier;
  FolderPass pass(fileSystem, notifier, options);
  pass.setObserver(&observer);
  EXPECT_TRUE(pass.run(u"C:\\d", PassMode::Rename));
  EXPECT_TRUE(notifier.shown.empty());
  return observer.steps;
}

void buildTree(FakeFileSystem& fileSystem) {
  fileSystem.addFolder(u"C:\\d");
  // xA.txt becomes aA.txt first; then Ax.txt's new name Aa.txt is taken on a volume that
  // ignores case, by the file just renamed, which nothing on disk shows before it happens.
  fileSystem.addFile(u"C:\\d\\xA.txt");
  fileSystem.addFile(u"C:\\d\\Ax.txt");
  fileSystem.addFolder(u"C:\\d\\sub");
  fileSystem.addFile(u"C:\\d\\sub\\b1x");
  fileSystem.addFolder(u"C:\\d\\sub\\B1A");  // taken on disk, by a folder
}

TEST(PlanFileSystem, APassOverItTakesTheDecisionsOfTheRealRenamePassAndMovesNothing) {
  const PassOptions options{u"", u"x", u"a", true, false};

  FakeFileSystem disk;
  buildTree(disk);
  const std::string before = disk.toString();
  cli::PlanFileSystem plan(disk, true);
  const std::vector<Text> planned = renameSteps(plan, options);
  EXPECT_EQ(disk.toString(), before);
  EXPECT_TRUE(disk.moves().empty());

  FakeFileSystem real;
  buildTree(real);
  EXPECT_EQ(planned, renameSteps(real, options)) << real;
  EXPECT_EQ(planned, (std::vector<Text>{
                         u"taken C:\\d\\sub\\b1x -> C:\\d\\sub\\b1a",
                         u"move C:\\d\\xA.txt -> C:\\d\\aA.txt",
                         u"taken C:\\d\\Ax.txt -> C:\\d\\Aa.txt",
                     }));
}

}  // namespace
}  // namespace orvalis::testing
