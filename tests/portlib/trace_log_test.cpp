// The trace ring, the dispatch log and the texts of their files.
#include "portlib/trace_log.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace portlib {
namespace {

// Builds one entry per byte, all with the same kind, so an expected trace reads as a direction
// plus a string. The cast to uint8_t keeps a byte such as '\xff' at 255 instead of a negative
// value.
std::vector<TTraceEntry> Entries(char kind, std::string_view bytes) {
  std::vector<TTraceEntry> out;
  for (char c : bytes) out.push_back({kind, static_cast<uint8_t>(c)});
  return out;
}

// Takes the left side by value and extends that copy, so expectations can chain directions in
// order: Entries('T', "b") + Entries('R', "cde") is four entries with 'b' first.
std::vector<TTraceEntry> operator+(std::vector<TTraceEntry> a, const std::vector<TTraceEntry>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Returns item repeated times times, and an empty string when times is zero or negative.
std::string Repeat(std::string_view item, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += item;
  return out;
}

// Views the characters as unsigned bytes without copying. The span points into text's storage, so
// it must be used within the same full expression when text is a temporary, as with
// Bytes(std::string(20, '\r')) passed straight into a call.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Checks that kind 'T' is headed "Transmit: ", 'R' "Receive: " and any other kind "Special-X: "
// with X being that kind. Groups are separated by an empty line and every line ends in CRLF. With
// hex set, control bytes and the blank become two-digit hex in brackets. Otherwise control bytes
// are bracketed decimal and the blank is kept. allHex brackets every byte in hex.
TEST(TraceFile, GroupsBytesByDirectionInEachMode) {
  struct Case {
    const char* name;
    std::vector<TTraceEntry> entries;
    bool allHex, hex;
    std::string text;
  };
  // Line-width cases: 100 plain bytes split into lines of 78 and 22. Each CR prints as the
  // 4-character "[0D]", and 19 of them fill 76 columns. The 20th would end at 80, so it moves
  // whole onto a new line.
  const Case cases[] = {
      {"nothing", {}, false, true, ""},
      {"a_new_direction_starts_a_group_after_an_empty_line",
       Entries('T', "AT\r") + Entries('R', "\r\nOK\r\n"), false, true,
       "Transmit: \r\nAT[0D]\r\n\r\nReceive: \r\n[0D][0A]OK[0D][0A]\r\n"},
      {"a_blank_is_hex_in_hex_mode", Entries('R', "a b"), false, true, "Receive: \r\na[20]b\r\n"},
      {"a_blank_is_itself_otherwise", Entries('R', "a b"), false, false, "Receive: \r\na b\r\n"},
      {"decimal_values_otherwise", Entries('R', "\r\x01\xff~"), false, false,
       "Receive: \r\n[13][1][255]~\r\n"},
      {"all_hex", Entries('T', "A~"), true, false, "Transmit: \r\n[41][7E]\r\n"},
      {"other_kinds_are_special", Entries('X', "z"), false, true, "Special-X: \r\nz\r\n"},
      {"lines_end_before_column_78", Entries('R', std::string(100, 'x')), false, true,
       "Receive: \r\n" + std::string(78, 'x') + "\r\n" + std::string(22, 'x') + "\r\n"},
      {"wide_items_are_not_split", Entries('R', std::string(20, '\r')), false, true,
       "Receive: \r\n" + Repeat("[0D]", 19) + "\r\n[0D]\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatTrace(c.entries, c.allHex, c.hex), c.text);
  }
}

// BeginTrace gives -1002 for a size of 0 and for 4,000,001, and nothing is recorded before a
// successful start. With capacity 4, "ab" then "cde" makes five entries, so 'a' is dropped and
// TraceEntries starts at the oldest survivor 'b'.
TEST(TraceRing, AWrappedTraceIsWrittenFromItsOldestEntry) {
  TZlTraceLog trace;
  EXPECT_EQ(trace.BeginTrace(0), -1002);
  EXPECT_EQ(trace.BeginTrace(4'000'001), -1002);
  trace.TraceBytes('T', Bytes("ignored while off"));

  ASSERT_EQ(trace.BeginTrace(4), 0);
  trace.TraceBytes('T', Bytes("ab"));
  EXPECT_EQ(trace.TraceEntries(), Entries('T', "ab")) << "not wrapped: from the start";
  trace.TraceBytes('R', Bytes("cde"));
  EXPECT_EQ(trace.TraceEntries(), Entries('T', "b") + Entries('R', "cde"));

  // The byte sent while paused is not recorded, and resuming keeps what the ring already held.
  trace.PauseTrace();
  trace.TraceBytes('R', Bytes("f"));
  trace.ResumeTrace();
  EXPECT_EQ(trace.TraceEntries(), Entries('T', "b") + Entries('R', "cde"));
}

TEST(TraceRing, WritingRestartsItEmptyAndAFailedWriteDiscardsIt) {
  testsupport::TempDir folder;
  TZlTraceLog trace;
  ASSERT_EQ(trace.BeginTrace(100), 0);
  // An empty ring returns 0 from DumpTrace without creating the file.
  EXPECT_EQ(trace.DumpTrace(folder.path() / "empty.trc", false, true), 0);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "empty.trc")) << "nothing to write";

  trace.TraceBytes('T', Bytes("one"));
  // A successful dump leaves tracing on but empties the ring. The AppendTrace below therefore adds
  // only "two", and because each write formats only its own entries, no empty line separates the
  // two groups in the file.
  ASSERT_EQ(trace.DumpTrace(folder.path() / "z.trc", false, true), 0);
  EXPECT_TRUE(trace.Tracing());
  EXPECT_TRUE(trace.TraceEntries().empty());
  trace.TraceBytes('R', Bytes("two"));
  ASSERT_EQ(trace.AppendTrace(folder.path() / "z.trc", false, true), 0);
  EXPECT_EQ(folder.read("z.trc"), "Transmit: \r\none\r\nReceive: \r\ntwo\r\n");

  trace.TraceBytes('R', Bytes("three"));
  // A write that fails returns a negative value, turns tracing off and discards the unwritten
  // entries.
  EXPECT_LT(trace.DumpTrace(folder.path() / "no-such-folder" / "z.trc", false, true), 0);
  EXPECT_FALSE(trace.Tracing());
  EXPECT_TRUE(trace.TraceEntries().empty());
}

// The clock is a lambda reading now by reference, so advancing now moves the timestamps. Times are
// relative to BeginLog and printed as hundredths: 1123 - 1000 = 123 shows as "00001.23", and
// 98,765,555 - 1000 shows as "987655.55", widening the column rather than being cut.
TEST(DispatchLog, EntriesInTheirColumnsAfterTheHeader) {
  uint64_t now = 1000;
  TZlTraceLog log([&now] { return now; });
  // An entry added before BeginLog is dropped.
  log.AddLogEntry(1, 2, 3, Bytes("ignored while off"));
  log.BeginLog(100);
  now += 123;
  log.LogEntry(TLogKind::Dispatch, TLogSubkind::WriteCom, 3, Bytes("AT\r"));
  uint8_t modemType = 1;
  log.LogEntry(TLogKind::TrigAllc, TLogSubkind::StatusTrigger, 0x19, {&modemType, 1});
  now += 98'765'432;
  log.LogEntry(TLogKind::Trigger, TLogSubkind::Avail, 6, {});
  log.LogEntry(TLogKind::TrDatChg, TLogSubkind::TimerTrigger, 0x20, Bytes("Deactivated"));
  // Kind 0 with subkind 0 prints "No event" with a blank subtype. The data column is always eight
  // lower-case hex digits: 20 prints as 00000014.
  log.AddLogEntry(0, 0, 0xABCDEF, {});
  // Twenty CRs print 8 items to a line (8, 8, then 4). Continuation lines are indented 45 blanks
  // so that they line up under OtherData.
  log.LogEntry(TLogKind::Dispatch, TLogSubkind::ReadCom, 20, Bytes(std::string(20, '\r')));

  testsupport::TempDir folder;
  TLogHeader header{"GNU C++ 12", "Linux 6.1", "COM7", "05/03/24, 14:02:11"};
  ASSERT_EQ(log.DumpLog(folder.path() / "z.log", false, true, header), 0);
  const std::string indent(45, ' ');
  EXPECT_EQ(folder.read("z.log"),
            "ZOLT v4.07\r\n"
            "Compiler : GNU C++ 12\r\n"
            "Operating System : Linux 6.1\r\n"
            "Device: COM7\r\n"
            "Date/time: 05/03/24, 14:02:11\r\n"
            "Time      Type      SubType       Data      OtherData\r\n"
            "--------  --------  ------------  --------  ---------\r\n"
            "00001.23  Dispatch  WriteCom      00000003  AT[0D]\r\n"
            "00001.23  TrigAllc  Status        00000019  (Modem status)\r\n"
            "987655.55  Trigger   Avail         00000006  \r\n"
            "987655.55  TrDatChg  Timer         00000020  Deactivated\r\n"
            "987655.55  No event                00abcdef  \r\n"
            "987655.55  Dispatch  ReadCom       00000014  " +
                Repeat("[0D]", 8) + "\r\n" + indent + Repeat("[0D]", 8) + "\r\n" + indent +
                Repeat("[0D]", 4) + "\r\n");
  // After DumpLog succeeds, LogCount is 0.
  EXPECT_EQ(log.LogCount(), 0u) << "written entries leave the log";
}

// With capacity 3, logging data 1 to 5 keeps only 3, 4 and 5. The file lacks 00000002 but has both
// 00000003 and 00000005.
TEST(DispatchLog, AFullLogDropsItsOldestEntriesFirst) {
  TZlTraceLog log([] { return uint64_t{0}; });
  log.BeginLog(3);
  for (uint32_t data = 1; data <= 5; ++data)
    log.LogEntry(TLogKind::Trigger, TLogSubkind::Timer, data, {});
  EXPECT_EQ(log.LogCount(), 3u);
  testsupport::TempDir folder;
  ASSERT_EQ(log.DumpLog(folder.path() / "z.log", false, true, {}), 0);
  std::string text = folder.read("z.log");
  EXPECT_EQ(text.find("00000002"), std::string::npos);
  EXPECT_NE(text.find("00000003"), std::string::npos);
  EXPECT_NE(text.find("00000005"), std::string::npos);
}

}  // namespace
}  // namespace portlib
