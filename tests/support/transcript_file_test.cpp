// Transcript files: the record format both ways, and a file kept current while a fake serves.

#include "transcript_file.h"

#include <gtest/gtest.h>

#include "fake_modem_test_support.h"
#include "temp_dir.h"
#include "wait_until.h"

namespace testsupport {
namespace {

using Kind = TranscriptRecord::Kind;
using std::chrono::microseconds;

TEST(TranscriptRecords, TextOfARecord) {
  // 12031 µs prints as 12.031, and the bytes use each escape form: CR, LF, quote, backslash, tab,
  // and hex for 0x01 and 0xff.
  EXPECT_EQ(transcriptRecordText({Kind::Sent, microseconds(12'031), "ATI\r\n\"x\"\\\t\x01\xff"}),
            "S 12.031 \"ATI\\r\\n\\\"x\\\"\\\\\\t\\x01\\xff\"\n");
  // 5 µs has a zero whole part and a fraction padded to "005".
  EXPECT_EQ(transcriptRecordText({Kind::Command, microseconds(5), "\r"}), "C 0.005 \"\\r\"\n");
}

TEST(TranscriptRecords, EveryByteReadsBackAsWritten) {
  std::string everyByte;
  // All 256 byte values, LF, quote and backslash among them, go into one record.
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  for (const TranscriptRecord& record :
       {TranscriptRecord{Kind::Received, microseconds(0), ""},
        TranscriptRecord{Kind::Sent, microseconds(1'234'567'890), everyByte},
        TranscriptRecord{Kind::Command, microseconds(999), "AT&P0=\"3,12\"\\\r"}}) {
    std::string text = transcriptRecordText(record);
    SCOPED_TRACE(text);
    ASSERT_TRUE(text.ends_with('\n'));
    // No raw LF may remain inside the escaped bytes.
    EXPECT_EQ(text.find('\n'), text.size() - 1);  // one line, whatever the bytes
    // The trailing LF is cut off first, as parseTranscriptRecord takes a line without it.
    EXPECT_EQ(parseTranscriptRecord(std::string_view(text).substr(0, text.size() - 1)), record);
  }
}

TEST(TranscriptRecords, MalformedLinesAreNoRecords) {
  // Each line breaks one rule: empty, unknown kind, two decimals, no whole part, no quotes, no
  // closing quote, unknown escape, one hex digit, a backslash eating the final quote, a bare quote
  // inside, no blank after the kind.
  for (std::string_view line :
       {"", "X 1.000 \"a\"", "R 1.00 \"a\"", "R .000 \"a\"", "R 1.000 a", "R 1.000 \"a",
        "R 1.000 \"a\\q\"", "R 1.000 \"a\\x4\"", "R 1.000 \"a\\\"", "R 1.000 \"a\"b\"",
        "R1.000 \"a\""}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(parseTranscriptRecord(line), std::nullopt);
  }
}

TEST(TranscriptRecords, TextStopsAtALineStillBeingWritten) {
  // The third line has no LF yet, so only the first two come back.
  auto records = parseTranscriptText("R 0.001 \"AT\\r\"\nC 0.001 \"AT\\r\"\nS 0.002 \"A");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1], (TranscriptRecord{Kind::Command, microseconds(1), "AT\r"}));
  // A complete line that is not a record throws instead of being skipped.
  EXPECT_THROW(parseTranscriptText("R 0.001 \"AT\\r\"\ngarbage\n"), std::runtime_error);
}

// The file holds each record as soon as the fake has recorded it, while the fake serves on.
TEST(TranscriptFile, KeptCurrentWhileTheFakeServes) {
  TempDir folder;
  FakeModemLine line;
  // Attached before any exchange, so every command and answer below lands in the file.
  TranscriptFile file(line.modem.transcript(), folder.path() / "t.txt");
  ASSERT_EQ(line.exchange("ATS7=9\r"), "ATS7=9\r\nOK\r\n");
  ASSERT_EQ(line.exchange("ATI\r"), "ATI\r\nKARVO K762R-M V3.10\r\nOK\r\n");

  // The record of sent bytes follows their write: the last answer's may come a moment later.
  struct Seen {
    std::vector<TranscriptRecord> records;
    std::string received, sent;
    std::vector<std::string> commands;
  };
  auto read = [&folder] {
    // The whole file is parsed again on each try; a record still half written is left out until
    // its LF arrives.
    Seen seen{parseTranscriptText(folder.read("t.txt")), {}, {}, {}};
    for (const auto& record : seen.records) {
      if (record.kind == Kind::Received) seen.received += record.bytes;
      if (record.kind == Kind::Sent) seen.sent += record.bytes;
      if (record.kind == Kind::Command) seen.commands.push_back(record.bytes);
    }
    return seen;
  };
  const std::string allSent = "ATS7=9\r\nOK\r\nATI\r\nKARVO K762R-M V3.10\r\nOK\r\n";
  Seen seen;
  // Waits on the sent bytes, because their record may follow the answer that the test has already
  // read.
  ASSERT_TRUE(WaitUntil(
      [&] {
        seen = read();
        return seen.sent == allSent;
      },
      std::chrono::seconds(10)))
      << seen.sent;
  // Received records hold only the bytes the test wrote, so the echo shows up only among the sent
  // bytes.
  EXPECT_EQ(seen.received, "ATS7=9\rATI\r");
  EXPECT_EQ(seen.sent, allSent);
  EXPECT_EQ(seen.commands, (std::vector<std::string>{"ATS7=9\r", "ATI\r"}));
  // Records are in file order, and their times never go backwards.
  for (std::size_t i = 1; i < seen.records.size(); ++i) {
    EXPECT_LE(seen.records[i - 1].time, seen.records[i].time);
  }
}

}  // namespace
}  // namespace testsupport
