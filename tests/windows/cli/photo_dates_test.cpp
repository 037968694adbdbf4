// The photo-date reader's table of files through orvalis-cli.exe under Wine, one file a case:
// each photo named by the moment it was taken, as the engine's own tests read it on Linux (the
// camera's clock, so no zone comes in), and each file without a date left as it is and named.
// The videos' dates are local times of a UTC moment: the zone's tests hold them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli_process.h"
#include "photo_files.h"
#include "support/temp_folder.h"

namespace orvalis::testing {
namespace {

std::vector<test::SampleFile> photosAndFilesWithoutADate() {
  std::vector<test::SampleFile> files;
  for (test::SampleFile& file : test::sampleFiles()) {
    if (!file.expected || file.expected->origin != photo_date::DateOrigin::Video) files.push_back(std::move(file));
  }
  return files;
}

std::string utf8(const std::wstring& text) {
  std::string out(static_cast<std::size_t>(
                      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr)),
                  '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), static_cast<int>(out.size()),
                      nullptr, nullptr);
  return out;
}

class PhotoDatesThroughOrvalisCli : public ::testing::TestWithParam<test::SampleFile> {};

TEST_P(PhotoDatesThroughOrvalisCli, NameTheFileByTheMomentTakenOrLeaveItAloneNamingIt) {
  const test::SampleFile& sample = GetParam();
  const TempFolder folder;
  const std::wstring path = folder.at(L"IMG_0001.dat");
  ASSERT_TRUE(writeFile(path, std::string_view(reinterpret_cast<const char*>(sample.bytes.data()), sample.bytes.size())));

  const CliRun run = runOrvalisCli(
      {folder.path(), L"--dates", L"--whole-name", L"--replace", L"{taken:yyyy-MM-dd HH.mm.ss.fff}", L"--no-journal"});
  ASSERT_TRUE(run.finished) << "orvalis-cli.exe did not start or overran its time-out";
  if (!sample.expected) {
    EXPECT_EQ(run.exitStatus, 3u) << run.error;
    EXPECT_NE(run.error.find("撮影日時が読めないため、次のファイルはそのままにしました。\n" + utf8(path)), std::string::npos)
        << run.error;
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::wstring>{L"IMG_0001.dat"});
    return;
  }
  const DateTime& t = sample.expected->time;
  char name[64];
  std::snprintf(name, sizeof name, "%04d-%02d-%02d %02d.%02d.%02d.%03d.dat", t.year, t.month, t.day, t.hour, t.minute,
                t.second, t.millisecond);
  EXPECT_EQ(run.exitStatus, 0u) << run.error;
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::wstring>{std::wstring(name, name + std::string_view(name).size())});
}

INSTANTIATE_TEST_SUITE_P(ReadersTable, PhotoDatesThroughOrvalisCli, ::testing::ValuesIn(photosAndFilesWithoutADate()),
                         [](const ::testing::TestParamInfo<test::SampleFile>& info) { return info.param.name; });

}  // namespace
}  // namespace orvalis::testing
