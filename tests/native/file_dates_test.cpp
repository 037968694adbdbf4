/*
 * Checks how a file's dates are read and turned into local time, on an in-memory volume holding a
 * photo, a text file and a video. Each test asks a FileDates for a moment by its source and
 * compares both the time and the place it came from. The tests share the fixture's volume, whose
 * count of opened files shows that one opening serves repeated questions.
 */
#include "engine/photo_date/file_dates.h"

#include <gtest/gtest.h>

#include "support/fake_file_system.h"
#include "photo_files.h"

namespace orvalis {

namespace {

// 2024-01-01 00:00:00 and 2023-06-01 12:00:00.500 UTC: nine hours later in the test's zone.
constexpr UtcTime kModified{1704067200, 0};
// The half second must survive the change of zone: 12:00:00.500 UTC is expected back as 21:00:00
// and 500 milliseconds.
constexpr UtcTime kCreated{1685620800, 500};

class FileDatesOf : public ::testing::Test {
 protected:
  FileDatesOf() {
    volume.addFolder(u"C:\\photos");
    volume.addFile(u"C:\\photos\\IMG_0001.JPG");
    volume.setContents(u"C:\\photos\\IMG_0001.JPG",
                       test::jpeg({test::exifSegment(test::exifBlock(false, "2024:05:03 14:30:15", "25"))}), kModified,
                       kCreated);
    volume.addFile(u"C:\\photos\\notes.txt");
    volume.setContents(u"C:\\photos\\notes.txt", {'n', 'o', 't', 'e', 's'}, kModified);
    volume.addFile(u"C:\\photos\\clip.mp4");
    volume.setContents(u"C:\\photos\\clip.mp4", test::mp4(3797559015, 0), kModified, kCreated);
  }

  // Each path gets an allocation of its own, so its address holds while the vector grows and it
  // lasts as long as the fixture.
  FileDates datesOf(const Text& path, bool fallback = false) {
    paths.push_back(std::make_unique<Text>(path));
    return FileDates(volume, *paths.back(), test::tokyoTime, fallback);
  }

  testing::FakeFileSystem volume;
  std::vector<std::unique_ptr<Text>> paths;
};

TEST_F(FileDatesOf, APhotoAreItsExifDateAndItsTimesInLocalTimeFromOneOpening) {
  FileDates dates = datesOf(u"C:\\photos\\IMG_0001.JPG");
  EXPECT_EQ(dates.date(DateSource::Taken), (FileDate{{2024, 5, 3, 14, 30, 15, 250}, DateFrom::Exif}));
  EXPECT_EQ(dates.date(DateSource::Modified), (FileDate{{2024, 1, 1, 9, 0, 0, 0}, DateFrom::Modified}));
  EXPECT_EQ(dates.date(DateSource::Created), (FileDate{{2023, 6, 1, 21, 0, 0, 500}, DateFrom::Created}));
  // Asked a second time, the photo gives the same answer without another opening.
  EXPECT_EQ(dates.date(DateSource::Taken), (FileDate{{2024, 5, 3, 14, 30, 15, 250}, DateFrom::Exif}));
  EXPECT_EQ(volume.filesOpened(), 1u);
}

TEST_F(FileDatesOf, AVideoIsItsMovieHeadersTimeInLocalTime) {
  EXPECT_EQ(datesOf(u"C:\\photos\\clip.mp4").date(DateSource::Taken),
            (FileDate{{2024, 5, 3, 14, 30, 15, 0}, DateFrom::Video}));
}

TEST_F(FileDatesOf, AFileWithoutAPhotoDateHasNoneUnlessTheModifiedTimeIsAskedToStandIn) {
  EXPECT_EQ(datesOf(u"C:\\photos\\notes.txt").date(DateSource::Taken), std::nullopt);
  EXPECT_EQ(datesOf(u"C:\\photos\\notes.txt", true).date(DateSource::Taken),
            (FileDate{{2024, 1, 1, 9, 0, 0, 0}, DateFrom::Modified}));
  // A photo's own date is never replaced by the stand-in.
  EXPECT_EQ(datesOf(u"C:\\photos\\IMG_0001.JPG", true).date(DateSource::Taken)->from, DateFrom::Exif);
}

// The fixture gave notes.txt a modified time alone.
TEST_F(FileDatesOf, AFileWithoutABirthTimeHasNoCreatedDate) {
  EXPECT_EQ(datesOf(u"C:\\photos\\notes.txt").date(DateSource::Created), std::nullopt);
}

// A missing file and a folder. The fallback is on, yet it has no modified time to offer, as that
// too comes from the opened file.
TEST_F(FileDatesOf, AFileThatCannotBeOpenedHasNoDateAtAll) {
  for (const Text& path : {Text(u"C:\\photos\\missing.jpg"), Text(u"C:\\photos")}) {
    FileDates dates = datesOf(path, true);
    EXPECT_EQ(dates.date(DateSource::Taken), std::nullopt);
    EXPECT_EQ(dates.date(DateSource::Modified), std::nullopt);
    EXPECT_EQ(dates.date(DateSource::Created), std::nullopt);
  }
}

}  // namespace
}  // namespace orvalis
