// The journal's lines: every name makes the round trip exactly, and a line that was not written
// exactly this way does not read at all.
#include "engine/journal/journal_format.h"

#include "engine/journal/crc32c.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/fake_file_system.h"

namespace orvalis::journal {
namespace {

using testing::printable;

Record planned(Text oldPath, Text newPath) {
  Record record;
  record.kind = RecordKind::Planned;
  record.oldPath = std::move(oldPath);
  record.newPath = std::move(newPath);
  record.identity = FileIdentity{0x1234, 0xFFFFFFFFFFFFFFFFull};
  return record;
}

TEST(JournalFormat, EveryNameMakesTheRoundTripOnOneLine) {
  const Text names[] = {
      u"C:\\写真\\IMG_0001.jpg",
      u"tab\there",
      u"line\nbreak\r\nand return",
      u"back\\slash \\t not an escape",
      u"\x01\x1F\x7F controls",
      u"emoji 😀 and é",
      Text(u"lone high ") + char16_t(0xD83D) + u" end",
      Text(u"lone low ") + char16_t(0xDE00),
      Text(1, char16_t(0xD800)) + char16_t(0xD800) + char16_t(0xDC00),  // a lone high, then a pair
      u"",
  };
  for (const Text& name : names) {
    const std::string line = encode(planned(name, name + u"x"));
    ASSERT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\n'), line.size() - 1) << printable(name);
    const std::optional<Record> back = decode(std::string_view(line).substr(0, line.size() - 1));
    ASSERT_TRUE(back.has_value()) << line;
    EXPECT_EQ(back->oldPath, name) << printable(name);
    EXPECT_EQ(back->newPath, name + u"x");
    EXPECT_EQ(back->identity, (FileIdentity{0x1234, 0xFFFFFFFFFFFFFFFFull}));
  }
}

TEST(JournalFormat, EveryRecordReadsBackAsWritten) {
  Record run;
  run.kind = RecordKind::Run;
  run.number = 7;
  run.time = u"2026-12-22T07:40:00Z";
  run.request = RenameRequest{u"C:\\photos", u"jpg", u"IMG_", u"trip\t_", true, false};
  Record undo;
  undo.kind = RecordKind::Undo;
  undo.number = 8;
  undo.time = u"2026-12-22T07:41:00Z";
  undo.run = 7;
  Record end;
  end.kind = RecordKind::End;
  end.outcome = EndOutcome::Stopped;
  end.number = 12;
  for (const Record& record : {run, undo, end}) {
    const std::string line = encode(record);
    const std::optional<Record> back = decode(std::string_view(line).substr(0, line.size() - 1));
    ASSERT_TRUE(back.has_value()) << line;
    EXPECT_EQ(encode(*back), line);
  }
  EXPECT_EQ(encode(run), "run\t7\t2026-12-22T07:40:00Z\tC:\\\\photos\tjpg\tIMG_\ttrip\\t_\t1\t0\t2eb6e0ae\n");
}

TEST(JournalFormat, TheChecksumIsCrc32cOfTheRecordBeforeItsTab) {
  EXPECT_EQ(crc32c("123456789"), 0xE3069283u);  // the check value of CRC-32C
  EXPECT_EQ(crc32c(""), 0u);
  EXPECT_EQ(checkedBody("d\t12\t50e22e51"), std::optional<std::string_view>("d\t12"));
  EXPECT_EQ(decode("d\t12\t50e22e51")->number, 12u);
  const char* refused[] = {
      "d\t12",                // no checksum
      "d\t12\t50E22E51",      // upper-case digits
      "d\t13\t50e22e51",      // a record changed after it was summed
      "d\t12\t50e22e5",       // a digit short
      "d\t12 50e22e51",       // not its own field
  };
  for (const char* damaged : refused) EXPECT_EQ(decode(damaged), std::nullopt) << damaged;
  // A version-1 journal has no checksums, and its end records no length.
  const std::optional<Record> end = decode("end\tcompleted\t3", kFirstVersion);
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->number, 3u);
  EXPECT_EQ(decode("end\tcompleted\t3", kVersion), std::nullopt);
}

TEST(JournalFormat, ALineNotWrittenExactlyThisWayIsDamaged) {
  const char* damaged[] = {
      "p\tC:\\a\tC:\\b\t1:2",                 // an unescaped backslash
      "p\tC:\\\\a\tC:\\\\b\t1:2\textra",       // a field too many
      "p\tC:\\\\a\tC:\\\\b",                   // a field too few
      "p\ta\\q\tb\t1:2",                       // an escape never written
      "p\ta\\x0a\tb\t1:2",                     // hex digits in lower case
      "p\ta\\x41\tb\t1:2",                     // a character that is never escaped
      "p\ta\\x09\tb\t1:2",                     // a tab has its own escape
      "p\ta\\u0041\tb\t1:2",                   // \u is for lone surrogates only
      "p\ta\\uD83D\\uDE00\tb\t1:2",            // a pair is written as UTF-8, not as two escapes
      "p\ta\\x4\tb\t1:2",                      // cut in the middle of an escape
      "p\ta\xff\tb\t1:2",                      // bytes that are not UTF-8
      "p\ta\tb\t1-2",                          // an identity without its colon
      "d\t01",                                  // a leading zero
      "d\t-1",
      "d\t99999999999999999999999",             // past 64 bits
      "end\tfinished\t1",                      // an outcome never written
      "run\t1\tt\tf\te\ts\tr\t2\t0",           // a flag that is neither 0 nor 1
      "orvalis-journal\tone",
      "",
  };
  for (const char* line : damaged) {
    // Summed as the writer would, so that only the shape is wrong.
    std::string signedLine = line;
    endLine(signedLine, 0);
    signedLine.pop_back();
    EXPECT_EQ(decode(signedLine), std::nullopt) << line;
    EXPECT_EQ(decode(line, kFirstVersion), std::nullopt) << line;
  }
  for (const char* version : {"orvalis-journal\t0", "orvalis-journal\t", "orvalis-journal\t2\t5b2e3b86"}) {
    EXPECT_EQ(decode(version), std::nullopt) << version;
  }
}

TEST(JournalFormat, AnIdentityOfEitherFormReadsBackAsWrittenAndNothingElseReads) {
  FileIdentity lasting;
  lasting.lasting = true;
  lasting.volume = 0x803;
  lasting.index = 0xAC5A3A;
  lasting.birth = 0x18A4B2C3D4E5F607;
  const struct {
    FileIdentity identity;
    const char* field;
  } written[] = {
      {FileIdentity{0x1234, 0xFFFFFFFFFFFFFFFFull}, "1234:FFFFFFFFFFFFFFFF"},  // two numbers, as version 1 wrote
      {FileIdentity{}, "0:0"},
      {lasting, "803:AC5A3A:18A4B2C3D4E5F607"},  // volume, index and birth
  };
  for (const auto& [identity, field] : written) {
    std::string line;
    appendIdentity(line, identity);
    EXPECT_EQ(line, field);
    EXPECT_EQ(parseIdentity(field), identity) << field;
  }
  for (const char* field : {
           "1",          // one number
           "1:2:3:4",    // four
           "1::3",       // an empty number
           ":2",
           "1:2:",
           "1:2:3g",     // not hex
           "a:b",        // hex in lower case
           "11111111111111111:2",  // past 64 bits
       }) {
    EXPECT_EQ(parseIdentity(field), std::nullopt) << field;
  }
}

TEST(JournalFormat, TimeIsUtcToTheSecond) {
  using namespace std::chrono;
  const sys_days day = year{2026} / December / 22;
  EXPECT_EQ(timeText(day + hours{7} + minutes{40} + seconds{5} + milliseconds{900}), u"2026-12-22T07:40:05Z");
}

}  // namespace
}  // namespace orvalis::journal
